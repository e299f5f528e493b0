#include "screens/StateGame.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardFeedback.h"
#include "board/ClockController.h"
#include "board/ComboBar.h"
#include "board/LightEffectNoLoop.h"
#include "board/GameManager.h"
#include "boosters/BoosterManager.h"
#include "boosters/TutorialManager.h"
#include "data/GameData.h"
#include "data/SaveLoadManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ExtensionMethods.h"
#include "framework/GPoolManager.h"
#include "boosters/BoosterInfo.h"
#include "screens/Constant.h"
#include "screens/StateBuyBooster.h"
#include "screens/StateManager.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/GameEventLog.h"

using AFramework::eDirection;
using AFramework::ExtensionMethods;
using engine::Vec2;
using engine::Vec3;
using engine::tween::Ease;

namespace {
// The hint unlocks on level index 4 (the fifth level shown), the freeze on index 9.
constexpr int HINT_UNLOCK_LEVEL = 4;
constexpr int FREEZE_UNLOCK_LEVEL = 9;
// The combo meter is shown from level index 2 on.
constexpr int COMBO_FIRST_LEVEL = 2;
constexpr float PANEL_SLIDE_SECONDS = 1.0f;
// A star starts at 2.3 (twice its resting 1.15) and shrinks to 1.15 on the way.
constexpr float STAR_REST_SCALE = 1.15f;
constexpr float STAR_START_SCALE = 2 * STAR_REST_SCALE;
constexpr float MATCH_STAR_SECONDS = 1.0f;
constexpr float CLEAR_STAR_SECONDS = 0.5f;
// Control points of the stars' curves, in layout units of the screen.
constexpr Vec2 MATCH_STAR_BEND{-100, -100};
constexpr Vec2 CLEAR_STAR_BEND{0, -200};
// The time between the stars of one match is this divided by the combo multiplier.
constexpr float MATCH_STAR_SPACING = 0.5f;
// Stars launched together bend their curves apart by this much per step to either side.
constexpr float STAR_ARC_STEP = 90;
// The extra-time token: grows in, then shrinks on its way to the clock.
constexpr float TOKEN_GROW_SCALE = 2.0f;
constexpr float TOKEN_GROW_SECONDS = 0.3f;
constexpr float TOKEN_LAND_SCALE = 0.5f;
constexpr float TOKEN_FLIGHT_SECONDS = 0.5f;

int BoardLevel()
{
    GameManager* board = GameManager::Find();
    return board ? board->currentLevel : 0;
}

ClockController* BoardClock()
{
    GameManager* board = GameManager::Find();
    return board ? board->ClockController : nullptr;
}

/// The side step of star k of a launch: 0, +1, -1, +2, -2, ...
int ArcOf(int k) { return k == 0 ? 0 : ((k % 2 == 1) ? (k + 1) / 2 : -(k / 2)); }

void SetActive(engine::GameObject* go, bool active)
{
    if (go) go->SetActive(active);
}

/// A count badge, or the count text alone when the screen has no badge for it.
void SetBadgeActive(engine::GameObject* badge, engine::ui::Text* text, bool active)
{
    if (badge)
        badge->SetActive(active);
    else if (text)
        text->gameObject()->SetActive(active);
}
}  // namespace

// [SECTION] Life cycle

void StateGame::OnEnable()
{
    if (!_firstEnableDone) {
        _firstEnableDone = true;
        if (TransformTextLevel) {
            TransformTextLevelAnchorMin = TransformTextLevel->anchorMin();
            TransformTextLevelAnchorMax = TransformTextLevel->anchorMax();
        }
        if (TransformTimeProgress) {
            TransformTimeProgressAnchorMin = TransformTimeProgress->anchorMin();
            TransformTimeProgressAnchorMax = TransformTimeProgress->anchorMax();
        }
        if (BoosterCanvasGroup) {
            BoosterCanvasGroup->SetAlpha(0);
            BoosterCanvasGroup->blocksRaycasts = false;
        }
        if (ButtonHint) ButtonHint->interactable = false;
        if (ButtonFreeze) ButtonFreeze->interactable = false;
        for (LightEffectNoLoop* fx : LightEffectNoLoops)
            if (fx) fx->gameObject()->SetActive(false);
    }
    if (!_subscribed) {
        _subscribed = true;
        _hintToken = GameData::OnHintCountChanged.Subscribe([this] { UpdateBoosterUI(); });
        _freezeToken = GameData::OnFreezeCountChanged.Subscribe([this] { UpdateBoosterUI(); });
    }
}

