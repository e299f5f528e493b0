// A live scene and frame times for the framework's tests: frames are stepped by hand, so a test
// says exactly which frame something happens in.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace framework_tests {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Time::SetCurrent(&time);
        engine::Scene::SetActive(scene.get());
        time.BeginFrame(_realNow);  // frame 1, as the first frame of a run
    }
    void TearDown() override
    {
        scene.reset();  // destruction hooks still see the time
        engine::Time::SetCurrent(nullptr);
    }

    /// One frame of realSeconds (game time follows time.timeScale): starts, updates, destruction.
    void Frame(double realSeconds = 1.0 / 60.0)
    {
        _realNow += realSeconds;
        time.BeginFrame(_realNow);
        scene->RunPendingStarts();
        scene->RunUpdate();
        scene->RunLateUpdate();
        scene->FlushDestroyed();
    }
    void Frames(int n, double realSeconds = 1.0 / 60.0)
    {
        for (int i = 0; i < n; ++i) Frame(realSeconds);
    }

    engine::Time time;
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();

private:
    double _realNow = 0;
};

}  // namespace framework_tests
