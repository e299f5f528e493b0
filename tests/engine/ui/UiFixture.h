// A bare scene, pointer and clock for user-interface tests: no engine, frames stepped by hand in
// the order the engine runs them (input, UI events, per-frame hooks, late hooks).
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

namespace ui_test {

using namespace engine;
using namespace engine::ui;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Screen::SetSize(1080, 1920);
        Input::SetCurrent(&input);
        Time::SetCurrent(&time);
        Scene::SetActive(&scene);
        events = scene.CreateGameObject("EventSystem")->AddComponent<UIEventSystem>();
    }
    void TearDown() override
    {
        Scene::SetActive(nullptr);
        Time::SetCurrent(nullptr);
        Input::SetCurrent(nullptr);
        Screen::SetSize(540, 960);
    }

    GameObject* MakeCanvas(const char* name, int sortingOrder = 0)
    {
        auto* go = scene.CreateGameObject(name);
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    /// An element with a rectangle; point anchors at `anchor` unless `anchorMax` is given.
    RectTransform* MakeRect(const char* name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size)
    {
        auto* rt = scene.CreateGameObject(name, parent)->AddComponent<RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }
    /// A full-parent image (a shield or a panel).
    Image* MakeFullImage(const char* name, GameObject* parent)
    {
        auto* rt = scene.CreateGameObject(name, parent)->AddComponent<RectTransform>();
        rt->Stretch();
        return rt->gameObject()->AddComponent<Image>();
    }
    /// A button with its image: centred at `centre` (layout units from the parent's bottom-left).
    Button* MakeButton(const char* name, GameObject* parent, Vec2 centre, Vec2 size = {200, 100})
    {
        auto* rt = MakeRect(name, parent, {0, 0}, {0.5f, 0.5f}, centre, size);
        rt->gameObject()->AddComponent<Image>();
        return rt->gameObject()->AddComponent<Button>();
    }

    /// One frame as the engine runs it.
    void Frame()
    {
        time.unscaledDeltaTime = time.deltaTime = 1.0f / 60.0f;
        input.BeginFrame();
        UIEventSystem::ProcessCurrent();
        scene.RunPendingStarts();
        scene.RunUpdate();
        scene.RunLateUpdate();
        scene.FlushDestroyed();
    }
    void Press(Vec2 p) { input.QueuePointerDown(p); Frame(); }
    void MoveTo(Vec2 p) { input.QueuePointerMove(p); Frame(); }
    void Release(Vec2 p) { input.QueuePointerUp(p); Frame(); }
    void Tap(Vec2 p) { Press(p); Release(p); }

    Input input;
    Time time;
    Scene scene;
    UIEventSystem* events = nullptr;
};

/// Counts a button's clicks.
struct ClickCounter {
    explicit ClickCounter(Button* b) { b->onClick += [this] { ++clicks; }; }
    int clicks = 0;
};

}  // namespace ui_test