void StateGame::OnDisable()
{
    if (!_subscribed) return;
    _subscribed = false;
    GameData::OnHintCountChanged.Unsubscribe(_hintToken);
    GameData::OnFreezeCountChanged.Unsubscribe(_freezeToken);
}

// [SECTION] Entering and leaving

void StateGame::OnEnter(bool isAnim)
{
    const int level = GameData::GetCurrentLevel();
    _entered = true;

    if (BoosterCanvasGroup) {
        engine::tween::DOKill(*BoosterCanvasGroup);
        engine::WeakRef<engine::ui::CanvasGroup> group = BoosterCanvasGroup;
        engine::tween::DOFade(*BoosterCanvasGroup, 1.0f, 0.3f).SetDelay(0.5f).OnComplete([group] {
            if (auto* g = group.Get()) g->blocksRaycasts = true;
        });
    }

    if (TextLevel) TextLevel->SetText("LEVEL " + std::to_string(level + 1));
    // The first level is the tutorial: no shop or settings over it.
    if (level != 0) SetActive(TRButton, true);

    if (ImagePause) {
        ExtensionMethods::SetAlpha(ImagePause, 0);
        engine::tween::DOFade(*ImagePause, 1.0f, 0.3f);
    }
    if (ComboCanvasGroup) {
        ComboCanvasGroup->SetAlpha(0);
        engine::tween::DOFade(*ComboCanvasGroup, 1.0f, 0.3f).SetDelay(0.5f);
    }

    ExtensionMethods::Show(TransformTextLevel, eDirection::Left, TransformTextLevelAnchorMin,
                           TransformTextLevelAnchorMax, {}, {}, Ease::OutCirc, PANEL_SLIDE_SECONDS);
    _timePanelShown = false;
    if (level == 0)
        FollowLevelTimePanel(level);
    else
        SlideTimePanelIn(true);

    UpdateBoosterUI();
    // The hint and freeze lessons, once in a player's life: the clock and the board wait until the
    // player has used the booster.
    using B = StateBuyBooster::Booster;
    auto lesson = [level](int at, std::string_view key, B kind) {
        if (level != at || GameData::CanShowTut(key) != 1) return;
        // Only the booster itself ends the lesson: with none in stock the held clock and the
        // covered pause button would leave a level that cannot end.
        const int stock = kind == B::hint ? GameData::GetHint() : GameData::GetFreeze();
        if (stock <= 0) {
            engine::Log::Warning("StateGame: no booster in stock for its lesson; the lesson waits");
            return;
        }
        GameManager* board = GameManager::Find();
        if (board && board->ClockController) board->ClockController->StartFreezeWithoutEfx();
        if (TutorialManager* tut = TutorialManager::instance()) tut->ShowBoosterTutorial(kind);
        GameData::SetShowTut(key, 0);
    };
    lesson(HINT_TUTORIAL_LEVEL, Constant::HINT_TUT, B::hint);
    lesson(FREEZE_TUTORIAL_LEVEL, Constant::FREEZE_TUT, B::freeze);
}

void StateGame::FollowLevelTimePanel(int level)
{
    if (level == 0) {
        // The first level has no visible clock.
        ExtensionMethods::HideNoAnim(TransformTimeProgress, eDirection::Top, TransformTimeProgressAnchorMin,
                                     TransformTimeProgressAnchorMax);
        _timePanelShown = false;
    } else {
        SlideTimePanelIn(false);
    }
}

void StateGame::ShowTimePanel() { SlideTimePanelIn(false); }

bool StateGame::IsTimePanelShown() const
{
    if (_timePanelShown) return true;
    if (!TransformTimeProgress || !TransformTimeProgress->gameObject()->activeSelf()) return false;
    // Sliding, or anywhere but its place above the screen: in, or on its way.
    if (engine::tween::DOTween::IsTweening(TransformTimeProgress)) return true;
    const Vec2 away = TransformTimeProgressAnchorMin + Vec2{0, 1};
    const Vec2 at = TransformTimeProgress->anchorMin();
    return std::fabs(at.x - away.x) > 1e-3f || std::fabs(at.y - away.y) > 1e-3f;
}

