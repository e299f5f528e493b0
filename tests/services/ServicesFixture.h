// The analytics fan-out on a headless engine with fresh stand-ins, and a channel that records what
// reaches it. Every process-wide switch the services keep is put back between tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/AnalyticsBridge.h"
#include "framework/MainThreadDispatcher.h"
#include "harness/HeadlessEngine.h"
#include "sdk/SdkFixture.h"
#include "services/AppsFlyerAnalytics.h"
#include "services/FacebookAnalytics.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseAuth.h"
#include "services/FirebaseMessaging.h"
#include "services/FirebaseInstance.h"
#include "services/GameEventLog.h"
#include "services/IPDetector.h"
#include "services/IAnalytic.h"
#include "services/TrackingManager.h"

namespace services_tests {

using AFramework::Analytics::AnalyticsParameters;
using AFramework::Analytics::AnalyticsValue;
using AFramework::Analytics::IAnalytic;
using AFramework::Analytics::TrackingManager;

/// Remembers every call, in order; a shared journal can interleave several channels.
class RecordingChannel : public IAnalytic {
public:
    struct Event {
        std::string name;
        AnalyticsParameters params;
    };
    explicit RecordingChannel(std::string label = "", std::vector<std::string>* journal = nullptr)
        : _label(std::move(label)), _journal(journal)
    {
    }

    bool InitSuccess() const override { return _init; }
    void SetInitSuccess(bool value) override { _init = value; }
    void Init(const std::vector<std::string>& args) override { _init = true; }
    void TrackEvent(const std::string& eventName) override
    {
        AnalyticsParameters none;
        TrackEvent(eventName, none);
    }
    void TrackEvent(const std::string& eventName, AnalyticsParameters& parameters) override
    {
        events.push_back({eventName, parameters});
        if (_journal) _journal->push_back(_label + ":" + eventName);
        if (mark) parameters.Set("seen_by_" + _label, true);
    }
    void ApplicationOnPause(bool paused) override { pauses.push_back(paused); }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.name);
        return names;
    }
    const Event* Find(const std::string& name) const
    {
        for (const auto& e : events)
            if (e.name == name) return &e;
        return nullptr;
    }

    std::vector<Event> events;
    std::vector<bool> pauses;
    bool mark = false;  ///< writes into the map it is handed, to show the map is shared

private:
    std::string _label;
    std::vector<std::string>* _journal;
    bool _init = false;
};

inline void ResetServices()
{
    sdk_tests::ResetStandIns();
    AFramework::FirebaseService::FirebaseInstance::Reset();
    AFramework::FirebaseService::FirebaseAuth::Reset();
    AFramework::FirebaseService::FirebaseMessaging::Reset();
    AFramework::Analytics::IPDetector::Instance().Reset();
    AFramework::Analytics::AppsFlyerAnalytics::ResetMessaging();
    AFramework::MainThreadDispatcher::Clear();
    TrackingManager::requestPublicAddress = nullptr;
    AFramework::Analytics::FirebaseAnalytics::publicAddress = nullptr;
    AFramework::Analytics::FacebookAnalytics::enableTrack = false;
    GameEventLog::sessionFlag = true;
    GameEventLog::TimeToComplete = 0;
    GameEventLog::lastAdPlacement = nullptr;
    AnalyticsBridge::trackEvent = nullptr;
    AnalyticsBridge::logSession = nullptr;
}

class ServicesTest : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        ResetServices();
        HeadlessEngineTest::SetUp();
        // Quick stand-ins: each answer still comes from its own thread, just without a pause.
        WriteSettings({{"firebase", {{"checkDelaySeconds", 0}, {"fetchDelaySeconds", 0}}},
                       {"facebook", {{"initDelaySeconds", 0}}}});
    }
    void TearDown() override
    {
        sdk_tests::DrainStandIns();
        HeadlessEngineTest::TearDown();
        ResetServices();
        engine::Network::SetOverride(std::nullopt);
    }

    void WriteSettings(const nlohmann::json& settings)
    {
        ASSERT_TRUE(engine::Files::Write(engine::DataFolder::File("services.json"), settings.dump()));
    }
    /// Lets every stand-in answer, then runs one frame so the answers handed to the frame loop land.
    void Settle()
    {
        sdk_tests::DrainStandIns();
        RunFrame();
        sdk_tests::DrainStandIns();
    }
    /// The fan-out with a recording main and limited channel behind its own.
    TrackingManager* StartTracking()
    {
        TrackingManager* tracking = TrackingManager::instance();
        main = std::make_shared<RecordingChannel>("main", &journal);
        limited = std::make_shared<RecordingChannel>("limited", &journal);
        tracking->AddChannel(main);
        tracking->AddLimitedChannel(limited);
        return tracking;
    }
    std::vector<nlohmann::json> FirebaseLines()
    {
        sdk::firebase::Analytics::Flush();
        return sdk::JsonLines::ReadAll(sdk::firebase::Analytics::EventsFile());
    }
    std::vector<std::string> FirebaseEventNames()
    {
        std::vector<std::string> names;
        for (auto& line : FirebaseLines()) names.push_back(line["event"]);
        return names;
    }

    std::vector<std::string> journal;
    std::shared_ptr<RecordingChannel> main;
    std::shared_ptr<RecordingChannel> limited;
};

}  // namespace services_tests
