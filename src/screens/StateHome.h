// The home screen between levels ("Home"): the next level's number on Play, the level chest and
// the star chest with their bars, the piggy bank, the special offer and the event offer with their
// countdowns, the starter pack, and the shop, settings and leaderboard buttons. On entry it may
// open one offer popup by itself (at most one per entry; see OnEnter).
//
// Scene set-up: the layout (HomeLayout.cpp) sets the fields; the coin display is the state
// machine's.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/DeviceClock.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "screens/GameState.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace AFramework {
class UIChangeAdapterController;
}

class StateHome : public GameState {
public:
    // [SECTION] Scene data
    AFramework::UIChangeAdapterController* uiChangeAdapterController = nullptr;
    /// The piggy-bank picture (it wiggles while the bank can be bought) and its button.
    engine::ui::RectTransform* PiggyBank = nullptr;
    engine::GameObject* ButtonPiggyBank = nullptr;
    /// The settings button's picture (fades in on entry, out on exit).
    engine::ui::Image* ImageSetting = nullptr;
    /// "LEVEL " and the number of the level about to be played.
    engine::ui::Text* TextLevel = nullptr;
    engine::ui::Button* ButtonPlay = nullptr;
    /// The group of top-right function buttons (shop, settings, leaderboard).
    engine::GameObject* TRButton = nullptr;
    engine::ui::Text* TextLevelChestProgress = nullptr;
    engine::ui::Text* TextStarChestProgress = nullptr;
    engine::ui::Image* ImageProgressLevel = nullptr;
    engine::ui::Image* ImageProgressStar = nullptr;
    engine::ui::Button* ButtonLevelChest = nullptr;
    engine::ui::Button* ButtonStarChest = nullptr;
    /// The chests' not-ready and ready looks.
    engine::GameObject* LevelChestIncompletePart = nullptr;
    engine::GameObject* LevelChestCompletePart = nullptr;
    engine::GameObject* StarChestInconpletePart = nullptr;
    engine::GameObject* StarChestCompletePart = nullptr;
    /// The pulsing of a ready chest.
    engine::tween::Sequence SequenceLevelChest;
    engine::tween::Sequence SequenceStarChest;
    engine::ui::RectTransform* StarChestImage = nullptr;
    engine::ui::RectTransform* LevelChestImage = nullptr;
    /// A ready chest's button shows availableBtnSprite; a waiting one its normal sprite.
    std::string availableBtnSprite = "chest_card_ready";
    std::string normalBtnSprite = "chest_card";
    engine::ui::Image* starChestBtnImg = nullptr;
    engine::ui::Image* levelChestBtnImg = nullptr;
    /// Whether a tap on the chest opens it (else it shows its details).
    bool canOpenStarChest = false;
    bool canOpenLevelChest = false;
    engine::ui::Button* ButtonSpecialOffer = nullptr;
    engine::ui::Text* TimeLeft = nullptr;
    engine::ui::Button* ButtonStarterPack = nullptr;
    engine::ui::Button* ButtonEventOffer = nullptr;
    engine::ui::Text* TimeLeftEventOffer = nullptr;
    /// The event offer's end (a local wall time), read from the remote value.
    engine::DeviceClock::TimePoint endDate{};

    /// Day-rule keys of the automatic popups (time stamps written by the popups themselves).
    static constexpr std::string_view AutoShowSpecialOffer = "AutoShowSpecialOffer";
    static constexpr std::string_view AutoShowPiggyBank = "AutoShowPiggyBank";
    /// The preference key of the first-interstitial marker (see GameData::GetInterAdShown).
    static constexpr std::string_view INTER_SHOWN_KEY = "InterShown";

    /// Entries of this screen since the app started (the first one of a run is special).
    static inline int enterCount = 0;
    engine::tween::Sequence piggyBankSequence;

    /// The signed-in user's id, for the remote level correction ("CustomData"); empty while no
    /// sign-in service answers. Filled in by whoever offers sign-in.
    static inline std::function<std::string()> signedInUserId;

    // [SECTION] Screen
    void Awake() override;
    void Start() override;
    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void Update() override;

    // [SECTION] Buttons
    /// Resumes a saved level, or opens the pre-level popup for the next one.
    void OnPlayClicked();
    void OnShopClicked();
    void OnSettingClicked();
    void OnLeaderboardClicked();
    void OnLevelChestClicked();
    void OnStarChestClicked();
    void OnSpecialClicked();
    void OnStarterClicked();
    void OnEventClicked();
    void OnPiggyBankClicked();

    // [SECTION] Parts of the screen
    void ShowTopRightFunctionButton();
    void HideTopRightFunctionButton();
    /// Nothing to do: the coin display keeps itself current.
    void UpdateCoinQuanlity() {}
    /// The caption of the level about to be played.
    void UpdateLevelText();
    void UpdateProgressChest();
    void UpdatePiggyBankUI();
    void UpdateSpecialOfferAvailability();
    void UpdateEventOfferAvailable();
    void PlayPiggyAnim();
    void StopPiggyBankAnim();

    /// "{hours:00}:{minutes:00}:{seconds:00}", the hours whole (they may pass 99); a negative
    /// duration shows as zero.
    static std::string FormatHours(std::chrono::system_clock::duration d);
    /// "{days:00}:{hours:00}:{minutes:00}:{seconds:00}".
    static std::string FormatDays(std::chrono::system_clock::duration d);
    /// The remote level correction "user,level,key": applied once per key, for the signed-in
    /// user only. True when it was applied now.
    static bool ApplyCustomData(const std::string& customData, const std::string& userId);

private:
    /// The automatic popup of this entry, if any.
    void OpenAutomaticPopup();
    /// Opens a popup the home screen's way (false, true, false), optionally without its enter
    /// animation.
    void OpenPopup(const char* name, bool withoutAnim = false);
    void SetChestLook(bool ready, engine::ui::Image* button, engine::ui::RectTransform* picture,
                      engine::tween::Sequence& pulse, engine::GameObject* incomplete, engine::GameObject* complete);

    bool _eventOfferShown = false;
    std::string _warnedEventText;
    engine::tween::Tween _settingFade;
};
