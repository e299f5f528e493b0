/*
 * Runs the popup in which a level's stars are claimed once, or multiplied by watching a video. A
 * marker swings over a bar of zones, and its position when the video button is pressed fixes the
 * multiplier. The phase moves from Swinging through WaitingForVideo to PayingOut, and claims are
 * accepted only in the first, so a visit pays out once. A video claim books the stars at once and
 * then plays the flight and count-up as a coroutine; both claims end by closing the popup and
 * opening the next one.
 */
#include "economy/StateStarMultiple.h"

#include <algorithm>
#include <array>
#include <memory>

#include "ads/AdsManager.h"
#include "board/BoardFeedback.h"
#include "data/AnalyticsBridge.h"
#include "data/GameData.h"
#include "economy/NewPackController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GPoolManager.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

using AFramework::Ads::AdsManager;
using engine::Vec2;
using engine::tween::DOTween;
using engine::tween::Ease;
using engine::tween::LoopType;

namespace {

// Upper bounds of the zones as fractions of the bar, left to right, and their multipliers; past
// the last bound the bar ends in x2.
constexpr std::array<float, 6> ZONE_BOUNDS = {0.12116317f, 0.24717286f, 0.40387723f,
                                              0.5961228f,  0.7528271f,  0.8788368f};
// One entry more than there are bounds: entry i belongs to bound i, and the last covers the rest
// of the bar. Both arrays must change together.
constexpr std::array<int, 7> ZONE_MULTIPLES = {2, 3, 4, 5, 4, 3, 2};

constexpr float SWING_SECONDS = 1.0f;
// The icon and the number sit closer for a one-digit count.
constexpr float ICON_X = -53, NUMBER_X = 86;
constexpr float WIDE_ICON_X = -97.3f, WIDE_NUMBER_X = 118.2f;

// The payout's stars: where they appear (anchored to the popup's middle), their size, scatter and
// flight.
constexpr Vec2 STAR_START{0, -200};
constexpr Vec2 STAR_SIZE{90, 90};
constexpr int STAR_SCATTER = 150;
constexpr float SCATTER_SECONDS = 0.3f;
constexpr float FLIGHT_SECONDS = 0.5f;
constexpr float FLIGHT_DELAY = 0.3f;
constexpr float FLIGHT_STAGGER = 0.02f;
constexpr float LAND_SECONDS = 0.2f;
constexpr float COUNT_SECONDS = 0.3f;

// x3 by video is reported at these counts before the claim (the 3rd, 4th ... claim).
constexpr std::array<int, 5> VIDEO3_REPORTED = {2, 3, 4, 5, 9};

AdsManager* Ads() { return AdsManager::Find(); }

void SetX(engine::ui::RectTransform* rect, float x)
{
    // Moves the element sideways only and keeps its height; an element that isn't wired is
    // skipped.
    if (rect) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

}  // namespace

// [SECTION] Zones

int StateStarMultiple::MultipleIndex(float x, float limit)
{
    // Written as a negation so that NaN is caught along with zero and negative limits, before the
    // division below.
    if (!(limit > 0)) return ZONE_MULTIPLES.front();
    // Maps -limit..limit to 0..1. The middle, x = 0, gives 0.5, which first fits under the bound
    // 0.5961228 and so yields x5.
    const float t = (x + limit) / (2 * limit);
    // The first bound not exceeded wins, so a marker exactly on a bound counts to the zone on its
    // left.
    for (std::size_t i = 0; i < ZONE_BOUNDS.size(); ++i)
        if (t <= ZONE_BOUNDS[i]) return ZONE_MULTIPLES[i];
    return ZONE_MULTIPLES.back();
}

int StateStarMultiple::MultipleIndex() const
{
    // A missing marker is treated as standing in the middle of the bar.
    return MultipleIndex(Indicator ? Indicator->anchoredPosition().x : 0.0f, Limit.y);
}

int StateStarMultiple::StarCount()
{
    StateManager* sm = StateManager::Find();
    if (!sm || !sm->StateGame) {
        engine::Log::Warning("Star multiplier: no in-level screen to read the level's stars from; counting 0");
        return 0;
    }
    // A negative count is raised to zero, so a claim can't take progress away.
    return std::max(0, sm->StateGame->StarCount);
}

// [SECTION] Entering and leaving

void StateStarMultiple::OnEnter(bool isAnim)
{
    // Counted up on entry and on exit, so a video answer that belongs to an earlier visit can be
    // recognised and dropped.
    ++_visit;
    _shown = true;
    _phase = Phase::Swinging;
    // The button's normal sprite is remembered once, before the first Update can replace it with
    // the grey one. Reading it again on a later visit could pick up grey as the normal look.
    if (ButtonMultiple && _multipleSprite.empty())
        if (auto* image = ButtonMultiple->GetComponent<engine::ui::Image>()) _multipleSprite = image->sprite;

    DOTween::Kill(INDICATOR_ID);
    if (Indicator) {
        SetX(Indicator, MoveLimit.x);
        // One second per direction, back and forth without end, so the tween has to be killed by
        // its id in OnExit.
        engine::tween::DOAnchorPosX(*Indicator, MoveLimit.y, SWING_SECONDS)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetId(INDICATOR_ID);
    }
    BoardFeedback::Current().PlayEffect("Sound -008", 1);

    const int stars = StarCount();
    if (TextStarQuanlity) TextStarQuanlity->SetText(std::to_string(stars));
    PlaceStarCount(stars);
    if (_canvasGroup) _canvasGroup->SetAlpha(1);
    // Sets the button and its label right away, so the popup doesn't appear with the state of the
    // last visit.
    Update();
    GameState::OnEnter(isAnim);
}

void StateStarMultiple::OnExit(bool isAnim)
{
    ++_visit;
    _shown = false;
    DOTween::Kill(INDICATOR_ID);
    // A popup closed from outside (the whole stack at once) takes its payout with it; the payout's
    // own exit stops it here too, after its last step has begun.
    engine::StopRoutine(_payout);
    GameState::OnExit(isAnim);
}

void StateStarMultiple::PlaceStarCount(int count)
{
    // From 10 up the number is two digits wide, so icon, glow and number move further apart.
    const bool wide = count >= 10;
    SetX(StarImage, wide ? WIDE_ICON_X : ICON_X);
    SetX(LightBG, wide ? WIDE_ICON_X : ICON_X);
    if (TextStarQuanlity) SetX(TextStarQuanlity->GetComponent<engine::ui::RectTransform>(), wide ? WIDE_NUMBER_X : NUMBER_X);
}

void StateStarMultiple::Update()
{
    if (!_shown || !ButtonMultiple) return;
    AdsManager* ads = Ads();
    const bool available = ads && ads->IsRewardAvailable();
    ButtonMultiple->interactable = available;
    if (auto* image = ButtonMultiple->GetComponent<engine::ui::Image>())
        image->sprite = available ? _multipleSprite : graySprite;
    if (TextMultiple) TextMultiple->SetText("Claim x" + std::to_string(MultipleIndex()));
}

// [SECTION] Claims

void StateStarMultiple::OnClaimClicked()
{
    // A second click, or one during a video or payout, finds another phase and does nothing. The
    // phase changes before any stars are booked.
    if (!_shown || _phase != Phase::Swinging) return;
    _phase = Phase::PayingOut;
    GameData::IncreaseStarChestProgress(StarCount());
    GameData::IncreaseStarMultipleCount(1);
    if (StateManager* sm = StateManager::Find()) sm->ExitPopUp(true, true, true);
    DecideWhereToGo();
}

void StateStarMultiple::OnMultipleClaimClicked()
{
    if (!_shown || _phase != Phase::Swinging) return;
    AdsManager* ads = Ads();
    if (!ads || !ads->IsRewardAvailable()) return;
    _phase = Phase::WaitingForVideo;
    // The marker is only paused, because OnVideoResult reads the multiplier from the place where
    // it stopped.
    DOTween::Pause(INDICATOR_ID);
    engine::WeakRef<StateStarMultiple> self = this;
    const int visit = _visit;
    // Shared between this method and the callback, which may run during the call below or long
    // after this method has returned.
    auto heard = std::make_shared<bool>(false);
    ads->ShowRewardVideo(
        [self, visit, heard](bool rewarded) {
            *heard = true;
            StateStarMultiple* popup = self.Get();
            // An answer counts only for the same visit and while it is still awaited, so a late or
            // repeated one can't pay out again.
            if (!popup || popup->_visit != visit || popup->_phase != Phase::WaitingForVideo) return;
            popup->OnVideoResult(rewarded);
        },
        VIDEO_PLACEMENT);
    // A video that did not start never answers: the marker must not stay stopped for good.
    if (!*heard && !ads->IsRewardShowing() && _phase == Phase::WaitingForVideo) ResumeIndicator();
}

void StateStarMultiple::ResumeIndicator()
{
    _phase = Phase::Swinging;
    // Continues the paused swing from where it stopped instead of starting it over.
    DOTween::Play(INDICATOR_ID);
}

void StateStarMultiple::OnVideoResult(bool rewarded)
{
    if (!rewarded) {
        ResumeIndicator();
        return;
    }
    _phase = Phase::PayingOut;
    StateManager* sm = StateManager::Find();
    if (sm) sm->EnableShield();
    const int m = MultipleIndex();
    // The full reward is booked before the animation starts, so closing the popup early costs the
    // player nothing. With 12 stars on x5, 60 are added.
    GameData::IncreaseStarChestProgress(m * StarCount());
    GameData::ResetStarMultipleCount();
    if (m >= 3) AnalyticsBridge::TrackEvent("ua_claim_star_video_" + std::to_string(m));
    if (m == 3) {
        // The count before this claim is compared with the list: 2 reports StarVideo3_3 and 9
        // reports StarVideo3_10, while 6 reports nothing. The stored count goes up either way.
        const int c = GameData::ReadInt(STAR_VIDEO3_COUNT_KEY, 0);
        engine::PreferenceStore::Current().SetInt(STAR_VIDEO3_COUNT_KEY, c + 1);
        if (std::find(VIDEO3_REPORTED.begin(), VIDEO3_REPORTED.end(), c) != VIDEO3_REPORTED.end())
            AnalyticsBridge::TrackEvent("StarVideo3_" + std::to_string(c + 1));
    }
    // The handle is kept so that OnExit can stop the payout.
    _payout = engine::StartRoutine(this, C_FlyStars(m));
}

// [SECTION] Payout

void StateStarMultiple::LaunchStar(int i)
{
    engine::GameObject* star = AFramework::GPoolManager::instance()->Spawn(Star);
    if (!star) return;
    star->transform().SetParent(&transform(), false);
    star->SetActive(true);
    // Stars come from a pool and may carry the scale, size, position or running tweens of their
    // last use; all of these are reset before the new flight.
    star->transform().SetLocalScale({1, 1, 1});
    auto* rect = star->GetComponent<engine::ui::RectTransform>();
    if (!rect) rect = star->AddComponent<engine::ui::RectTransform>();
    engine::tween::DOKill(*rect);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta(STAR_SIZE);
    rect->SetAnchoredPosition(STAR_START);
    const Vec2 scatter{static_cast<float>(engine::Random::Range(-STAR_SCATTER, STAR_SCATTER)),
                       static_cast<float>(engine::Random::Range(-STAR_SCATTER, STAR_SCATTER))};
    engine::tween::DOAnchorPos(*rect, STAR_START + scatter, SCATTER_SECONDS);

    // Without a target the star returns to where it was at launch and keeps its size.
    const Vec2 target = StarTargetl ? StarTargetl->screenPosition() : rect->screenPosition();
    const Vec2 landedSize = StarTargetl ? StarTargetl->rect().size() : STAR_SIZE;
    engine::WeakRef<engine::GameObject> starRef = star;
    // The flight runs in screen coordinates, since the target may sit under a different parent
    // than the star. Its delay is at least as long as the scatter, so the two movements follow
    // each other.
    DOTween::To([rect] { return rect->screenPosition(); }, [rect](Vec2 p) { rect->SetScreenPosition(p); }, target,
                FLIGHT_SECONDS)
        .SetTarget(rect)
        .SetDelay(FLIGHT_DELAY + FLIGHT_STAGGER * static_cast<float>(i))
        .SetEase(Ease::InBack)
        .OnComplete([rect, starRef, landedSize] {
            BoardFeedback::Current().Haptic(BoardFeedback::HapticTypes::LightImpact);
            // The star takes on the target's size and then goes back to the pool, if it still
            // exists.
            engine::tween::DOSizeDelta(*rect, landedSize, LAND_SECONDS).OnComplete([starRef] {
                if (engine::GameObject* s = starRef.Get()) AFramework::GPoolManager::instance()->Despawn(s);
            });
        });
}

engine::Routine StateStarMultiple::C_FlyStars(int multiple)
{
    StateManager* sm = StateManager::Find();
    if (sm) sm->EnableShield();
    co_await engine::WaitForSecondsRealtime(0.01f);

    if (Star)
        for (int i = 0; i < FLYING_STARS; ++i) LaunchStar(i);
    else
        engine::Log::Warning("Star multiplier: no star template; the count runs without flying stars");
    co_await engine::WaitForSecondsRealtime(0.7f);

    BoardFeedback::Current().PlayEffect("Sound -009", 1);
    const int start = StarCount();
    // Only the label is counted up here; the progress was booked in OnVideoResult. From 10 stars
    // on x3 the label runs to 30 and shows 20 halfway.
    const int end = multiple * start;
    for (float timer = 0; timer < COUNT_SECONDS;) {
        const float f = std::clamp(timer / COUNT_SECONDS, 0.0f, 1.0f);
        if (TextStarQuanlity)
            TextStarQuanlity->SetText(std::to_string(static_cast<int>(start + static_cast<float>(end - start) * f)));
        // Unscaled time, like the realtime waits around it, keeps the count running when game time
        // is slowed or stopped.
        timer += engine::Time::Current().unscaledDeltaTime;
        co_await engine::NextFrame{};
    }
    // The loop can end before it has drawn the last value, so the exact total is written once
    // more.
    if (TextStarQuanlity) TextStarQuanlity->SetText(std::to_string(end));
    co_await engine::WaitForSecondsRealtime(0.6f);

    // Leaving the popup stops this routine in OnExit, so no further wait belongs between here and
    // the choice of the next popup.
    if (sm) sm->ExitPopUp(true, true, true);
    DecideWhereToGo();
}

// [SECTION] What comes next

void StateStarMultiple::DecideWhereToGo()
{
    StateManager* sm = StateManager::Find();
    if (!sm) {
        engine::Log::Error("Star multiplier: no state machine to open the next popup with");
        return;
    }
    std::string next = "Clear";
    if (NewPackController::HasPackToUnlock()) {
        // Progress is raised before the comparison, so the level just finished already counts
        // towards the pack. Short of the required number, the next popup stays "Clear".
        NewPackController::IncreaseLevelProgressUnlockPack();
        if (NewPackController::GetLevelProgressUnlockPack() >= NewPackController::LevelsToUnlockNewPack())
            next = "NewPackProgress";
    }
    sm->LoadPopup(next, false, true, false);
}
