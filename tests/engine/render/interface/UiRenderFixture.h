// Draws a bare scene's canvases offscreen and reads the pixels back: one EGL context and one
// interface pass for the whole suite, a small single-sampled target so every pixel is exact.
#pragma once

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/PngFile.h"
#include "engine/render/interface/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ui_render_test {

using namespace engine;
using namespace engine::ui;
using engine::render::UiRenderer;

struct Rgba {
    float r, g, b, a;
    float DistanceTo(Color c) const { return std::max({std::fabs(r - c.r), std::fabs(g - c.g), std::fabs(b - c.b)}); }
};

class UiRenderTest : public ::testing::Test {
protected:
    // A 360×640 window: the 1080×1920 layout at a third of its size.
    static constexpr int W = 360, H = 640;

    static void SetUpTestSuite()
    {
        std::string error;
        context() = engine::render::OffscreenContext::Create(&error);
        if (!context()) {
            skipReason() = "no EGL display or OpenGL ES 3.0 context can be made here: " + error;
            return;
        }
        renderer() = std::make_unique<UiRenderer>();
        if (!renderer()->Init()) skipReason() = "the interface pass did not initialise";
    }
    static void TearDownTestSuite()
    {
        if (renderer()) renderer()->Shutdown();
        renderer().reset();
        context().reset();
    }

    void SetUp() override
    {
        if (!skipReason().empty()) GTEST_SKIP() << skipReason();
        context()->MakeCurrent();
        Screen::SetSize(W, H);
        Scene::SetActive(&scene);
        ASSERT_TRUE(target.Resize(W, H, 1));
    }
    void TearDown() override
    {
        Scene::SetActive(nullptr);
        Screen::SetSize(540, 960);
    }

    GameObject* MakeCanvas(const char* name, int sortingOrder = 0)
    {
        auto* go = scene.CreateGameObject(name);
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    /// An element centred at `centre` (layout units from the parent's bottom-left) of a size.
    RectTransform* MakeRect(const char* name, GameObject* parent, Vec2 centre, Vec2 size)
    {
        auto* rt = scene.CreateGameObject(name, parent)->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(centre);
        rt->SetSizeDelta(size);
        return rt;
    }
    Image* MakeImage(const char* name, GameObject* parent, Vec2 centre, Vec2 size, const std::string& sprite, Color color)
    {
        auto* image = MakeRect(name, parent, centre, size)->gameObject()->AddComponent<Image>();
        image->sprite = sprite;
        image->SetColor(color);
        return image;
    }

    /// Clears to transparent black, draws the scene's interface and reads the picture back.
    void Render()
    {
        target.Bind();
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer()->Draw(scene, W, H);
        ASSERT_TRUE(target.ReadPixels(pixels));
    }
    /// The pixel at (x, y) from the bottom-left, straight from the framebuffer (premultiplied).
    Rgba At(int x, int y) const
    {
        size_t i = (static_cast<size_t>(H - 1 - y) * W + static_cast<size_t>(x)) * 4;
        return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
    }
    /// Pixels in a screen rectangle whose colour is within `tolerance` of `c`.
    int CountNear(Color c, float tolerance, int x0 = 0, int y0 = 0, int x1 = W, int y1 = H) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += At(x, y).a > 0.5f && At(x, y).DistanceTo(c) <= tolerance;
        return n;
    }
    /// Pixels with anything drawn on them.
    int CountDrawn(int x0 = 0, int y0 = 0, int x1 = W, int y1 = H) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += At(x, y).a > 0.02f;
        return n;
    }
    /// For looking at a failure: DUO_UI_TEST_PNG=dir writes the picture.
    void Save(const std::string& name) const
    {
        if (const char* dir = std::getenv("DUO_UI_TEST_PNG")) engine::render::WritePng(std::string(dir) + "/" + name + ".png", W, H, pixels);
    }

    static std::unique_ptr<engine::render::OffscreenContext>& context()
    {
        static std::unique_ptr<engine::render::OffscreenContext> c;
        return c;
    }
    static std::unique_ptr<UiRenderer>& renderer()
    {
        static std::unique_ptr<UiRenderer> r;
        return r;
    }
    static std::string& skipReason()
    {
        static std::string s;
        return s;
    }

    Scene scene;
    engine::render::OffscreenTarget target;
    std::vector<std::uint8_t> pixels;
};

}  // namespace ui_render_test
