// The headless engine with an event system and one full-screen canvas at the reference resolution
// (one layout unit is one pixel), the sound set loaded and the pulse counter reset: for tests of
// the framework's interface widgets through the pointer queue.
#pragma once

#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "framework/AudioSystem.h"
#include "harness/HeadlessEngine.h"

namespace framework_tests {

class WidgetTest : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        scene().CreateGameObject("EventSystem")->AddComponent<engine::ui::UIEventSystem>();
        canvas = scene().CreateGameObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        RunFrame();  // the first frame has no length: start the clock before timing anything
        AFramework::AudioSystem::instance.Init();
        engine::Haptics::ResetCounts();
    }
    void TearDown() override
    {
        engine::Audio::StopAll();
        HeadlessEngineTest::TearDown();
        engine::Screen::SetSize(540, 960);
    }

    /// An element centred at `centre` (layout units from the canvas's bottom-left).
    engine::ui::RectTransform* MakeRect(const char* name, engine::GameObject* parent, engine::Vec2 centre,
                                        engine::Vec2 size)
    {
        auto* rt = scene().CreateGameObject(name, parent)->AddComponent<engine::ui::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(centre);
        rt->SetSizeDelta(size);
        return rt;
    }
    /// A button with its picture, and a face (a child picture) that a press look moves.
    engine::ui::Button* MakeButton(const char* name, engine::Vec2 centre, engine::ui::RectTransform** face)
    {
        engine::ui::RectTransform* rt = MakeRect(name, canvas, centre, {300, 120});
        rt->gameObject()->AddComponent<engine::ui::Image>()->SetColor({0.2f, 0.8f, 0.3f, 1});
        auto* button = rt->gameObject()->AddComponent<engine::ui::Button>();
        *face = scene().CreateGameObject("Face", rt->gameObject())->AddComponent<engine::ui::RectTransform>();
        (*face)->SetAnchoredPosition({0, 11});
        (*face)->SetSizeDelta({300, 100});
        (*face)->gameObject()->AddComponent<engine::ui::Image>()->SetColor({1, 0.5f, 0.5f, 1});
        return button;
    }

    /// Effects of that sound made since the sound set was loaded and still sounding.
    static int Sounds(const std::string& name)
    {
        int n = 0;
        for (auto& r : AFramework::AudioSystem::instance.sfxs)
            if (r.Get() && r.Get()->name() == name) ++n;
        return n;
    }
    static int LightPulses() { return engine::Haptics::PulseCount(engine::HapticKind::Light); }

    engine::GameObject* canvas = nullptr;
};

}  // namespace framework_tests
