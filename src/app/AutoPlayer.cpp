#include "app/AutoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/PointerScript.h"
#include "app/UiButtons.h"
#include "boosters/BoosterManager.h"
#include "boosters/TutorialManager.h"
#include "data/GameData.h"
#include "services/NotificationCenter.h"
#include "economy/PiggyBankController.h"
#include "economy/StatePiggyBank.h"
#include "screens/PreBoosterHolder.h"
#include "screens/StatePrebooster.h"
#include "ads/AdScreens.h"
#include "ads/UmpManager.h"
#include "sdk/consent/ConsentSdk.h"
#include "sdk/mediation/MediationSdk.h"
#include "sdk/mediation/MediationViews.h"
#include "screens/SceneLoader.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "tools/BoardView.h"

namespace app {

using engine::Vec2;
using engine::Vec3;

AutoPlayer::AutoPlayer(engine::Engine& engine, engine::PointerScript& pointer, int levels, std::uint64_t seed)
    : _engine(engine), _pointer(pointer), _levels(levels), _rng(seed * 7919 + 17)
{
}

int AutoPlayer::RandomInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }

namespace {

// What a player presses on each screen or popup that waits for them: the first button of the list
// that can be pressed now. A popup not listed is closed.
struct Choice {
    const char* state;
    std::initializer_list<const char*> buttons;
};
const Choice CHOICES[] = {
    {"Clear", {"ButtonNext", "ButtonHomeGreen", "ButtonHome"}},
    {"TimeUp", {"VideoContinue", "NoThanks"}},
    {"Fail", {"Restart"}},
    {"StarMultiple", {"ButtonMultiple", "Claim"}},
    {"StatePiggyBankAnimation", {"Continue"}},
    {"NewPackProgress", {"Continue"}},
    {"NewPack", {"Continue", "Claim"}},
    {"Rating", {"Close"}},
    {"Prebooster", {"Play"}},
    {"OpenChest", {"Claim"}},
    {"ChestDetail", {"OK", "Close"}},
    {"StateAdbreak", {}},
    {"Home", {"Play"}},
    {"Loading", {}},
    {"Game", {}},
};

/// The screens drawn over the game by the ad network and the consent service hold the player: a
/// full-screen ad is watched to the end of its countdown and then closed, the consent form is
/// answered, the alert is acknowledged. Calls `press` with the button to tap once one can be
/// pressed; true while such a screen is up.
template <class Press>
bool HandleOverlay(engine::Scene& scene, Press press)
{
    // Most frames have neither screen: the scene is searched only while one exists.
    using sdk::mediation::FullScreenAdView;
    using AFramework::Ads::AlertDialog;
    if (auto* ad = FullScreenAdView::LiveCount() > 0 ? scene.FindObjectOfType<FullScreenAdView>() : nullptr) {
        if (ad->remaining <= 0)
            if (auto spot = TappableButtonUnder(*ad->gameObject(), sdk::mediation::MediationSdk::CLOSE_BUTTON))
                press(*spot, ad->gameObject()->name(), sdk::mediation::MediationSdk::CLOSE_BUTTON);
        return true;
    }
    if (auto* alert = AlertDialog::LiveCount() > 0 ? scene.FindObjectOfType<AlertDialog>() : nullptr) {
        if (auto spot = TappableButtonUnder(*alert->gameObject(), AFramework::Ads::AlertDialog::OK_BUTTON))
            press(*spot, alert->gameObject()->name(), AFramework::Ads::AlertDialog::OK_BUTTON);
        return true;
    }
    if (UmpManager::I)
        if (auto spot = TappableButtonUnder(*UmpManager::I->gameObject(), sdk::consent::ConsentForm::CONSENT_BUTTON)) {
            press(*spot, sdk::consent::ConsentForm::FORM_VIEW, sdk::consent::ConsentForm::CONSENT_BUTTON);
            return true;
        }
    return false;
}

}  // namespace

