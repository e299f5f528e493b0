#include <gtest/gtest.h>

#include "engine/audio/Haptics.h"
#include "engine/core/Log.h"

namespace {

using engine::HapticKind;
using engine::Haptics;

TEST(Haptics, PulsesAreCountedByKindAndLoggedWithoutADevice)
{
    ASSERT_FALSE(Haptics::HasDevice());
    Haptics::ResetCounts();
    engine::LogCapture log;
    Haptics::Pulse(HapticKind::Light);
    Haptics::Pulse(HapticKind::Light);
    Haptics::Pulse(HapticKind::Medium);
    EXPECT_EQ(Haptics::PulseCount(HapticKind::Light), 2);
    EXPECT_EQ(Haptics::PulseCount(HapticKind::Medium), 1);
    EXPECT_EQ(Haptics::PulseCount(), 3);
    EXPECT_TRUE(log.Contains("medium pulse (no device)"));
    Haptics::ResetCounts();
    EXPECT_EQ(Haptics::PulseCount(), 0);
}

}  // namespace
