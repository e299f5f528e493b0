// The popups after a won level on the real screens, headless: the in-level screen current with the
// level's stars, a rewarded-video network the test scripts, and a record of the sounds, pulses and
// analytics events the popups send. Buttons are pressed through the pointer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/ScriptedAdapter.h"
#include "board/BoardFeedback.h"
#include "data/AnalyticsBridge.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "harness/UiTap.h"
#include "screens/ScreensFixture.h"
#include "screens/StateGame.h"

namespace economy_tests {

/// What the popups asked to hear and feel.
struct FeedbackLog : BoardFeedback {
    std::vector<std::string> sounds;
    int lightPulses = 0;
    void PlayEffect(std::string_view sound, float volume) override { sounds.emplace_back(sound); }
    void Haptic(HapticTypes type) override { lightPulses += type == HapticTypes::LightImpact; }
    int Count(std::string_view sound) const
    {
        int n = 0;
        for (const std::string& s : sounds) n += s == sound;
        return n;
    }
};

class AfterWinTest : public screens_tests::ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        BoardFeedback::SetCurrent(&feedback);
        AnalyticsBridge::trackEvent = [this](const std::string& name) { events.push_back(name); };
    }
    void TearDown() override
    {
        AFramework::Ads::AdsManager::createAdapter = nullptr;
        AnalyticsBridge::trackEvent = nullptr;
        BoardFeedback::SetCurrent(nullptr);
        ScreensTest::TearDown();
    }

    /// A returning player on the in-level screen, the level just won with `stars` stars.
    void StartAfterWin(int stars)
    {
        StartOnHome();
        manager->LoadState("Game");
        RunFor(0.4);
        ASSERT_EQ(manager->CurrentStateName(), "Game");
        manager->StateGame->StarCount = stars;
    }

    /// The ads façade over the scripted network, with a rewarded video ready or not.
    ads_tests::ScriptedAdapter* StartAds(bool videoReady)
    {
        using AFramework::Ads::AdsManager;
        AdsManager::createAdapter = [this](engine::GameObject& host) {
            adapter = host.AddComponent<ads_tests::ScriptedAdapter>();
            return adapter;
        };
        scene().CreateGameObject("AdsManager")->AddComponent<AdsManager>()->SetData("");
        SetVideoReady(videoReady);
        return adapter;
    }
    void SetVideoReady(bool ready)
    {
        adapter->rewardAvailable = ready;
        AFramework::Ads::BaseAdsAdapter::InternalEventOnRewardAdsChanged.Invoke(ready);
    }

    /// Opens a popup as the level flow does and lets its entry finish.
    void Open(const char* popup)
    {
        manager->LoadPopup(popup, false, true, false);
        RunFor(0.5);
        ASSERT_TRUE(manager->IsPopupShowing(popup));
    }
    /// Taps the named element of a popup through the pointer and lets the tap land.
    void Tap(const char* popup, std::string_view element)
    {
        const auto failed = testing_support::QueueTap(*pointer, *Popup(popup)->gameObject(), element);
        ASSERT_FALSE(failed) << *failed;
        RunFrames(3);
    }
    template <class T>
    T* Find(const char* popup, std::string_view name) const
    {
        engine::GameObject* go = testing_support::FindByName(*Popup(popup)->gameObject(), name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    /// The one popup on show, or "" when none or several are.
    std::string OnlyPopup() const
    {
        const auto& showing = manager->ShowingPopups();
        return showing.size() == 1 ? showing.front()->StateName() : std::string();
    }
    int Events(const std::string& name) const
    {
        int n = 0;
        for (const std::string& e : events) n += e == name;
        return n;
    }

    FeedbackLog feedback;
    std::vector<std::string> events;
    ads_tests::ScriptedAdapter* adapter = nullptr;
};

}  // namespace economy_tests
