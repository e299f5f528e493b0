/*
 * Runs the home screen: entry refreshes its parts from the stored level, chest, offer and piggy
 * bank data, and Update then counts the offers down. OnEnter applies a remote level correction
 * before the parts that read the level, and asks for an automatic popup last, because that choice
 * looks at which offer buttons the refresh left showing. Buttons lead to popups or to the board
 * through the state machine. The chest taps rely on flags that UpdateProgressChest computes, so it
 * must run again whenever chest progress changes. Scene fields may be null in most helpers, which
 * then skip that part.
 */
#include "screens/StateHome.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "board/ClockController.h"
#include "board/GameManager.h"
#include "data/GameData.h"
#include "data/SaveLoadManager.h"
#include "economy/PiggyBankController.h"
#include "economy/SpecialOfferController.h"
#include "economy/StateChestDetails.h"
#include "economy/StateEventOffer.h"
#include "economy/StateOpenChest.h"
#include "economy/StatePiggyBank.h"
#include "economy/StateRotatingOffer.h"
#include "economy/TimeFromEventHelper.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ExtensionMethods.h"
#include "framework/UIChangeAdapterController.h"
#include "screens/PopupActions.h"
#include "screens/StateManager.h"
#include "screens/StatePrebooster.h"
#include "services/FirebaseRemoteConfigMgr.h"

using engine::Log;
using engine::tween::DOTween;
using engine::tween::LoopType;