void AutoPlayer::Tick()
{
    if (Done()) return;
    engine::Scene& scene = engine::Scene::Active();
    // Found, never made: the game's own scenes create these. Looked up again only after a scene
    // change took them away.
    if (!_gm) _gm = scene.FindObjectOfType<GameManager>();
    if (!_sm) _sm = scene.FindObjectOfType<StateManager>();
    GameManager* gm = _gm.Get();
    StateManager* sm = _sm.Get();
    if (!_pointer.Done()) return;
    if (HandleOverlay(scene, [this](Vec2 spot, const std::string& state, const char* button) {
            if (_idleFrames > 0) --_idleFrames;
            else Press(spot, state, button);
        }))
        return;
    if (!gm || !sm) {
        // The splash scene: its first-launch panel waits for the player.
        if (_idleFrames > 0) { --_idleFrames; return; }
        if (auto* loader = scene.FindObjectOfType<SceneLoader>())
            if (loader->firstSplashPanel && loader->firstSplashPanel->activeInHierarchy())
                if (auto spot = TappableButtonUnder(*loader->firstSplashPanel, "Accept"))
                    Press(*spot, loader->firstSplashPanel->name(), "Accept");
        return;
    }

    if (_phase == Phase::Playing) {
        if (gm->isComplete) {
            // The level is won once the last pair went; the popups that follow are the flow's.
            FinishLevel(*gm, true);
            return;
        }
        if (gm->ClockController && gm->ClockController->isTimeUp) {
            FinishLevel(*gm, false);
            return;
        }
        if (!sm->ShowingPopups().empty() || sm->CurrentStateName() != "Game") return;
        if (_idleFrames > 0) {
            --_idleFrames;
            return;
        }
        // A booster lesson holds the board: the lifted button is the one a tap can reach.
        if (TutorialManager* tut = TutorialManager::Find(); tut && tut->IsBoosterTutorialShown()) {
            for (const char* name : {"ButtonHint", "ButtonFreeze"})
                if (auto spot = TappableButton(*sm, "Game", name)) {
                    Press(*spot, "Game", name);
                    return;
                }
            return;
        }
        if (gm->disableTouch || gm->isSpawning || gm->forceDisableTouch) return;
        if (boardPlayer) {
            boardPlayer(*gm);
            return;
        }
        if (UseBoosterIfWise(*gm, *sm)) return;
        PlayMove(*gm);
        return;
    }

    // Between levels: a level being played takes over; otherwise press what the screen offers.
    if (sm->ShowingPopups().empty() && sm->CurrentStateName() == "Game" && !sm->IsBusy() &&
        gm->currentState == GameManager::GamePlayState::play && !gm->isSpawning && !gm->isComplete &&
        !(gm->ClockController && gm->ClockController->isTimeUp) && !gm->dragableObjects.empty()) {
        _phase = Phase::Playing;
        _levelPairs = static_cast<int>(gm->dragableObjects.size()) / 2;
        _levelStartTime = _engine.time().time;
        _idleFrames = RandomInt(20, 40);
        _stuckSince = -1;
        _digsWithoutPair = 0;
        _frozeThisLevel = false;
        return;
    }
    if (_idleFrames > 0) {
        --_idleFrames;
        return;
    }
    if (sm->IsBusy() || sm->IsShieldRaised()) return;
    PressWhatWaits(*sm);
}

void AutoPlayer::Press(engine::Vec2 spot, const std::string& state, const std::string& button)
{
    if (onPress) onPress(state, button);
    _pointer.Rest(RandomInt(2, 6)).Tap(spot);
    _idleFrames = RandomInt(20, 40);  // a person reads the next screen before pressing on
    _stuckSince = -1;
}

bool AutoPlayer::PressButton(const std::string& state, const std::string& button)
{
    if (!_sm) return false;
    auto spot = TappableButton(*_sm, state, button);
    if (!spot) return false;
    Press(*spot, state, button);
    return true;
}

