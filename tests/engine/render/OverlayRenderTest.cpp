// The overlay mode of the 3D renderer: a camera's meshes drawn over a picture that is already
// there (the interface), inside the camera's pixel rect only, with nothing of the board's look.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/mesh/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SceneRenderer.h"

using namespace engine;
using engine::render::OffscreenContext;
using engine::render::OffscreenTarget;
using engine::render::SceneRenderer;

namespace {

constexpr int W = 160, H = 240;

class OverlayRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { context = OffscreenContext::Create(&why).release(); }
    static void TearDownTestSuite()
    {
        delete context;
        context = nullptr;
    }
    void SetUp() override
    {
        if (!context) GTEST_SKIP() << "no EGL display or OpenGL ES 3.0 context can be made here (" << why << ")";
        ASSERT_TRUE(context->MakeCurrent());
        Screen::SetSize(W, H);
        target = std::make_unique<OffscreenTarget>();
        ASSERT_TRUE(target->Resize(W, H, 1));
        board = std::make_unique<SceneRenderer>();
        ASSERT_TRUE(board->Init());
        renderer = std::make_unique<SceneRenderer>();
        ASSERT_TRUE(renderer->Init());
        renderer->settings.overlay = true;
        renderer->settings.floor = false;
        renderer->settings.shadows = false;
        // The board's camera over its floor: the picture the overlay goes onto.
        GameObject* cam = scene.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 16, 0});
        cam->transform().SetEulerAngles({90, 0, 0});
        boardCamera = cam->AddComponent<Camera>();
        boardCamera->SetFarClipPlane(60);
    }
    void TearDown() override
    {
        renderer.reset();
        board.reset();
        target.reset();
        Screen::SetSize(540, 960);
    }
    std::vector<std::uint8_t> Read()
    {
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(target->ReadPixels(rgba));
        return rgba;
    }
    static const std::uint8_t* At(const std::vector<std::uint8_t>& rgba, int x, int y)
    {
        return &rgba[(static_cast<size_t>(H - 1 - y) * W + static_cast<size_t>(x)) * 4];
    }

    static inline OffscreenContext* context = nullptr;
    static inline std::string why;
    Scene scene;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<SceneRenderer> board;
    std::unique_ptr<SceneRenderer> renderer;
    Camera* boardCamera = nullptr;
};

TEST_F(OverlayRenderTest, DrawsTheCamerasMeshesInItsRectOverWhatIsThereAndNothingElse)
{
    // A stage far below the board, out of the board camera's reach.
    GameObject* eye = scene.CreateGameObject("Preview");
    eye->transform().SetPosition({0, -500, -12});
    auto* camera = eye->AddComponent<Camera>();
    camera->SetFieldOfView(40);
    // The right half of the picture, lower part.
    camera->SetPixelRect({80, 20, 80, 120});
    MeshPart part;
    part.shape = MeshShape::Box;
    part.size = {3, 3, 3};
    part.color = {0.9f, 0.15f, 0.1f};
    GameObject* box = scene.CreateGameObject("Box");
    box->transform().SetPosition({0, -500, 0});
    box->AddComponent<MeshRenderer>()->mesh = std::make_shared<const Mesh>(BuildPart(part));
    camera->gameObject()->SetActive(false);
    target->Bind();
    board->Render(scene, boardCamera, W, H);
    const auto before = Read();

    camera->gameObject()->SetActive(true);
    target->Bind();
    board->Render(scene, boardCamera, W, H);
    renderer->Render(scene, camera, W, H);
    const auto rgba = Read();

    // The box in the middle of the rect, red over the floor that was there.
    const std::uint8_t* mid = At(rgba, 120, 80);
    EXPECT_GT(mid[0], 150);
    EXPECT_LT(mid[2], 100);
    // The rest of the rect and the whole picture outside it keep the board's picture: no floor of
    // the overlay's own, no clear.
    for (auto [x, y] : {std::pair{84, 24}, {156, 136}, {20, 200}, {40, 60}, {120, 200}})
        for (int c = 0; c < 3; ++c) EXPECT_EQ(At(rgba, x, y)[c], At(before, x, y)[c]) << x << "," << y;
}

}  // namespace
