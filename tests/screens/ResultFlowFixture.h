// The popups around a level on the real board: the game's screens and coin display over a board
// with a small catalogue (small piles), the ads façade over a scripted network, and a player who
// presses buttons through the pointer.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ads/AdsManager.h"
#include "ads/ScriptedAdapter.h"
#include "board/LevelFlowFixture.h"
#include "data/GameData.h"
#include "economy/GameServiceLinker.h"
#include "economy/StaticCoinPart.h"
#include "engine/device/DeviceClock.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "harness/UiTap.h"
#include "screens/StateManager.h"

namespace screens_tests {

class ResultFlow : public board_test::LevelFlowFixture {
protected:
    void SetUp() override
    {
        // A fixed calendar day, so day records are not due by chance of the machine's clock.
        engine::DeviceClock::SetOverride(engine::DeviceClock::FromParts(2025, 3, 4, 10, 0, 0));
        LevelFlowFixture::SetUp();
        // The next level chest waits at level 20, out of the way of the levels played here.
        SetInt("LevelChestReward", 4);
    }
    void TearDown() override
    {
        AFramework::Ads::AdsManager::createAdapter = nullptr;
        LevelFlowFixture::TearDown();
        engine::DeviceClock::ClearOverride();
    }
    void BeforeBoard() override
    {
        LevelFlowFixture::BeforeBoard();
        // The game's own coin counter (the one in the coin registry), not the base fixture's
        // stand-in nor a popup's own counter.
        for (auto* counter : scene().FindObjectsOfType<StaticCoinPart>(true))
            if (counter->GetComponent<GameServiceLinker>()) manager->coinDisplay = counter->gameObject();
    }

    // [SECTION] Pressing

    engine::GameObject* StateObject(const std::string& state) const
    {
        GameState* s = manager->FindPopupByName(state);
        if (!s) s = manager->FindStateByName(state);
        return s ? s->gameObject() : nullptr;
    }
    engine::GameObject* Element(const std::string& state, const std::string& name) const
    {
        engine::GameObject* root = StateObject(state);
        return root ? testing_support::FindByName(*root, name) : nullptr;
    }
    /// Whether the named element of a state is on screen (active in the hierarchy).
    bool Shown(const std::string& state, const std::string& name) const
    {
        engine::GameObject* e = Element(state, name);
        return e && e->activeInHierarchy();
    }
    /// Taps a button of a state through the pointer, then lets `settle` seconds pass. The tap is
    /// expected to reach the button unless `mayBeCovered`.
    void Tap(const std::string& state, const std::string& button, double settle = 0.5, bool mayBeCovered = false)
    {
        engine::GameObject* root = StateObject(state);
        ASSERT_NE(root, nullptr) << "no state " << state;
        if (!mayBeCovered) {
            EXPECT_TRUE(testing_support::TapWouldReach(scene(), *root, button))
                << state << "/" << button << " is covered by "
                << NameOf(testing_support::WhatATapReaches(scene(), testing_support::CentreOf(*root, button).value_or(engine::Vec2{})));
        }
        auto problem = testing_support::QueueTap(*pointer, *root, button);
        ASSERT_FALSE(problem) << *problem;
        ASSERT_TRUE(engine->RunUntil([&] { return pointer->Done(); }, 1.0));
        RunFor(settle);
    }
    static std::string NameOf(const engine::GameObject* go)
    {
        if (!go) return "nothing";
        std::string path = go->name();
        for (const engine::Transform* t = go->transform().parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
        return path;
    }
    /// The label of a button made with a label child.
    std::string ButtonLabelText(const std::string& state, const std::string& button) const
    {
        engine::GameObject* b = Element(state, button);
        engine::GameObject* label = b ? testing_support::FindByName(*b, "Label") : nullptr;
        auto* text = label ? label->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text() : "(no label)";
    }
    /// The state on top: the topmost popup, else the current screen.
    std::string Top() const
    {
        return manager->ShowingPopups().empty() ? manager->CurrentStateName()
                                                : manager->ShowingPopups().back()->StateName();
    }
    bool WaitForPopup(const std::string& name, double seconds = 5)
    {
        return engine->RunUntil([&] { return manager->IsPopupShowing(name) && !manager->IsBusy(); }, seconds);
    }

    // [SECTION] Levels

    /// Plays `level` and matches every pair, as the player would, until the board has won.
    void WinLevel(int level)
    {
        StartLevel(level);
        for (int guard = 0; guard < 100 && !gm->isComplete; ++guard) {
            auto [a, b] = SomePair();
            if (!a) break;
            MatchAPair();
        }
        ASSERT_TRUE(gm->isComplete) << "level " << level << " was not won";
    }
    /// Plays `level` until the clock runs out; the time-up popup is open after this.
    void TimeUpOn(int level, int starsEarned = 0)
    {
        StartLevel(level);
        InLevelScreen()->StarCount = starsEarned;
        clock->Init(0.3f, 300);
        ASSERT_TRUE(WaitForPopup("TimeUp"));
    }
    /// The won popup as the board opens it after a won level (the board's choice is tested
    /// apart): level `level` just won, its stars counted.
    void OpenClearAfterWinning(int level, int stars = 0)
    {
        WinLevel(level);
        engine->RunUntil([&] { return !manager->ShowingPopups().empty() && !manager->IsBusy(); }, 5);
        manager->ExitPopUpAll();
        RunFor(0.5);
        InLevelScreen()->StarCount = stars;
        manager->LoadPopup("Clear", false, true, false);
        ASSERT_TRUE(WaitForPopup("Clear"));
        RunFor(1.5);  // the pack bar has moved and the popup takes touches
    }

    // [SECTION] Ads, coins, records

    /// The ads façade over the scripted network, with an interstitial ready.
    ads_tests::ScriptedAdapter* StartAds()
    {
        AFramework::Ads::AdsManager::createAdapter = [this](engine::GameObject& host) {
            adapter = host.AddComponent<ads_tests::ScriptedAdapter>();
            return adapter;
        };
        ads = scene().CreateGameObject("AdsManager")->AddComponent<AFramework::Ads::AdsManager>();
        ads->SetData("");
        adapter->interstitialAvailable = true;
        return adapter;
    }
    /// Rewarded videos become ready (or not), as the network announces it.
    void RewardReady(bool ready)
    {
        adapter->rewardAvailable = ready;
        AFramework::Ads::BaseAdsAdapter::InternalEventOnRewardAdsChanged.Invoke(ready);
    }
    /// The general interstitial counter has run past its threshold (or is fresh).
    void GateOpen(bool open) { manager->intersGeneralTimeCounter = open ? 31.0f : 0.0f; }

    static void SetCoins(int coins) { GameData::IncreaseGem(coins - GameData::GetGem()); }
    static void SetInt(std::string_view key, int value) { engine::PreferenceStore::Current().SetInt(key, value); }
    /// The balance the coin display shows.
    std::string CoinsShown() const
    {
        auto* counter = manager->coinDisplay->GetComponent<StaticCoinPart>();
        return counter->amount->text();
    }
    std::string Placement(const std::string& event) const
    {
        const auto* e = analytics->Find(event);
        if (!e) return "(no " + event + ")";
        const auto* v = e->parameters.Find("param_placement");
        return v ? std::get<std::string>(*v) : "";
    }

    AFramework::Ads::AdsManager* ads = nullptr;
    ads_tests::ScriptedAdapter* adapter = nullptr;
};

}  // namespace screens_tests