void StateGame::SlideTimePanelIn(bool force)
{
    if (!force && IsTimePanelShown()) {
        _timePanelShown = true;  // so that leaving the screen takes it away
        return;
    }
    ExtensionMethods::Show(TransformTimeProgress, eDirection::Top, TransformTimeProgressAnchorMin,
                           TransformTimeProgressAnchorMax, {}, {}, Ease::OutCirc, PANEL_SLIDE_SECONDS);
    _timePanelShown = true;
}

void StateGame::OnExit(bool isAnim)
{
    _entered = false;
    if (BoosterCanvasGroup) {
        BoosterCanvasGroup->blocksRaycasts = false;
        engine::tween::DOFade(*BoosterCanvasGroup, 0.0f, 0.1f);
    }
    if (ComboCanvasGroup) engine::tween::DOFade(*ComboCanvasGroup, 0.0f, 0.1f);
    if (ImagePause) engine::tween::DOFade(*ImagePause, 0.0f, 0.3f);
    ExtensionMethods::Hide(TransformTextLevel, eDirection::Left, TransformTextLevelAnchorMin,
                           TransformTextLevelAnchorMax, {}, Ease::InCirc, {}, 0, durationIn);
    // A panel that never came in (the first level) is not brought on screen to leave it.
    if (IsTimePanelShown())
        ExtensionMethods::Hide(TransformTimeProgress, eDirection::Top, TransformTimeProgressAnchorMin,
                               TransformTimeProgressAnchorMax, {}, Ease::InCirc, {}, 0, durationIn);
    _timePanelShown = false;
    // The layer stays on: the state machine never hides this screen's layer.
}

// [SECTION] Buttons and counters

void StateGame::UpdateBoosterUI()
{
    for (engine::GameObject* look : Hints) SetActive(look, false);
    for (engine::GameObject* look : Freeze) SetActive(look, false);
    SetBadgeActive(hintCountBadge, HintQuanlity, false);
    SetBadgeActive(freezeCountBadge, FreezeQuanlity, false);
    SetActive(btnMoreHint, false);
    SetActive(btnMoreFreeze, false);

    const int level = GameData::GetCurrentLevel();
    if (level >= HINT_UNLOCK_LEVEL) {
        const int hints = GameData::GetHint();
        if (HintQuanlity) HintQuanlity->SetText(std::to_string(hints));
        SetActive(Hints[1], true);
        if (ButtonHint) ButtonHint->interactable = true;
        SetActive(btnMoreHint, hints <= 0);
        SetBadgeActive(hintCountBadge, HintQuanlity, hints > 0);
        if (GameData::ShouldShowHintBoosterAnim()) GameData::ShowHintBoosterAnim();
    } else {
        SetActive(Hints[0], true);
        if (ButtonHint) ButtonHint->interactable = false;
    }

    if (level >= FREEZE_UNLOCK_LEVEL) {
        const int freezes = GameData::GetFreeze();
        if (FreezeQuanlity) FreezeQuanlity->SetText(std::to_string(freezes));
        SetActive(Freeze[1], true);
        // A running freeze keeps the button off until it ends (the clock redraws the buttons then).
        const ClockController* clock = BoardClock();
        if (ButtonFreeze) ButtonFreeze->interactable = !(clock && clock->IsFreeze());
        SetActive(btnMoreFreeze, freezes <= 0);
        SetBadgeActive(freezeCountBadge, FreezeQuanlity, freezes > 0);
        if (GameData::ShouldShowFreezeBoosterAnim()) GameData::ShowFreezeBoosterAnim();
    } else {
        SetActive(Freeze[0], true);
        if (ButtonFreeze) ButtonFreeze->interactable = false;
    }
}

void StateGame::UpdateLevelText()
{
    if (TextLevel) TextLevel->SetText("LEVEL " + std::to_string(GameData::GetCurrentLevel() + 1));
    UpdateBoosterUI();
}

void StateGame::HideTopRightFunctionButton() { SetActive(TRButton, false); }

void StateGame::ShowTopRightFunctionButton() { SetActive(TRButton, true); }

void StateGame::UpdateStarQuanlityText()
{
    _shownStars = StarCount;
    if (StarQuanlity) StarQuanlity->SetText(std::to_string(StarCount));
}