void AutoPlayer::PressWhatWaits(StateManager& sm)
{
    const std::string top = sm.ShowingPopups().empty() ? sm.CurrentStateName() : sm.ShowingPopups().back()->StateName();
    // A chest that shows it can be opened is opened before the next level.
    if (top == "Home")
        if (const auto* home = static_cast<const StateHome*>(sm.FindStateByName("Home"))) {
            const std::pair<engine::GameObject*, const char*> chests[] = {
                {home->LevelChestCompletePart, "ButtonLevelChest"}, {home->StarChestCompletePart, "ButtonStarChest"}};
            for (auto [ready, button] : chests)
                if (ready && ready->activeInHierarchy())
                    if (auto spot = TappableButton(sm, top, button)) {
                        Press(*spot, top, button);
                        return;
                    }
        }
    if (PressForTheEconomy(sm, top)) return;
    const Choice* choice = nullptr;
    for (const Choice& c : CHOICES)
        if (top == c.state) choice = &c;
    if (top == "Prebooster" && PickPreboosters(sm)) return;
    static const std::initializer_list<const char*> CLOSE{"Close"};
    for (const char* name : choice ? choice->buttons : CLOSE)
        if (auto spot = TappableButton(sm, top, name)) {
            Press(*spot, top, name);
            return;
        }
    // Nothing to press yet: an animation runs, or the screen waits on its own. Say so once when it
    // lasts, since a screen that never offers its button would hold the player for good.
    const double now = _engine.time().unscaledTime;
    if (_stuckSince < 0) _stuckSince = now;
    if (now - _stuckSince > 30 && _stuckOn != top) {
        _stuckOn = top;
        std::fprintf(stderr, "built-in player: nothing to press on \"%s\" for 30 s\n", top.c_str());
    }
}

bool AutoPlayer::PressForTheEconomy(StateManager& sm, const std::string& top)
{
    auto press = [&](const char* button) {
        if (auto spot = TappableButton(sm, top, button)) {
            Press(*spot, top, button);
            return true;
        }
        return false;
    };
    // A store's question on any popup is answered yes: the stand-in takes no payment.
    if (press("Confirm")) return true;
    if (top == "Home") {
        // Free coins wait in the shop (the badge says so); a full piggy bank is broken.
        NotificationCenter* badge = NotificationCenter::Find();
        if (badge && badge->FreeCoinNotificationActive() && press("Shop")) return true;
        if (PiggyBankController::IsFull() && press("ButtonPiggyBank")) return true;
        return false;
    }
    if (top == "Shop") return press("FreeReward") || press("Close");
    if (top == "StatePiggyBank") {
        // The store answers after a while: wait for it rather than ask again.
        auto* piggy = dynamic_cast<const StatePiggyBank*>(sm.FindPopupByName(top));
        if (piggy && piggy->IsBuying()) return true;
        const bool refused = piggy && !piggy->NoticeText().empty();
        return (PiggyBankController::IsFull() && !refused && press("IAPPiggyBank")) || press("Close");
    }
    return false;
}

void AutoPlayer::PlayMove(GameManager& gm)
{
    // What a person sees: for every object, which object the eye meets first at its place.
    using Seen = tools::SeenObject;
    const std::vector<Seen> seen = tools::LookAtBoard(gm);
    if (seen.size() < 2) return;
    std::vector<size_t> visible;
    for (size_t i = 0; i < seen.size(); ++i)
        if (seen[i].top == seen[i].d->gameObject()) visible.push_back(i);
    if (visible.empty()) return;
    std::shuffle(visible.begin(), visible.end(), _rng);

    // A pair to make: an object in sight whose twin is in sight too, or lies right under it (lifting
    // the first one uncovers the second).
    for (size_t ia : visible)
        for (const Seen& b : seen) {
            const Seen& a = seen[ia];
            if (a.d == b.d || a.d->gameObject()->name() != b.d->gameObject()->name()) continue;
            if (b.top != b.d->gameObject() && b.top != a.d->gameObject()) continue;
            int travel = RandomInt(18, 36);
            int style = RandomInt(0, 99);
            _pointer.Press(a.screen).Rest(2).MoveTo(b.screen, travel);
            if (style < 60) {
                _pointer.Release();                       // let go over the twin
            } else if (style < 85) {
                _pointer.Rest(16).Release();              // rest on it: 0.2 s selects it
            } else {
                _pointer.MoveTo(b.screen + Vec2{90, 90}, 6).Release().Rest(6).Tap(b.screen);  // let go beside it, then tap
            }
            _idleFrames = RandomInt(18, 48);
            _digsWithoutPair = 0;
            return;
        }
    ++_digsWithoutPair;

    // No pair in sight: move something out of the way, as a person digs into the pile. The object
    // floats where it is let go and drops back into the pile when the next one is picked. Lift what
    // covers another object first.
    size_t chosen = visible.front();
    for (const Seen& s2 : seen)
        if (s2.top && s2.top != s2.d->gameObject())
            for (size_t iv : visible)
                if (seen[iv].d->gameObject() == s2.top) { chosen = iv; goto dig; }
dig:
    float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    Vec2 spot{w * (RandomInt(0, 1) ? 0.2f : 0.8f), h * (0.3f + 0.4f * static_cast<float>(RandomInt(0, 100)) / 100.0f)};
    _pointer.Press(seen[chosen].screen).MoveTo(spot, RandomInt(14, 24)).Release();
    _idleFrames = RandomInt(10, 24);
}

