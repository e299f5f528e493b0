// A fresh data folder and fresh stand-ins for each test; every service thread is drained before the
// folder goes, so no late write lands in the next test's folder.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/device/Network.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "harness/TempDir.h"
#include "sdk/appsflyer/AppsFlyer.h"
#include "sdk/common/Http.h"
#include "sdk/common/JsonLines.h"
#include "sdk/facebook/FacebookSdk.h"
#include "sdk/firebase/FirebaseAnalyticsService.h"
#include "sdk/firebase/AuthService.h"
#include "sdk/firebase/FirebaseApp.h"
#include "sdk/firebase/MessagingService.h"
#include "sdk/firebase/RemoteConfigService.h"
#include "sdk/consent/ConsentSdk.h"
#include "sdk/mediation/MediationSdk.h"

namespace sdk_tests {

inline void DrainStandIns()
{
    sdk::firebase::App::HoldChecks(false);
    sdk::firebase::App::WaitIdle();
    sdk::firebase::Analytics::Flush();
    sdk::firebase::RemoteConfig::WaitIdle();
    sdk::appsflyer::AppsFlyer::Flush();
    sdk::facebook::FB::Flush();
    sdk::firebase::Auth::WaitIdle();
    sdk::firebase::Messaging::WaitIdle();
    sdk::Http::WaitIdle();
}

inline void ResetStandIns()
{
    DrainStandIns();
    sdk::firebase::App::Configure(std::nullopt);
    sdk::firebase::App::ResetCheckCount();
    sdk::firebase::Analytics::Reset();
    sdk::firebase::RemoteConfig::Reset();
    sdk::firebase::Messaging::Reset();
    sdk::appsflyer::AppsFlyer::Reset();
    sdk::facebook::FB::Reset();
    sdk::mediation::MediationSdk::Reset();
    sdk::consent::ConsentInformation::Reset();
    engine::Network::SetOverride(true);
}

class SdkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::DataFolder::Set(dir.path());
        ResetStandIns();
    }
    void TearDown() override
    {
        ResetStandIns();
        engine::Network::SetOverride(std::nullopt);
    }

    void WriteSettings(const nlohmann::json& settings)
    {
        ASSERT_TRUE(engine::Files::Write(engine::DataFolder::File("services.json"), settings.dump()));
    }
    static std::vector<nlohmann::json> Lines(const std::string& path) { return sdk::JsonLines::ReadAll(path); }

    testing_support::TempDir dir;
};

}  // namespace sdk_tests