void StateGame::OnPauseClicked()
{
    GameManager* board = GameManager::Find();
    if (!board || board->isSpawning || GameManager::disablePause) return;
    if (ComboBar) ComboBar->PauseComboBar();
    if (StateManager* states = StateManager::Find()) states->LoadPopup("Pause", false, true, false);
    board->OnPause();
    // A player who leaves from the pause popup finds the level again at the next start.
    if (SaveLoadManager* save = SaveLoadManager::instance()) save->CheckAndSaveGame();
}

void StateGame::OfferBoosters(int price, int amount, const BoosterInfo* info, const char* event, void (*grant)(int))
{
    StateManager* states = StateManager::Find();
    if (!states) return;
    if (states->StateBuyBooster && info) {
        std::string name = event;
        states->StateBuyBooster->SetUpData(price, amount, *info, [name, grant, amount] {
            GameEventLog::TrackWithCoinAndLevel(name);
            grant(amount);
        });
    } else {
        engine::Log::Warning("StateGame: no buy-booster popup or booster record to make the offer with");
    }
    states->LoadPopup("BuyBooster", false, true, true);
}

void StateGame::OnHintClicked()
{
    if (GameData::GetCurrentLevel() < HINT_UNLOCK_LEVEL) return;
    if (GameData::GetHint() > 0) {
        GameManager* board = GameManager::Find();
        BoosterManager* boosters = BoosterManager::instance();
        // A booster already running, the pile still dropping or touch off: the tap does nothing.
        if (!board || !boosters || !boosters->CanUseBooster() || board->disableTouch) return;
        GameEventLog::TrackWithCoinAndLevel("useHint");
        boosterClicked.Invoke();
        if (ClockController* clock = board->ClockController) clock->EndFreezeWithoutEfx();
        GameData::IncreaseHint(-1);
        boosters->OnHint();
        UpdateBoosterUI();
        return;
    }
    OfferBoosters(Constant::HINT_PRICE, Constant::HINT_AMOUNT, hintInfo, "buyHint", &GameData::IncreaseHint);
}

void StateGame::OnFreezeTimeClicked()
{
    if (GameData::GetCurrentLevel() < FREEZE_UNLOCK_LEVEL) return;
    if (GameData::GetFreeze() > 0) {
        GameManager* board = GameManager::Find();
        BoosterManager* boosters = BoosterManager::instance();
        ClockController* clock = board ? board->ClockController : nullptr;
        if (!board || !clock || !boosters || !boosters->CanUseBooster() || board->disableTouch || clock->IsFreeze())
            return;
        GameEventLog::TrackWithCoinAndLevel("useFreeze");
        boosterClicked.Invoke();
        clock->EndFreezeWithoutEfx();
        GameData::IncreaseFreeze(-1);
        boosters->OnFreeze();
        UpdateBoosterUI();
        return;
    }
    OfferBoosters(Constant::FREEZE_PRICE, Constant::FREEZE_AMOUNT, freezeInfo, "buyFreeze", &GameData::IncreaseFreeze);
}

// [SECTION] Levels and stars

void StateGame::OnStartNewLevel()
{
    StarCount = 0;
    ++_starGeneration;
    UpdateStarQuanlityText();

    // Every way into a level passes here (new, next, restart, skip, a restored board), while only
    // the first one enters the screen: the display follows the level from here.
    const int level = BoardLevel();
    UpdateLevelText();
    if (level == 0) {
        HideTopRightFunctionButton();
    } else if (_entered) {
        StateManager* states = StateManager::Find();
        if (!states || states->ShowingPopups().empty()) ShowTopRightFunctionButton();
    }
    if (_entered) FollowLevelTimePanel(level);

    if (!ComboBar) return;
    if (level < COMBO_FIRST_LEVEL || !FirebaseRemoteConfigMgr::EnableCombo) {
        ComboBar->gameObject()->SetActive(false);
    } else {
        ComboBar->gameObject()->SetActive(true);
        ComboBar->ResetCombo();
    }
}