namespace {

constexpr float SETTING_FADE_SECONDS = 0.3f;
// A ready chest beats between scale 1 and this, half a second each way.
constexpr float CHEST_PULSE_SCALE = 1.07f;
constexpr float CHEST_PULSE_SECONDS = 0.5f;
// The chest bars move to their new fill when the screen comes in.
constexpr float BAR_FILL_SECONDS = 0.5f;
// The piggy bank wiggles about the screen's axis, then rests.
constexpr float PIGGY_WIGGLE_DEGREES = 10;
constexpr float PIGGY_WIGGLE_SECONDS = 1;
constexpr float PIGGY_REST_SECONDS = 2;
// The piggy bank and the event offer wait for the player's fifth level.
constexpr int PIGGY_BANK_LEVEL = 4;
constexpr int EVENT_OFFER_LEVEL = 4;
// The special offer opens by itself only from the third level on.
constexpr int AUTO_SPECIAL_OFFER_LEVEL = 2;

StateManager* States() { return StateManager::Find(); }

// Accepts null, so a scene field the layout left unset is skipped instead of crashing the refresh.
void SetActive(engine::GameObject* go, bool active)
{
    if (go) go->SetActive(active);
}

void SetActive(engine::Component* c, bool active)
{
    if (c) c->gameObject()->SetActive(active);
}

// Reads the object's own active flag. The offer buttons' flags double as the record of whether an
// offer is available, which Update and OpenAutomaticPopup consult.
bool Showing(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }

// Ends a fill already running on the bar before setting the new one, or the old tween would go on
// writing over it. The clamp matters for overdue chests, whose raw fill passes 1.
void FillTo(engine::ui::Image* bar, float fill, bool animate)
{
    if (!bar) return;
    engine::tween::DOKill(*bar);
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (animate)
        engine::tween::DOFillAmount(*bar, fill, BAR_FILL_SECONDS).SetEase(engine::tween::Ease::OutCirc);
    else
        bar->SetFillAmount(fill);
}

// Pads to at least two digits and never cuts: 7 gives "07", 125 gives "125".
std::string TwoDigits(long long v)
{
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

// [SECTION] Screen

void StateHome::Awake()
{
    // Marker 0 holds back both special-offer branches of OpenAutomaticPopup, since one needs 1 and
    // the other -1.
    if (GameData::GetCurrentLevel() == 0) GameData::SetInterAdShown(0);
}

void StateHome::Start()
{
    // Consent's re-ask of the tracking permission comes with the consent screens of its own.
    UpdateEventOfferAvailable();
}

void StateHome::OnEnter(bool isAnim)
{
    if (uiChangeAdapterController) uiChangeAdapterController->OnBecomeVisible();
    // Has to come before the parts below, which read the current level; a later call would leave
    // the caption, chests and piggy bank showing the old one.
    ApplyCustomData(FirebaseRemoteConfigMgr::customData, signedInUserId ? signedInUserId() : std::string());

    UpdatePiggyBankUI();
    if (GameManager* board = GameManager::Find()) board->isStarted = false;
    UpdateSpecialOfferAvailability();

    if (_canvasGroup) _canvasGroup->SetAlpha(1);
    UpdateLevelText();
    if (ImageSetting) {
        // The fade from an earlier entry or exit may still be running and would fight this one
        // over the same alpha.
        _settingFade.Kill();
        AFramework::ExtensionMethods::SetAlpha(ImageSetting, 0);
        _settingFade = engine::tween::DOFade(*ImageSetting, 1.0f, SETTING_FADE_SECONDS);
    }
    // The home screen's own entry: the panel grows in, the backdrop stays opaque over the board.
    if (isAnim) {
        if (moveablePanel) {
            AFramework::ExtensionMethods::KillTweens(moveablePanel);
            moveablePanel->transform().SetLocalScale({0.9f, 0.9f, 0.9f});
            engine::tween::DOScale(moveablePanel->transform(), 1.0f, durationIn);
        }
    } else {
        ResetPanelAnchors();
    }

    UpdateProgressChest();
    UpdateEventOfferAvailable();
    OpenAutomaticPopup();
    // Counted after OpenAutomaticPopup, which takes 0 to mean the first entry of this run.
    ++enterCount;
}

void StateHome::OnExit(bool isAnim)
{
    (void)isAnim;  // the home screen always fades out
    if (ImageSetting) {
        _settingFade.Kill();
        _settingFade = engine::tween::DOFade(*ImageSetting, 0.0f, SETTING_FADE_SECONDS);
    }
    StopPiggyBankAnim();
    if (_canvasGroup) engine::tween::DOFade(*_canvasGroup, 0.0f, durationOut);
    // The delayed call can outlive the adapter, so it holds a weak reference and does nothing once
    // the adapter is gone. Waiting durationOut lets the fade finish before the adapter hears that
    // the screen is invisible.
    engine::WeakRef<AFramework::UIChangeAdapterController> adapters = uiChangeAdapterController;
    engine::tween::DOVirtual::DelayedCall(durationOut, [adapters] {
        if (auto* a = adapters.Get()) a->OnBecomeInvisible();
    });
}

void StateHome::Update()
{
    StateManager* sm = States();
    const bool homeShown = IsLayerVisible();
    const bool shopShown = sm && sm->StateShop && sm->StateShop->IsLayerVisible();
    // The special offer's clock also runs while the shop layer is visible, so an offer that runs
    // out there is reset without waiting for a return to home.
    if (homeShown || shopShown) {
        if (SpecialOfferController* offers = SpecialOfferController::instance()) {
            offers->UpdateTimeToNext();
            const auto left = offers->TimeToNextSpecialOffer();
            if (left > std::chrono::system_clock::duration::zero()) {
                if (TimeLeft) TimeLeft->SetText(FormatHours(left));
            } else {
                // Reset first, then refresh, so the two offer buttons reflect the state after the
                // reset.
                offers->ResetSepecialOffer();
                UpdateSpecialOfferAvailability();
            }
        }
    }
    if (homeShown && Showing(ButtonEventOffer)) {
        // endDate is a local wall time, so it is compared with the local clock and not with UTC.
        // At zero the button is hidden, which also ends this countdown until
        // UpdateEventOfferAvailable shows it again.
        const auto left = endDate - engine::DeviceClock::LocalNow();
        if (left <= std::chrono::system_clock::duration::zero())
            SetActive(ButtonEventOffer, false);
        else if (TimeLeftEventOffer)
            TimeLeftEventOffer->SetText(FormatDays(left));
    }
}

// [SECTION] Automatic popup

void StateHome::OpenAutomaticPopup()
{
    const int level = GameData::GetCurrentLevel();
    // A player past the first level without a marker gets -1, the value that skips the one-time
    // offer below and permits the ordinary special-offer popup.
    if (!GameData::HasInterAdShownKey() && level > 0) GameData::SetInterAdShown(-1);

    if (GameData::GetInterAdShown() == 1) {
        // Right after the first interstitial of a new player: the special offer, once.
        if (Showing(ButtonSpecialOffer)) {
            GameData::SetInterAdShown(-1);
            OpenPopup("StateSpecialOffer", true);
        }
        // Returns even when the button is hidden: the marker then stays 1, and no other automatic
        // popup opens until an entry finds the special offer showing.
        return;
    }
    // On the first entry the special-offer day rule picks the branch. When it is met, the event
    // offer goes before the special offer, and the piggy bank is not tried even if neither of them
    // opens. The piggy bank gets its turn only when that rule is not met.
    if (enterCount == 0) {
        if (TimeFromEventHelper::MeetConditionToExecuteNextEvent(AutoShowSpecialOffer)) {
            if (Showing(ButtonEventOffer) && StateEventOffer::HasSomeThingToBuy())
                OpenPopup("StateEventOffer", true);
            else if (Showing(ButtonSpecialOffer) && level >= AUTO_SPECIAL_OFFER_LEVEL && GameData::GetInterAdShown() == -1)
                OpenPopup("StateSpecialOffer", true);
        } else if (TimeFromEventHelper::MeetConditionToExecuteNextEvent(AutoShowPiggyBank) &&
                   PiggyBankController::CanBuy()) {
            OpenPopup("StatePiggyBank", true);
        }
        return;
    }
    // Later entries consider the piggy bank alone, and it opens with its usual animation.
    if (TimeFromEventHelper::MeetConditionToExecuteNextEvent(AutoShowPiggyBank) && PiggyBankController::CanBuy())
        OpenPopup("StatePiggyBank");
}

void StateHome::OpenPopup(const char* name, bool withoutAnim)
{
    StateManager* sm = States();
    if (!sm) {
        Log::Error(Log::Format("Home: no state machine to open \"", name, "\" with"));
        return;
    }
    // A string_view makes the comparisons below go by content; comparing the char pointers would
    // compare addresses.
    const std::string_view n = name;
    // Names outside these three get no flag, so withoutAnim has no effect for them.
    bool* flag = n == "StateSpecialOffer" ? &StateSpecialOffer::ShouldShowWithoutAnim
                 : n == "StateEventOffer" ? &StateEventOffer::ShouldShowWithoutAnim
                 : n == "StatePiggyBank"  ? &StatePiggyBank::ShouldShowWithoutAnim
                                          : nullptr;
    if (flag) *flag = withoutAnim;
    sm->LoadPopup(name, false, true, false);
    // The flag is static and outlasts this call. Clearing it keeps a later opening by some other
    // route from skipping its animation too.
    if (flag) *flag = false;
}

// [SECTION] Buttons

void StateHome::OnPlayClicked()
{
    StateManager* states = StateManager::instance();
    states->EnableShield();
    ::StatePrebooster* prebooster = states->StatePrebooster;
    if (prebooster) prebooster->isPlay = true;
    if (GameData::HasSaveGame()) {
        // A level left half-played: straight back into it, without the pre-level popup.
        GameManager* board = GameManager::Find();
        if (board && board->ClockController) board->ClockController->ResetTimeDisplay();
        states->LoadState("Game");
        // The board may be gone by the time the delay ends, so the callback checks a weak
        // reference before starting play.
        engine::WeakRef<GameManager> boardRef = board;
        engine::tween::DOVirtual::DelayedCall(StatePrebooster::PLAY_DELAY_SECONDS, [boardRef] {
            if (GameManager* b = boardRef.Get()) b->OnPlayClicked();
        });
        return;
    }
    if (prebooster) prebooster->shouldShowClose = true;
    states->LoadPopup("Prebooster", false, true, false);
}

void StateHome::OnShopClicked()
{
    if (StateManager* sm = States()) sm->LoadPopup("Shop", true, true, true);
}

void StateHome::OnSettingClicked()
{
    if (StateManager* sm = States()) sm->LoadPopup("Setting", false, true, false);
}

void StateHome::OnLeaderboardClicked() { popup_actions::OpenLeaderboards(); }

// The chest kind is set before the popup opens, as the same popup serves both chests. The final
// UpdateProgressChest recomputes canOpenLevelChest from the progress the claim left, so the next
// tap acts on current data.
void StateHome::OnLevelChestClicked()
{
    if (canOpenLevelChest) {
        StateOpenChest::IsStarChest = false;
        OpenPopup("OpenChest");
        GameData::OnClaimLevelChest();
    } else {
        StateChestDetails::isLevelChest = true;
        OpenPopup("ChestDetail");
    }
    UpdateProgressChest();
}

// Same order as the level chest, but opening it resets the star progress instead of claiming a
// level step.
void StateHome::OnStarChestClicked()
{
    if (canOpenStarChest) {
        StateOpenChest::IsStarChest = true;
        OpenPopup("OpenChest");
        GameData::ResetStarChestProgress();
    } else {
        StateChestDetails::isLevelChest = false;
        OpenPopup("ChestDetail");
    }
    UpdateProgressChest();
}

void StateHome::OnSpecialClicked() { OpenPopup("StateSpecialOffer"); }
void StateHome::OnStarterClicked() { OpenPopup("Starter"); }
void StateHome::OnEventClicked() { OpenPopup("StateEventOffer"); }
void StateHome::OnPiggyBankClicked() { OpenPopup("StatePiggyBank"); }

// [SECTION] Parts of the screen

void StateHome::ShowTopRightFunctionButton() { SetActive(TRButton, true); }
void StateHome::HideTopRightFunctionButton() { SetActive(TRButton, false); }

// The stored level is a zero-based index: 4 shows as "LEVEL 5". The level thresholds at the top of
// the file are indexes too.
void StateHome::UpdateLevelText()
{
    if (TextLevel) TextLevel->SetText("LEVEL " + std::to_string(GameData::GetCurrentLevel() + 1));
}

// Derives captions, bars and both canOpen flags from stored progress alone, so it can be called
// repeatedly. Bars animate only while the layer is visible; otherwise they jump to their fill.
void StateHome::UpdateProgressChest()
{
    const int level = GameData::GetCurrentLevel();
    const int k = GameData::GetLevelChestRewardNext();
    const int stars = GameData::GetStarChestProgress();
    constexpr int every = GameData::LEVEL_CHEST_REWARD_TIME;
    constexpr int full = GameData::STAR_CHEST_REWARD_TIME;
    if (TextLevelChestProgress) TextLevelChestProgress->SetText(std::to_string(level + 1) + "/" + std::to_string(every * k));
    if (TextStarChestProgress) TextStarChestProgress->SetText(std::to_string(stars) + "/" + std::to_string(full));
    const bool animate = IsLayerVisible();
    // The bar covers only the current step of the level chest. If every were 10 and k 2, level
    // index 14 would read "15/20" and fill (14 - 20 + 10 + 1) / 10 = 0.5. Index 25 would give 1.6,
    // which FillTo clamps to 1.
    FillTo(ImageProgressLevel, static_cast<float>(level - every * k + every + 1) / static_cast<float>(every), animate);
    FillTo(ImageProgressStar, static_cast<float>(stars) / static_cast<float>(full), animate);

    canOpenStarChest = stars == full;
    SetChestLook(canOpenStarChest, starChestBtnImg, StarChestImage, SequenceStarChest, StarChestInconpletePart,
                 StarChestCompletePart);
    // Uses >= so that a chest left unopened stays ready as further levels are won: with the mark
    // at 20, indexes 19 and 25 both qualify.
    canOpenLevelChest = level + 1 >= every * k;
    SetChestLook(canOpenLevelChest, levelChestBtnImg, LevelChestImage, SequenceLevelChest, LevelChestIncompletePart,
                 LevelChestCompletePart);
}

// The pulse comes in by reference, so the new sequence lands in the chest's own member and the
// next call can kill it.
void StateHome::SetChestLook(bool ready, engine::ui::Image* button, engine::ui::RectTransform* picture,
                             engine::tween::Sequence& pulse, engine::GameObject* incomplete,
                             engine::GameObject* complete)
{
    if (button) button->sprite = ready ? availableBtnSprite : normalBtnSprite;
    pulse.Kill();
    if (picture) {
        // Killing the pulse leaves the picture at whatever scale it had reached, so it is put back
        // to 1 before a new pulse starts or the chest rests.
        picture->transform().SetLocalScale({1, 1, 1});
        if (ready) {
            pulse = DOTween::Sequence();
            pulse.Append(engine::tween::DOScale(picture->transform(), CHEST_PULSE_SCALE, CHEST_PULSE_SECONDS))
                .SetLoops(-1, LoopType::Yoyo)
                .SetLink(picture);
        }
    }
    SetActive(incomplete, !ready);
    SetActive(complete, ready);
}

// Below the level threshold the wiggle is stopped as well as the button hidden. Above it the
// button stays visible even when the bank cannot be bought, and only the wiggle tells the two
// apart.
void StateHome::UpdatePiggyBankUI()
{
    if (GameData::GetCurrentLevel() < PIGGY_BANK_LEVEL) {
        StopPiggyBankAnim();
        SetActive(ButtonPiggyBank, false);
        return;
    }
    SetActive(ButtonPiggyBank, true);
    if (PiggyBankController::CanBuy())
        PlayPiggyAnim();
    else
        StopPiggyBankAnim();
}

void StateHome::PlayPiggyAnim()
{
    piggyBankSequence.Kill();
    if (!PiggyBank) return;
    engine::Transform& t = PiggyBank->transform();
    engine::tween::DOKill(t);
    // The punch swings around the rotation it starts from, so a leftover tilt would become the new
    // resting angle. One loop lasts 3 seconds: 1 of wiggle and 2 of rest.
    t.SetLocalEulerAngles({0, 0, 0});
    piggyBankSequence = DOTween::Sequence();
    piggyBankSequence.Append(engine::tween::DOPunchRotation(t, {0, 0, PIGGY_WIGGLE_DEGREES}, PIGGY_WIGGLE_SECONDS, 5, 1))
        .AppendInterval(PIGGY_REST_SECONDS)
        .SetLoops(-1, LoopType::Restart)
        .SetLink(PiggyBank);
}

void StateHome::StopPiggyBankAnim()
{
    piggyBankSequence.Kill();
    // A killed wiggle stops mid-swing; this sets the picture upright again.
    if (PiggyBank) PiggyBank->transform().SetLocalEulerAngles({0, 0, 0});
}

void StateHome::UpdateSpecialOfferAvailability()
{
    SetActive(ButtonSpecialOffer, SpecialOfferController::CanShowSpecial());
    SetActive(ButtonStarterPack, SpecialOfferController::CanShowSpecialBeginer());
}

// Hides the button when there is no event text, the offer index is above 2, the level is too low
// or the end date cannot be read. Otherwise it stores endDate, which Update counts down to.
void StateHome::UpdateEventOfferAvailable()
{
    const std::string text = StateEventOffer::EventText();
    if (text.empty() || StateEventOffer::EventOfferIndex() > 2 || GameData::GetCurrentLevel() < EVENT_OFFER_LEVEL) {
        SetActive(ButtonEventOffer, false);
        return;
    }
    const auto end = StateEventOffer::EndDate();
    // Remembering the text limits the warning to one for the same bad value, though this runs on
    // each entry; a different bad text is reported again.
    if (!end && _warnedEventText != text) {
        Log::Warning(Log::Format("Home: the event offer's end date (the first field of \"", text,
                                 "\") does not read as a date; the offer stays hidden"));
        _warnedEventText = text;
    }
    if (end) endDate = *end;
    SetActive(ButtonEventOffer, end.has_value());
}

// [SECTION] Formats and the remote level correction

std::string StateHome::FormatHours(std::chrono::system_clock::duration d)
{
    using namespace std::chrono;
    // The cast drops fractions of a second, so the last 999 ms already read 00:00:00. As an
    // example, 90061 seconds give 25:01:01.
    const long long total = std::max<long long>(0, duration_cast<seconds>(d).count());
    return TwoDigits(total / 3600) + ":" + TwoDigits(total / 60 % 60) + ":" + TwoDigits(total % 60);
}

std::string StateHome::FormatDays(std::chrono::system_clock::duration d)
{
    using namespace std::chrono;
    // Unlike FormatHours, the hours wrap at 24 and the rest goes to days: 90061 seconds give
    // 01:01:01:01.
    const long long total = std::max<long long>(0, duration_cast<seconds>(d).count());
    return TwoDigits(total / 86400) + ":" + TwoDigits(total / 3600 % 24) + ":" + TwoDigits(total / 60 % 60) + ":" +
           TwoDigits(total % 60);
}

// Checks everything before changing anything, so a rejected correction leaves level, save and key
// untouched and can be tried again on a later entry. For example "u1,11,k1" sets index 11, shown
// as "LEVEL 12", if u1 is signed in and k1 is unused.
bool StateHome::ApplyCustomData(const std::string& customData, const std::string& userId)
{
    if (customData.empty()) return false;
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t comma = customData.find(',', start);
        // Empty fields are kept, so "u1,,k1" still makes three parts and fails later at the
        // number. An extra comma makes four and is rejected by the count.
        parts.push_back(customData.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() != 3) return false;
    const std::string& user = parts[0];
    const std::string& key = parts[2];
    // A nonzero value stored under the key means this correction has been applied already.
    if (key.empty() || GameData::ReadInt(key, 0) != 0) return false;
    if (userId.empty() || user != userId) return false;
    int level = 0;
    const std::string& number = parts[1];
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), level);
    // from_chars stops at the first character that does not fit, so the end check is what rejects
    // "12x". Empty text, a leading space and overflow come back as errors.
    if (ec != std::errc() || end != number.data() + number.size() || level < 0) {
        Log::Warning(Log::Format("Home: the remote level correction names the level \"", number,
                                 "\", which is not a level; nothing changes"));
        return false;
    }
    // The saved board is dropped along with the old level, because OnPlayClicked resumes a saved
    // game before it considers the next level.
    if (SaveLoadManager* save = SaveLoadManager::instance())
        save->ClearSaveGame();
    else
        GameData::SaveGame("");
    GameData::ForceUpdateLevel(level);
    GameData::ResetLevelChestProgress();
    // Marks the key as used. Without this the level would be forced back on each entry while the
    // remote value stays the same.
    engine::PreferenceStore::Current().SetInt(key, 1);
    Log::Info(Log::Format("Home: remote level correction applied: level index ", level));
    return true;
}
