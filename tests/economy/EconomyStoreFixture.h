// A real preference store in a temporary folder, a frozen device clock and recorded analytics
// events, for the economy's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AnalyticsBridge.h"
#include "engine/device/DeviceClock.h"
#include "engine/storage/PreferenceStore.h"
#include "harness/TempDir.h"

class EconomyStoreFixture : public ::testing::Test {
protected:
    using TimePoint = engine::DeviceClock::TimePoint;

    void SetUp() override
    {
        engine::PreferenceStore::Open(_dir.File("prefs.db"));
        AnalyticsBridge::trackEvent = [this](const std::string& name) { events.push_back(name); };
    }
    void TearDown() override
    {
        AnalyticsBridge::trackEvent = nullptr;
        engine::DeviceClock::ClearOverride();
        engine::PreferenceStore::Close();
    }
    static engine::PreferenceStore& Store() { return engine::PreferenceStore::Current(); }
    void Reopen()
    {
        engine::PreferenceStore::Close();
        engine::PreferenceStore::Open(_dir.File("prefs.db"));
    }
    /// Freezes the device clock at a UTC date and time.
    static void SetClock(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, std::chrono::seconds localOffset = {})
    {
        engine::DeviceClock::SetOverride(engine::DeviceClock::FromParts(y, mo, d, h, mi, s), localOffset);
    }

    std::vector<std::string> events;

private:
    testing_support::TempDir _dir;
};