Vec2 StateGame::CalculateQuadraticBezierPoint(float t, Vec2 p0, Vec2 p1, Vec2 p2)
{
    const float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

void StateGame::OnMatch(Vec3 position)
{
    const int c = std::max(1, ComboBar ? ComboBar->comboIndex : 1);
    const int n = std::max(c, 2) - 1;
    // Up to the cap every star flies on its own, 0.5 / c s apart. Above it the cap's stars share
    // the count and the time those stars would have taken, so the counter gets the same stars as
    // quickly, one by one.
    const int flights = std::min(n, MAX_MATCH_STARS_IN_FLIGHT);
    const float spacing = flights == n ? MATCH_STAR_SPACING / static_cast<float>(c)
                                       : (MATCH_STAR_SPACING / static_cast<float>(c)) * static_cast<float>(n - 1) /
                                             static_cast<float>(flights - 1);
    const int generation = _starGeneration;
    for (int k = 0; k < flights; ++k) {
        const int carried = n / flights + (k < n % flights ? 1 : 0);
        const float delay = spacing * static_cast<float>(k);
        // Every star after the first gets its own click.
        const bool withSound = k >= 1;
        const int arc = flights > 1 ? ArcOf(k) : 0;
        engine::tween::DOVirtual::DelayedCall(delay, [this, position, withSound, carried, arc, generation] {
            if (generation != _starGeneration) return;  // a new level began before this star left
            if (withSound) BoardFeedback::Current().PlayEffect("Put", 1);
            engine::StartRoutine(this, IAddStar(true, position, carried, arc));
        }).SetLink(this);
    }
}

void StateGame::AddStarOnClear() { engine::StartRoutine(this, IAddStar(false, Vec3{})); }

float StateGame::PixelsPerUnit() const
{
    const engine::ui::Canvas* layer = canvas() ? canvas() : GetComponent<engine::ui::Canvas>();
    return layer ? layer->scaleFactor() : 1.0f;
}

engine::Routine StateGame::IAddStar(bool fromMatching, Vec3 startPos, int carried, int arc)
{
    if (!Star || !RectTo) {
        engine::Log::Warning("StateGame: no star template or star counter to fly to");
        co_return;
    }
    engine::GameObject* star = AFramework::GPoolManager::instance()->Spawn(Star);
    if (!star) co_return;
    const int generation = _starGeneration;
    star->SetActive(true);
    engine::tween::DOKill(star->transform());
    star->transform().SetParent(&transform(), false);
    star->transform().SetLocalScale({STAR_START_SCALE, STAR_START_SCALE, 0});
    auto* rect = star->GetComponent<engine::ui::RectTransform>();
    if (!rect) rect = star->AddComponent<engine::ui::RectTransform>();

    float flight = MATCH_STAR_SECONDS;
    Vec2 start, bend;
    const float ppu = PixelsPerUnit();
    if (fromMatching) {
        if (CameraMain) {
            Vec3 s = CameraMain->WorldToScreenPoint(startPos);
            start = {s.x, s.y};
        } else {
            start = rect->screenPosition();
        }
        bend = start + MATCH_STAR_BEND * ppu;
        if (arc != 0) {
            // Sideways to the line towards the counter, so stars of one launch take arcs of their own.
            Vec2 along = RectTo->screenPosition() - start;
            const float length = std::sqrt(along.x * along.x + along.y * along.y);
            if (length > 1e-3f) bend = bend + Vec2{-along.y / length, along.x / length} * (STAR_ARC_STEP * ppu * static_cast<float>(arc));
        }
    } else {
        BoardFeedback::Current().PlayEffect("Counter_one_shot", 1);
        start = RectStart01 ? RectStart01->screenPosition() : rect->screenPosition();
        bend = start + CLEAR_STAR_BEND * ppu;
        flight = CLEAR_STAR_SECONDS;
    }
    engine::tween::DOScale(star->transform(), STAR_REST_SCALE, flight);

    engine::WeakRef<engine::GameObject> starRef = star;
    ++_starsInFlight;
    float elapsed = 0;
    while (elapsed < flight) {
        if (!starRef || !RectTo) {
            --_starsInFlight;
            co_return;
        }
        rect->SetScreenPosition(CalculateQuadraticBezierPoint(elapsed / flight, start, bend, RectTo->screenPosition()));
        co_await engine::NextFrame{};
        elapsed += engine::Time::Current().unscaledDeltaTime;
    }
    --_starsInFlight;
    if (starRef) AFramework::GPoolManager::instance()->Despawn(star);

    if (generation != _starGeneration) co_return;  // the level it was earned in is over
    // The count is kept at once (the result popups read it); the counter shows it one by one.
    StarCount += carried;
    if (!_countingUp) engine::StartRoutine(this, C_CountUpStars());
}

engine::Routine StateGame::C_CountUpStars()
{
    _countingUp = true;
    while (_shownStars < StarCount && RectTo) {
        ++_shownStars;
        if (StarQuanlity) StarQuanlity->SetText(std::to_string(_shownStars));
        engine::tween::DOComplete(RectTo->transform());
        engine::tween::DOPunchScale(RectTo->transform(), Vec3{0, 0.1f, 0}, 0.1f, 10, 1);
        if (_shownStars < StarCount) co_await engine::WaitForSecondsRealtime(STAR_COUNT_STEP);
    }
    _countingUp = false;
}

// [SECTION] Extra time

void StateGame::OnUsePreboosterTime() { engine::StartRoutine(this, C_UsePreboosterTime()); }

engine::Routine StateGame::C_UsePreboosterTime()
{
    GameManager* board = GameManager::Find();
    if (board && board->isSpawning) {
        engine::WaitWhile spawning([] {
            GameManager* b = GameManager::Find();
            return b && b->isSpawning;
        });
        co_await spawning;
    }
    board = GameManager::Find();
    BoosterManager* boosters = BoosterManager::instance();
    const bool lightning = boosters && boosters->UseLightning;
    if (board && !lightning) board->disableTouch = true;

    ClockController* clockController = board ? board->ClockController : nullptr;
    if (!preboosterTimeImage || !clock) {
        // Nothing to fly: the minute is added all the same.
        engine::Log::Warning("StateGame: no extra-time token or clock to fly it to");
        if (clockController) clockController->AddTime(PREBOOSTER_TIME_SECONDS);
        if (board && !lightning && board->currentState == GameManager::GamePlayState::play) board->disableTouch = false;
        co_return;
    }

    engine::ui::RectTransform* token = preboosterTimeImage;
    token->gameObject()->SetActive(true);
    engine::tween::DOKill(token->transform());
    token->SetAnchoredPosition({0, 0});
    token->transform().SetLocalScale({0, 0, 0});
    auto toVec3 = [](Vec2 v) { return Vec3{v.x, v.y, 0}; };
    std::vector<Vec3> waypoints{toVec3(token->screenPosition())};
    if (magicPos) waypoints.push_back(toVec3(magicPos->screenPosition()));
    waypoints.push_back(toVec3(clock->screenPosition()));
    auto path = std::make_shared<engine::tween::CatmullRomPath>(waypoints, engine::tween::PathType::CatmullRom, 10);

    engine::WeakRef<engine::ui::RectTransform> tokenRef = token;
    engine::WeakRef<StateGame> self = this;
    engine::tween::DOTween::Sequence()
        .Append(engine::tween::DOScale(token->transform(), TOKEN_GROW_SCALE, TOKEN_GROW_SECONDS).SetEase(Ease::OutBack))
        .Append(engine::tween::DOScale(token->transform(), TOKEN_LAND_SCALE, TOKEN_FLIGHT_SECONDS).SetEase(Ease::InSine))
        .Join(engine::tween::DOVirtual::Float(0, 1, TOKEN_FLIGHT_SECONDS,
                                              [tokenRef, path](float f) {
                                                  if (auto* t = tokenRef.Get()) {
                                                      Vec3 p = path->PointAtFraction(f);
                                                      t->SetScreenPosition({p.x, p.y});
                                                  }
                                              })
                  .SetEase(Ease::InSine))
        .OnComplete([self, tokenRef, lightning] {
            StateGame* screen = self.Get();
            if (!screen) return;
            GameManager* gm = GameManager::Find();
            // A level left during the flight gets no time: the token just goes.
            const bool playing = gm && gm->currentState != GameManager::GamePlayState::none;
            if (playing) {
                for (LightEffectNoLoop* fx : screen->LightEffectNoLoops)
                    if (fx) fx->DoAnim();
                BoardFeedback::Current().PlayEffect("Game Efx Time", 1);
                if (gm->ClockController) gm->ClockController->AddTime(PREBOOSTER_TIME_SECONDS);
                if (screen->clock) {
                    engine::tween::DOComplete(screen->clock->transform());
                    engine::tween::DOPunchScale(screen->clock->transform(), Vec3{0.2f, 0.2f, 0.2f}, 0.3f, 10, 1);
                }
            }
            if (auto* t = tokenRef.Get()) t->gameObject()->SetActive(false);
            // Paused meanwhile: the resume gives touch back, not this.
            if (gm && !lightning && gm->currentState == GameManager::GamePlayState::play) gm->disableTouch = false;
        })
        .SetLink(this);
}
