// A headless engine on the simulated clock with its own temporary data folder: the ground every
// engine-level test stands on. Game tests build the real scenes on top of it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/Engine.h"
#include "engine/runtime/PointerScript.h"
#include "harness/TempDir.h"

namespace testing_support {

class HeadlessEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::EngineOptions o;
        o.simulatedClock = true;
        o.frameTime = 1.0 / 60.0;
        o.seed = 1;
        o.dataDir = dataDir.path();
        engine = std::make_unique<engine::Engine>(o);
        pointer = std::make_unique<engine::PointerScript>(*engine);
    }
    void TearDown() override
    {
        pointer.reset();
        engine.reset();
    }
    engine::Scene& scene() { return engine->scene(); }
    void RunFrame() { engine->RunFrame(); }
    void RunFrames(int n) { engine->RunFrames(n); }
    void RunFor(double seconds) { engine->RunFor(seconds); }

    TempDir dataDir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::PointerScript> pointer;
};

}  // namespace testing_support
