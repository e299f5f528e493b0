// The home screen on the real screens, headless, for a player whose progress a test sets before
// the start: the store in the temporary data folder, a fixed calendar day, a rewarded-video network
// the test scripts, and a record of the sounds and analytics events. Buttons are pressed through
// the pointer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/ScriptedAdapter.h"
#include "board/BoardFeedback.h"
#include "data/AnalyticsBridge.h"
#include "data/GameData.h"
#include "economy/StaticCoinPart.h"
#include "engine/device/DeviceClock.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "harness/UiTap.h"
#include "screens/ScreensFixture.h"
#include "screens/StateHome.h"

namespace screens_tests {

/// What the screens asked to hear.
struct SoundLog : BoardFeedback {
    std::vector<std::string> sounds;
    void PlayEffect(std::string_view sound, float) override { sounds.emplace_back(sound); }
    void Haptic(HapticTypes) override {}
    int Count(std::string_view sound) const
    {
        int n = 0;
        for (const std::string& s : sounds) n += s == sound;
        return n;
    }
};

class HomeTest : public ScreensTest {
protected:
    void SetUp() override
    {
        // A fixed calendar day (noon UTC), so day records are not due by chance of the machine's clock.
        engine::DeviceClock::SetOverride(engine::DeviceClock::FromParts(2025, 3, 4, 12, 0, 0));
        ScreensTest::SetUp();
        BoardFeedback::SetCurrent(&sounds);
        AnalyticsBridge::trackEvent = [this](const std::string& name) { events.push_back(name); };
    }
    void TearDown() override
    {
        AFramework::Ads::AdsManager::createAdapter = nullptr;
        AnalyticsBridge::trackEvent = nullptr;
        BoardFeedback::SetCurrent(nullptr);
        StateHome::signedInUserId = nullptr;
        ScreensTest::TearDown();
        engine::DeviceClock::ClearOverride();
    }

    // [SECTION] The player's progress, set before the start

    static void SetInt(std::string_view key, int value) { engine::PreferenceStore::Current().SetInt(key, value); }
    static void SetCoins(int coins) { GameData::IncreaseGem(coins - GameData::GetGem()); }
    /// Forgets the day record of the automatic offers, so the first entry may open one.
    static void OffersDue() { engine::PreferenceStore::Current().DeleteKey(StateHome::AutoShowSpecialOffer); }

    /// The loading screen hands over to the home screen of a player at level index `level`;
    /// runs until the change is done and any popup the home screen opened has entered.
    void StartHomeAt(int level)
    {
        GameData::ForceUpdateLevel(level);
        BuildScreens();
        ASSERT_TRUE(engine->RunUntil([&] { return manager->CurrentStateName() == "Home" && !manager->IsBusy(); }, 5.0));
        RunFor(0.5);
    }
    StateHome* Home() const { return manager->StateHome; }

    // [SECTION] Ads

    /// The ads façade over the scripted network, with a rewarded video ready or not.
    void StartAds(bool videoReady)
    {
        using AFramework::Ads::AdsManager;
        AdsManager::createAdapter = [this](engine::GameObject& host) {
            adapter = host.AddComponent<ads_tests::ScriptedAdapter>();
            return adapter;
        };
        scene().CreateGameObject("AdsManager")->AddComponent<AdsManager>()->SetData("");
        SetVideoReady(videoReady);
    }
    void SetVideoReady(bool ready)
    {
        adapter->rewardAvailable = ready;
        AFramework::Ads::BaseAdsAdapter::InternalEventOnRewardAdsChanged.Invoke(ready);
    }

    // [SECTION] Pressing and looking

    engine::GameObject* StateObject(const std::string& state) const
    {
        GameState* s = manager->FindPopupByName(state);
        if (!s) s = manager->FindStateByName(state);
        return s ? s->gameObject() : nullptr;
    }
    engine::GameObject* Element(const std::string& state, std::string_view name) const
    {
        engine::GameObject* root = StateObject(state);
        return root ? testing_support::FindByName(*root, name) : nullptr;
    }
    template <class T>
    T* Find(const std::string& state, std::string_view name) const
    {
        engine::GameObject* e = Element(state, name);
        return e ? e->GetComponent<T>() : nullptr;
    }
    bool Shown(const std::string& state, std::string_view name) const
    {
        engine::GameObject* e = Element(state, name);
        return e && e->activeInHierarchy();
    }
    /// Taps a button of a state through the pointer (the tap must reach it), then lets `settle`
    /// seconds pass.
    void Tap(const std::string& state, std::string_view button, double settle = 0.6)
    {
        engine::GameObject* root = StateObject(state);
        ASSERT_NE(root, nullptr) << "no state " << state;
        EXPECT_TRUE(testing_support::TapWouldReach(scene(), *root, button)) << state << "/" << button << " is covered";
        auto problem = testing_support::QueueTap(*pointer, *root, button);
        ASSERT_FALSE(problem) << *problem;
        ASSERT_TRUE(engine->RunUntil([&] { return pointer->Done(); }, 1.0));
        RunFor(settle);
    }
    /// The state on top: the topmost popup, else the current screen.
    std::string Top() const
    {
        return manager->ShowingPopups().empty() ? manager->CurrentStateName()
                                                : manager->ShowingPopups().back()->StateName();
    }
    /// The balance the coin display shows.
    std::string CoinsShown() const
    {
        auto* counter = manager->coinDisplay->GetComponent<StaticCoinPart>();
        return counter->amount->text();
    }
    int Events(const std::string& name) const
    {
        int n = 0;
        for (const std::string& e : events) n += e == name;
        return n;
    }

    SoundLog sounds;
    std::vector<std::string> events;
    ads_tests::ScriptedAdapter* adapter = nullptr;
};

}  // namespace screens_tests
