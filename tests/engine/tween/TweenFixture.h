// A tween manager of its own for each test, driven by hand-picked frame times.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

namespace tween_test {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { engine::tween::TweenManager::SetCurrent(&manager); }
    void TearDown() override { engine::tween::TweenManager::SetCurrent(nullptr); }
    /// Frames with the same game and real time.
    void Step(float dt, int frames = 1)
    {
        for (int i = 0; i < frames; ++i) manager.Update(dt, dt);
    }

    engine::tween::TweenManager manager;
};

/// A float a tween can drive, with the usual getter/setter pair.
struct Value {
    float v = 0;
    auto Get() { return [this] { return v; }; }
    auto Set() { return [this](float x) { v = x; }; }
};

}  // namespace tween_test