bool AutoPlayer::UseBoosterIfWise(GameManager& gm, StateManager& sm)
{
    BoosterManager* boosters = BoosterManager::Find();
    if (!boosters || !boosters->CanUseBooster() || boosters->UseLightning) return false;
    // The clock runs low: stop it, once a level.
    ClockController* clock = gm.ClockController;
    if (!_frozeThisLevel && clock && !clock->IsFreeze() && clock->MAXTime() > 0 &&
        clock->RemainTime() < FREEZE_WHEN_LEFT * clock->MAXTime() && GameData::GetFreeze() > 0) {
        if (auto spot = TappableButton(sm, "Game", "ButtonFreeze")) {
            _frozeThisLevel = true;
            Press(*spot, "Game", "ButtonFreeze");
            return true;
        }
    }
    // Dug a while without ever seeing a pair: let the hint find one.
    if (_digsWithoutPair >= HINT_AFTER_DIGS && GameData::GetHint() > 0) {
        if (auto spot = TappableButton(sm, "Game", "ButtonHint")) {
            _digsWithoutPair = 0;
            Press(*spot, "Game", "ButtonHint");
            return true;
        }
    }
    return false;
}

bool AutoPlayer::PickPreboosters(StateManager& sm)
{
    // The lesson of a pre-level booster: its holder is the one lifted above the cover.
    if (TutorialManager* tut = TutorialManager::Find(); tut && tut->IsPreboosterTutorialShown()) {
        for (const char* name : {"Lightning", "Time"})
            if (auto spot = TappableButton(sm, "Prebooster", name)) {
                Press(*spot, "Prebooster", name);
                return true;
            }
        return true;  // the lesson waits for its holder; nothing else is pressed meanwhile
    }
    // Every pre-level booster in stock goes into the level, as a player who holds them would.
    StatePrebooster* pre = sm.StatePrebooster;
    if (!pre) return false;
    for (auto [holder, name] : {std::pair{pre->lightningHolder, "Lightning"}, std::pair{pre->timeHolder, "Time"}}) {
        if (!holder || holder->isUse || holder->GetAmount() <= 0) continue;
        if (auto spot = TappableButton(sm, "Prebooster", name)) {
            Press(*spot, "Prebooster", name);
            return true;
        }
    }
    return false;
}

void AutoPlayer::FinishLevel(GameManager& gm, bool won)
{
    LevelResult r;
    r.level = gm.currentLevel + 1;
    r.pairs = _levelPairs;
    r.won = won;
    r.seconds = static_cast<float>(_engine.time().time - _levelStartTime);
    auto* sg = engine::Scene::Active().FindObjectOfType<StateGame>(true);
    r.stars = sg ? sg->StarCount : 0;
    if (won) ++_won; else ++_lost;
    ++_finished;
    _lastWon = won;
    if (onLevelEnd) onLevelEnd(r);
    _phase = Phase::BetweenLevels;
    _idleFrames = RandomInt(20, 40);
}

}  // namespace app
