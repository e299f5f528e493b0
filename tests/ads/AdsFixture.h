// The ads façade on a headless engine with its links to the rest of the game recorded in one
// journal, in the order they happen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/ScriptedAdapter.h"
#include "services/ServicesFixture.h"

namespace ads_tests {

using AFramework::Ads::AdsManager;

/// Every process-wide switch of the façade back to its start.
inline void ResetAds()
{
    AdsManager::LastLocationShowAds.clear();
    AdsManager::environment = {};
    AdsManager::createAdapter = nullptr;
    AdsManager::registerMandatoryData = nullptr;
}

class AdsTest : public services_tests::ServicesTest {
protected:
    void SetUp() override
    {
        ResetAds();
        ServicesTest::SetUp();
        auto note = [this](std::string what) { return [this, what] { calls.push_back(what); }; };
        AdsManager::Environment& env = AdsManager::environment;
        env.resetInterTimeCounter = note("reset counters");
        env.showBannerBackground = note("strip shown");
        env.hideBannerBackground = note("strip hidden");
        env.showLoading = [this](const std::string& text) {
            calls.push_back("overlay: " + text);
            overlayUp = true;
        };
        env.hideLoading = [this] {
            calls.push_back("overlay hidden");
            overlayUp = false;
        };
        env.isLoadingShown = [this] { return overlayUp; };
        env.pauseAudio = note("audio paused");
        env.resumeAudio = note("audio resumed");
        _pauseToken = AdsManager::EventPauseGameOnBackground.Subscribe([this] { calls.push_back("game paused"); });
        _resumeToken = AdsManager::EventResumeGame.Subscribe([this] { calls.push_back("game resumed"); });

        tracking = StartTracking();
        tracking->shoudTrackInterShowFail = true;
    }
    void TearDown() override
    {
        AdsManager::EventPauseGameOnBackground.Unsubscribe(_pauseToken);
        AdsManager::EventResumeGame.Unsubscribe(_resumeToken);
        ServicesTest::TearDown();
        ResetAds();
    }

    /// The façade with the scripted network behind it, started as the save files would start it.
    AdsManager* StartWithAdapter(const std::string& savedRecord = "")
    {
        AdsManager::createAdapter = [this](engine::GameObject& host) {
            adapter = host.AddComponent<ScriptedAdapter>();
            return adapter;
        };
        AdsManager* ads = AdsManager::instance();
        ads->SetData(savedRecord);
        return ads;
    }
    /// A result callback that remembers what it heard.
    AdsManager::ResultCallback Listener(std::vector<bool>& heard)
    {
        return [this, &heard](bool result) {
            heard.push_back(result);
            calls.push_back(std::string("callback ") + (result ? "true" : "false"));
        };
    }
    std::vector<std::string> InterFailReasons() const
    {
        std::vector<std::string> reasons;
        for (const auto& e : main->events)
            if (e.name == "ShowInterFail") reasons.push_back(std::get<std::string>(*e.params.Find("reason")));
        return reasons;
    }

    std::vector<std::string> calls;
    bool overlayUp = false;
    ScriptedAdapter* adapter = nullptr;
    services_tests::TrackingManager* tracking = nullptr;

private:
    engine::EventToken _pauseToken = 0;
    engine::EventToken _resumeToken = 0;
};

}  // namespace ads_tests
