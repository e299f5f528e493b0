// The store stand-in as the purchase tests want it: answering at once, with the outcome a test asks.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "sdk/store/Store.h"

namespace screens_tests {

/// Writes the store's section of the data folder's settings, without its answering delay.
inline void WriteStoreSettings(nlohmann::json store)
{
    store["delaySeconds"] = 0;
    ASSERT_TRUE(engine::Files::Write(engine::DataFolder::File("services.json"), nlohmann::json{{"store", store}}.dump()));
}

/// Lets the store's answers reach the frame loop; `runFrames(n)` plays the fixture's game n frames.
template <class RunFrames>
void SettleStore(RunFrames&& runFrames)
{
    for (int i = 0; i < 5; ++i) {
        sdk::store::Store::Flush();
        runFrames(2);
    }
}

}  // namespace screens_tests
