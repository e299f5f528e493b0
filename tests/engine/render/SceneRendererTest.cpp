// The 3D renderer, offscreen: what it draws must land where the camera's conversions say, faces
// must wind the right way, outlines must ring exactly the outlined copies, and copies of one mesh
// must share their draws.
#include "engine/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/mesh/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/PngFile.h"

using namespace engine;
using engine::render::OffscreenContext;
using engine::render::OffscreenTarget;
using engine::render::SceneRenderer;

namespace {

constexpr int W = 180, H = 320;

struct Rgb {
    int r, g, b;
};

/// How two pictures differ: pixels off by a visible step, pixels that show something else, and
/// the mean difference of a channel.
struct PictureDiff {
    int off = 0, far = 0;
    double mean = 0;
};

PictureDiff Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    PictureDiff d;
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) {
            int v = std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c]));
            sum += v;
            d.off += v > 12;
            d.far += v > 48;
        }
    d.mean = sum / (W * H * 3);
    return d;
}


/// A cube of side 2 centred on the origin, each face its own colour, wound counter-clockwise from
/// outside by hand (not through the mesh builder, whose winding it checks).
MeshPtr TwoToneCube(Color top, Color sides)
{
    auto m = std::make_shared<Mesh>();
    m->name = "cube";
    struct Face {
        Vec3 n, u, v;
    };
    // u × v = n, so corners c - u - v, c + u - v, c + u + v, c - u + v run counter-clockwise seen
    // from outside.
    const Face faces[] = {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    for (const Face& f : faces) {
        EXPECT_NEAR(Vec3::Dot(Vec3::Cross(f.u, f.v), f.n), 1.0f, 1e-6f);
        auto base = static_cast<std::uint32_t>(m->positions.size());
        const float s[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto& c : s) {
            m->positions.push_back(f.n + f.u * c[0] + f.v * c[1]);
            m->normals.push_back(f.n);
            m->colors.push_back(f.n.y > 0.5f ? top : sides);
        }
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

MeshPtr Box(Color c, float size = 2)
{
    MeshPart p;
    p.shape = MeshShape::Box;
    p.size = {size, size, size};
    p.color = c;
    return std::make_shared<const Mesh>(BuildPart(p));
}

class SceneRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        context = OffscreenContext::Create(&why).release();
    }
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
        ASSERT_TRUE(target->Resize(W, H, 1));  // single-sampled: pixels are exact
        renderer = std::make_unique<SceneRenderer>();
        ASSERT_TRUE(renderer->Init());
        GameObject* cam = scene.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 16, 0});
        cam->transform().SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->SetFieldOfView(60);
    }
    void TearDown() override
    {
        // DUO_RENDER_TEST_PICTURES=dir keeps the last picture of each failed test there.
        const char* dir = std::getenv("DUO_RENDER_TEST_PICTURES");
        if (dir && HasFailure() && !pixels.empty()) {
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::replace(name.begin(), name.end(), '/', '_');
            render::WritePng(std::string(dir) + "/" + name + ".png", W, H, pixels);
        }
        renderer.reset();
        target.reset();
        Screen::SetSize(540, 960);
    }

    GameObject* Place(const char* name, const MeshPtr& mesh, Vec3 pos)
    {
        GameObject* g = scene.CreateGameObject(name);
        g->transform().SetPosition(pos);
        g->AddComponent<MeshRenderer>()->mesh = mesh;
        return g;
    }

    void Draw()
    {
        target->Bind();
        renderer->Render(scene, camera, W, H);
        ASSERT_TRUE(target->ReadPixels(pixels));
    }

    /// The pixel at a screen point (origin bottom-left, as the camera's conversions give it).
    Rgb At(float sx, float sy) const
    {
        int x = std::clamp(static_cast<int>(sx), 0, W - 1);
        int y = std::clamp(H - 1 - static_cast<int>(sy), 0, H - 1);
        const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb AtWorld(Vec3 world) const
    {
        Vec3 s = camera->WorldToScreenPoint(world);
        return At(s.x, s.y);
    }
    static bool IsFloor(Rgb c)
    {
        // Pale and nearly grey: the pastel floor, lit or in soft shade, never an object's colour.
        int lo = std::min({c.r, c.g, c.b}), hi = std::max({c.r, c.g, c.b});
        return lo > 140 && hi - lo < 70;
    }
    static bool Dominant(Rgb c, int channel, int margin = 50)
    {
        int v[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            if (i != channel && v[channel] < v[i] + margin) return false;
        return true;
    }
    static std::string Show(Rgb c) { return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")"; }

    static inline OffscreenContext* context = nullptr;
    static inline std::string why;
    Scene scene;
    Camera* camera = nullptr;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<SceneRenderer> renderer;
    std::vector<std::uint8_t> pixels;
};

TEST_F(SceneRendererTest, ObjectsShowWhereTheCameraProjectsThemAndTheFloorElsewhere)
{
    struct Case {
        const char* name;
        Vec3 pos;
        Color color;
        int channel;
    };
    // Off-centre in both axes, so a mirrored or upside-down picture misses every one.
    const Case cases[] = {{"red", {-4, 1, 5}, {0.9f, 0.1f, 0.1f}, 0},
                          {"green", {3.5f, 1, -4}, {0.1f, 0.85f, 0.15f}, 1},
                          {"blue", {1, 1, 6}, {0.1f, 0.2f, 0.95f}, 2}};
    for (const Case& c : cases) Place(c.name, Box(c.color), c.pos);
    Draw();
    for (const Case& c : cases) {
        Rgb px = AtWorld(c.pos + Vec3{0, 1, 0});  // the middle of the top face
        EXPECT_TRUE(Dominant(px, c.channel)) << c.name << " box at its projected centre shows " << Show(px);
        // Its mirror images are floor.
        EXPECT_TRUE(IsFloor(AtWorld({-c.pos.x, 0, c.pos.z}))) << c.name << " mirrored in x";
        EXPECT_TRUE(IsFloor(AtWorld({c.pos.x, 0, -c.pos.z}))) << c.name << " mirrored in z";
    }
    EXPECT_TRUE(IsFloor(AtWorld({0, 0, 0}))) << "the empty middle shows " << Show(AtWorld({0, 0, 0}));
    EXPECT_EQ(renderer->stats().instances, 3);
}

TEST_F(SceneRendererTest, FrontFacesAreTheOnesDrawn)
{
    // Looking down on the cube, its top face (green) must hide the rest; drawing back faces instead
    // would show the inside of the bottom face (red).
    Place("cube", TwoToneCube({0.1f, 0.8f, 0.2f}, {0.85f, 0.1f, 0.1f}), {1, 1, 1});
    Draw();
    Rgb top = AtWorld({1, 2, 1});
    EXPECT_TRUE(Dominant(top, 1)) << "top face shows " << Show(top);
}

TEST_F(SceneRendererTest, InactiveAndRemovedRenderersAreNotDrawn)
{
    GameObject* hidden = Place("hidden", Box({0.9f, 0.1f, 0.1f}), {-3, 1, 3});
    GameObject* off = Place("off", Box({0.9f, 0.1f, 0.1f}), {3, 1, -3});
    GameObject* gone = Place("gone", Box({0.9f, 0.1f, 0.1f}), {3, 1, 3});
    hidden->SetActive(false);
    off->GetComponent<MeshRenderer>()->SetEnabled(false);
    scene.DestroyImmediate(gone);
    Draw();
    EXPECT_TRUE(IsFloor(AtWorld({-3, 2, 3})));
    EXPECT_TRUE(IsFloor(AtWorld({3, 2, -3})));
    EXPECT_TRUE(IsFloor(AtWorld({3, 2, 3})));
    EXPECT_EQ(renderer->stats().instances, 0);

    hidden->SetActive(true);
    Draw();
    EXPECT_TRUE(Dominant(AtWorld({-3, 2, 3}), 0)) << "shown again once active";
}

TEST_F(SceneRendererTest, TurnedAndMirroredCopiesShowTheFacesTheyTurnToTheCamera)
{
    // Faces turned away are left out before the GPU sees them; a mirroring pose turns the winding
    // over, and its copy must still show its outside.
    const Color green{0.1f, 0.8f, 0.2f}, red{0.85f, 0.1f, 0.1f};
    MeshPtr cube = TwoToneCube(green, red);
    Place("plain", cube, {-4, 1, 0});
    Place("mirrored", cube, {0, 1, 0})->transform().SetLocalScale({-1, 1, 1});
    Place("upside down", cube, {4, 1, 0})->transform().SetEulerAngles({180, 0, 0});
    Draw();
    EXPECT_TRUE(Dominant(AtWorld({-4, 2, 0}), 1)) << "plain: " << Show(AtWorld({-4, 2, 0}));
    EXPECT_TRUE(Dominant(AtWorld({0, 2, 0}), 1)) << "mirrored: " << Show(AtWorld({0, 2, 0}));
    EXPECT_TRUE(Dominant(AtWorld({4, 2, 0}), 0)) << "upside down shows its bottom: " << Show(AtWorld({4, 2, 0}));
    // Seen from above and from the light, a cube turns at most three of its six faces each way.
    EXPECT_LE(renderer->stats().movingTriangles, 3 * (6 + 6));
}

// [SECTION] Crowds in motion

TEST_F(SceneRendererTest, InACrowdFastMoversDrawTheirLightestMeshAndOutlinedOnesTheirOwn)
{
    // Thirty copies on the move: ten fast (some 9 px a frame), twenty slowly (under 2 px), one
    // of the slow ones outlined.
    MeshPart ball;
    ball.shape = MeshShape::Sphere;
    ball.size = {0.8f, 0.8f, 0.8f};
    ball.segments = 10;
    ball.color = {0.9f, 0.3f, 0.2f};
    MeshPtr mesh = std::make_shared<const Mesh>(BuildPart(ball));
    ASSERT_LT(mesh->indices.size() / 3, 200u) << "small enough to be simplified on the frame loop";
    std::vector<GameObject*> copies;
    for (int i = 0; i < 30; ++i)
        copies.push_back(Place("ball", mesh, {-4 + static_cast<float>(i % 5) * 1.5f, 0.4f, -6 + static_cast<float>(i / 5) * 2.2f}));
    auto* o = copies[15]->AddComponent<Outline>();
    o->OutlineColor = {0.1f, 0.45f, 1.0f, 1};
    o->OutlineWidth = 4;
    o->SetEnabled(true);
    auto step = [&](int active) {
        for (int i = 0; i < active; ++i) {
            Transform& t = copies[static_cast<size_t>(i)]->transform();
            t.SetPosition(t.position() + Vec3{i < 10 ? 0.5f : 0.1f, 0, 0});
        }
        Draw();
    };
    for (int f = 0; f < 3; ++f) step(30);
    EXPECT_EQ(renderer->stats().fastInstances, 10);
    EXPECT_EQ(renderer->stats().crowdInstances, 29) << "all but the outlined one";
    EXPECT_TRUE(Dominant(AtWorld(copies[0]->transform().position() + Vec3{0, 0.4f, 0}), 0)) << "a fast one still shows";

    // Fewer than a crowd: every copy draws its own mesh.
    for (size_t i = 20; i < copies.size(); ++i) copies[i]->SetActive(false);
    step(20);
    EXPECT_EQ(renderer->stats().crowdInstances, 0);
    EXPECT_EQ(renderer->stats().fastInstances, 0);
}

TEST_F(SceneRendererTest, ACrowdInMotionLooksAsItDoesAtRest)
{
    // Thirty balls heaped two deep, shadowing each other: drawn in motion (lighter meshes, fewer
    // shadow taps) and, at the same poses, at rest in the still layer.
    renderer->settings.stillLayerSamples = 1;
    MeshPart ball;
    ball.shape = MeshShape::Sphere;
    ball.size = {1.4f, 1.4f, 1.4f};
    ball.segments = 10;
    ball.color = {0.9f, 0.6f, 0.2f};
    MeshPtr mesh = std::make_shared<const Mesh>(BuildPart(ball));
    std::vector<GameObject*> copies;
    for (int i = 0; i < 30; ++i) {
        const bool top = i >= 20;
        const int k = top ? i - 20 : i;
        copies.push_back(Place("ball", mesh, {-3.5f + static_cast<float>(k % 5) * 1.5f + (top ? 0.75f : 0), top ? 1.9f : 0.7f,
                                              -5 + static_cast<float>(k / 5) * 2.2f + (top ? 1.1f : 0)}));
    }
    float dx = 0.04f;
    for (int f = 0; f < 4; ++f) {
        dx = -dx;
        for (GameObject* g : copies) g->transform().SetPosition(g->transform().position() + Vec3{dx, 0, 0});
        Draw();
    }
    ASSERT_EQ(renderer->stats().crowdInstances, 30);
    std::vector<std::uint8_t> moving = pixels;
    for (int i = 0; i < 45; ++i) Draw();
    ASSERT_EQ(renderer->stats().stillInstances, 30);
    // The still layer lays shadows from its depth, a texel off at an edge: what differs, by little.
    const PictureDiff diff = Compare(pixels, moving);
    EXPECT_LT(diff.mean, 0.5);
    EXPECT_LT(diff.off, W * H * 3 / 100) << "colour values that differ by a visible step";
    EXPECT_EQ(diff.far, 0) << "pixels that show something else";
}

TEST_F(SceneRendererTest, LargeMeshesGetTheirLighterVersionsOverLaterFrames)
{
    // A dense mesh is simplified away from the frame loop: the crowd first draws the mesh
    // itself, then, once its lighter versions are back, fewer triangles.
    MeshPart ball;
    ball.shape = MeshShape::Sphere;
    ball.size = {1.2f, 1.2f, 1.2f};
    ball.segments = 48;
    ball.color = {0.2f, 0.5f, 0.9f};
    MeshPtr mesh = std::make_shared<const Mesh>(BuildPart(ball));
    ASSERT_GT(mesh->indices.size() / 3, 1000u);
    std::vector<GameObject*> copies;
    for (int i = 0; i < 30; ++i)
        copies.push_back(Place("ball", mesh, {-5 + static_cast<float>(i % 6) * 2, 0.6f, -5 + static_cast<float>(i / 6) * 2}));
    float dx = 0.05f;
    auto step = [&] {
        dx = -dx;  // to and fro, never at rest
        for (GameObject* g : copies) g->transform().SetPosition(g->transform().position() + Vec3{dx, 0, 0});
        Draw();
    };
    step();
    const int whole = renderer->stats().movingTriangles;
    bool lighter = false;
    for (int i = 0; i < 400 && !lighter; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        step();
        lighter = renderer->stats().movingTriangles < whole * 3 / 4;
    }
    EXPECT_TRUE(lighter) << "still " << renderer->stats().movingTriangles << " triangles of " << whole;
    EXPECT_TRUE(Dominant(AtWorld(copies[0]->transform().position() + Vec3{0, 0.6f, 0}), 2));

    // A renderer that goes while meshes are still being simplified waits for none of them.
    auto other = std::make_unique<SceneRenderer>();
    ASSERT_TRUE(other->Init());
    MeshPart egg = ball;
    egg.shape = MeshShape::Egg;
    Place("egg", std::make_shared<const Mesh>(BuildPart(egg)), {0, 1, 0});
    target->Bind();
    other->Render(scene, camera, W, H);
    other.reset();
}

// [SECTION] The still layer

TEST_F(SceneRendererTest, ACopyAtRestJoinsTheStillLayerAndShowsWhereverItMovesNext)
{
    GameObject* red = Place("red", Box({0.9f, 0.1f, 0.1f}), {-3, 1, 4});
    Place("green", Box({0.1f, 0.85f, 0.15f}), {3, 1, -4});
    for (int i = 0; i < 40; ++i) Draw();
    EXPECT_EQ(renderer->stats().stillInstances, 2) << "both at rest for long enough";
    EXPECT_EQ(renderer->stats().layerBuilds, 0) << "and nothing to draw again";
    EXPECT_TRUE(Dominant(AtWorld({-3, 2, 4}), 0));

    red->transform().SetPosition({3, 1, 4});
    Draw();
    EXPECT_EQ(renderer->stats().layerBuilds, 1);
    EXPECT_TRUE(IsFloor(AtWorld({-3, 0, 4}))) << "the old place shows " << Show(AtWorld({-3, 0, 4}));
    EXPECT_TRUE(Dominant(AtWorld({3, 2, 4}), 0)) << "the new place shows " << Show(AtWorld({3, 2, 4}));
    EXPECT_TRUE(Dominant(AtWorld({3, 2, -4}), 1)) << "the copy that stayed is still drawn";

    red->SetActive(false);
    Draw();
    EXPECT_TRUE(IsFloor(AtWorld({3, 0, 4}))) << "a copy switched off leaves the layer too";
}

TEST_F(SceneRendererTest, TheStillLayerLooksLikeDrawingEverythingEveryFrame)
{
    renderer->settings.stillLayerSamples = 1;  // as the target, so edges match pixel for pixel
    Place("red", Box({0.9f, 0.1f, 0.1f}), {-3, 1, 4});
    Place("blue", Box({0.1f, 0.2f, 0.95f}), {-1.5f, 2.5f, 3});  // on the red one's edge, shadowing it
    Place("green", Box({0.1f, 0.85f, 0.15f}, 1.2f), {2, 0.6f, -2});
    renderer->settings.cacheStill = false;
    Draw();
    std::vector<std::uint8_t> direct = pixels;
    renderer->settings.cacheStill = true;
    for (int i = 0; i < 40; ++i) Draw();
    ASSERT_EQ(renderer->stats().stillInstances, 3);
    // Shadows on the layer are found from its depth, which may move a shadow's edge by a texel.
    const PictureDiff diff = Compare(pixels, direct);
    EXPECT_LT(diff.mean, 0.5);
    EXPECT_LT(diff.off, W * H / 200) << "pixels that differ by a visible step";
    EXPECT_EQ(diff.far, 0) << "pixels that show something else";
}

TEST_F(SceneRendererTest, ACopyCreepingInTheStillLayerStaysThereUntilItRestsOrFallsBehind)
{
    // The pile settling round a gap: its copies creep by fractions of a pixel a frame. They stay
    // in the layer, shown where they were, and are drawn again where they lie once they rest;
    // one that creeps too far or jumps leaves it.
    renderer->settings.stillLayerSamples = 1;  // as the target, so the pictures compare pixel for pixel
    GameObject* red = Place("red", Box({0.9f, 0.1f, 0.1f}), {-3, 1, 4});
    Place("green", Box({0.1f, 0.85f, 0.15f}), {3, 1, -4});
    for (int i = 0; i < 40; ++i) Draw();
    ASSERT_EQ(renderer->stats().stillInstances, 2);
    // World units along x for 0.3 pixels on screen.
    const float pxPerUnit = camera->WorldToScreenPoint({-2, 1, 4}).x - camera->WorldToScreenPoint({-3, 1, 4}).x;
    ASSERT_GT(pxPerUnit, 1.0f);
    const float step = 0.3f / pxPerUnit;

    Vec3 at{-3, 1, 4};
    for (int i = 0; i < 4; ++i) {  // 1.2 px in all
        at.x += step;
        red->transform().SetPosition(at);
        Draw();
        EXPECT_EQ(renderer->stats().stillInstances, 2) << "creeping, frame " << i;
        EXPECT_EQ(renderer->stats().layerBuilds, 0) << "nothing drawn again while it creeps, frame " << i;
    }
    int crept = 0;
    for (int i = 0; i < 40; ++i) {
        Draw();
        crept += renderer->stats().layerCrept;
    }
    EXPECT_EQ(crept, 1) << "drawn again once, where it came to rest";
    EXPECT_EQ(renderer->stats().stillInstances, 2);
    std::vector<std::uint8_t> layered = pixels;
    renderer->settings.cacheStill = false;
    Draw();
    int far = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) far += std::abs(static_cast<int>(pixels[i + c]) - static_cast<int>(layered[i + c])) > 48;
    EXPECT_EQ(far, 0) << "the layer shows it where it lies";
    renderer->settings.cacheStill = true;
    for (int i = 0; i < 40; ++i) Draw();
    ASSERT_EQ(renderer->stats().stillInstances, 2);

    bool left = false;
    for (int i = 0; i < 10 && !left; ++i) {  // 3 px: further than the layer lets it fall behind
        at.x += step;
        red->transform().SetPosition(at);
        Draw();
        left = renderer->stats().stillInstances == 1;
    }
    EXPECT_TRUE(left) << "a copy that creeps on leaves the layer";
    for (int i = 0; i < 40; ++i) Draw();
    ASSERT_EQ(renderer->stats().stillInstances, 2);
    at.x += 2 * step;  // 0.6 px in one frame: moving, not creeping
    red->transform().SetPosition(at);
    Draw();
    EXPECT_EQ(renderer->stats().stillInstances, 1) << "a copy that moves leaves the layer at once";
}

TEST_F(SceneRendererTest, ACopyThatDoesNotMoveAtAllJoinsSoonerUnlessItIsLookedAt)
{
    // A body the physics put to sleep keeps the very same pose: it joins after ASLEEP frames, and
    // so does one that all but rests (a few thousandths of a pixel a frame). One outlined (held
    // under a resting finger) or jittering within the tolerance waits the full time.
    Place("asleep", Box({0.9f, 0.1f, 0.1f}), {-3, 1, 4});
    GameObject* held = Place("held", Box({0.1f, 0.85f, 0.15f}), {3, 1, -4});
    GameObject* creeping = Place("creeping", Box({0.1f, 0.2f, 0.95f}), {3, 1, 4});
    GameObject* jittering = Place("jittering", Box({0.2f, 0.2f, 0.6f}), {-3, 1, -4});
    auto* o = held->AddComponent<Outline>();
    o->OutlineColor = {1, 1, 1};
    o->OutlineWidth = 4;
    o->SetEnabled(true);
    auto stillOf = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            const float to = static_cast<float>(i % 2);
            creeping->transform().SetPosition({3 + 0.0002f * to, 1, 4});       // far under a pixel
            jittering->transform().SetPosition({-3 + 0.015f * to, 1, -4});  // about a quarter of one
            Draw();
        }
        return renderer->stats().stillInstances;
    };
    EXPECT_EQ(stillOf(12), 2) << "only the one that does not move at all and the one that all but rests";
    EXPECT_EQ(stillOf(25), 4) << "the others once they kept their pose long enough";
}

TEST_F(SceneRendererTest, ACopyThatJoinsIsDrawnOntoTheLayerOnceAndLaterAsAWholeRedrawWouldDrawIt)
{
    // The multisampled layer (as the game has it): a copy coming to rest is drawn onto it with its
    // shadows, nothing round it drawn again; the shadow it casts on its neighbour is drawn properly
    // in later frames. A copy drawn twice would darken its shadows twice, one left out would leave
    // floor where it lies: either shows against the layer drawn again whole.
    ASSERT_GT(renderer->settings.stillLayerSamples, 1);
    Place("red", Box({0.9f, 0.1f, 0.1f}), {-3, 1, 4});
    Place("green", Box({0.1f, 0.85f, 0.15f}, 1.2f), {2, 0.6f, -2});
    for (int i = 0; i < 40; ++i) Draw();
    ASSERT_EQ(renderer->stats().stillInstances, 2);

    GameObject* blue = Place("blue", Box({0.1f, 0.2f, 0.95f}), {-1.5f, 2.5f, 3});  // on the red one's edge, shadowing it
    Place("yellow", Box({0.95f, 0.85f, 0.1f}), {2.5f, 1, 4});                       // on the floor, its contact shadow round it
    int added = 0, builds = 0;
    for (int i = 0; i < 40 && renderer->stats().stillInstances < 4; ++i) {
        Draw();
        added += renderer->stats().layerAdded;
        builds += renderer->stats().layerBuilds;
    }
    ASSERT_EQ(renderer->stats().stillInstances, 4);
    EXPECT_EQ(added, 2) << "drawn onto the layer as they joined";
    EXPECT_EQ(builds, 0) << "nothing drawn again round it";
    const std::vector<std::uint8_t> joined = pixels;

    auto wholeRedraw = [&](int still) {
        renderer->InvalidateStillLayer();
        Draw();
        EXPECT_EQ(renderer->stats().stillInstances, still);
        EXPECT_EQ(renderer->stats().layerAdded, 0);
        std::vector<std::uint8_t> whole = pixels;
        Draw();  // the layer as the next frames show it
        return whole;
    };
    // Its shadow on the red one is only laid over it for now, as it was while it moved; on the
    // floor, shadows and contact shadows are as a whole redraw draws them.
    const std::vector<std::uint8_t> whole = wholeRedraw(4);
    PictureDiff d = Compare(joined, whole);
    int floorOff = 0;
    for (size_t i = 0; i < whole.size(); i += 4) {
        if (!IsFloor({whole[i], whole[i + 1], whole[i + 2]})) continue;
        int most = 0;
        for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(static_cast<int>(joined[i + c]) - static_cast<int>(whole[i + c])));
        floorOff += most > 3;
    }
    EXPECT_LT(floorOff, W * H / 2000) << "floor pixels off, shadows laid twice where they overlap";
    EXPECT_EQ(d.far, 0) << "pixels that show something else";
    EXPECT_LT(d.off, W * H / 100) << "pixels that differ by a visible step";
    EXPECT_LT(d.mean, 1.0);

    // Again, and this time the frames after the join draw its shadow properly.
    blue->SetActive(false);
    for (int i = 0; i < 40; ++i) Draw();
    blue->SetActive(true);
    for (int i = 0; i < 40 && renderer->stats().stillInstances < 4; ++i) Draw();
    ASSERT_EQ(renderer->stats().layerAdded, 1);
    builds = 0;
    for (int i = 0; i < 30; ++i) {
        Draw();
        builds += renderer->stats().layerBuilds;
        EXPECT_EQ(renderer->stats().stillInstances, 4);
    }
    EXPECT_GT(builds, 0) << "the shadow drawn properly";
    const std::vector<std::uint8_t> refined = pixels;
    d = Compare(refined, wholeRedraw(4));
    EXPECT_EQ(d.far, 0);
    EXPECT_LT(d.off, W * H / 2000);
    EXPECT_LT(d.mean, 0.1);

    // A copy that joined so and leaves takes its shadows along.
    for (int i = 0; i < 40; ++i) Draw();
    blue->SetActive(false);
    Draw();
    EXPECT_EQ(renderer->stats().stillInstances, 3);
    EXPECT_TRUE(Dominant(AtWorld({-3, 2, 4}), 0)) << "the red one shows where the blue one lay";
    const std::vector<std::uint8_t> left = pixels;
    d = Compare(left, wholeRedraw(3));
    EXPECT_EQ(d.far, 0);
    EXPECT_LT(d.off, W * H / 2000);
}

TEST_F(SceneRendererTest, AMovingCopyShadowsTheCopiesAtRestBelowIt)
{
    Place("base", Box({0.95f, 0.95f, 0.95f}, 4), {1.5f, 0, 1.5f});  // its top at y = 2
    GameObject* held = Place("held", Box({0.9f, 0.1f, 0.1f}, 1), {0, 5, 0});
    held->SetActive(false);
    for (int i = 0; i < 40; ++i) Draw();
    ASSERT_EQ(renderer->stats().stillInstances, 1);
    // Where the held copy's shadow falls on the base's top, along the light.
    Vec3 toLight = renderer->settings.toLight.Normalized();
    Vec3 spot = Vec3{0, 5, 0} - toLight * (3.0f / toLight.y);
    Rgb lit = AtWorld(spot);

    held->SetActive(true);
    for (int i = 0; i < 3; ++i) {
        held->transform().SetPosition({0.001f * static_cast<float>(i % 2), 5, 0});  // keeps moving
        Draw();
    }
    EXPECT_EQ(renderer->stats().stillInstances, 1) << "the base stays in the layer";
    Rgb shaded = AtWorld(spot);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, lit.r + lit.g + lit.b - 60)
        << "lit " << Show(lit) << ", under the held copy " << Show(shaded);
    EXPECT_TRUE(Dominant(AtWorld({0, 5.5f, 0}), 0)) << "the held copy itself is drawn";
}

TEST_F(SceneRendererTest, ARaisedCopysContactShadowDarkensWhatLiesUnderItMoreWidelyTheHigherItIs)
{
    // A wide white slab at rest (the pile's top) and a small red box held over it: on the slab
    // around the box's foot, away from its cast shadow (which the light throws to +x, +z), the
    // slab darkens under a held box, and the higher the box floats the wider the darkening.
    Place("slab", Box({0.95f, 0.95f, 0.95f}, 6), {0, -2, 0});  // its top at y = 1
    GameObject* held = Place("held", Box({0.9f, 0.1f, 0.1f}, 1), {0, 3, 0});
    held->SetActive(false);
    for (int i = 0; i < 40; ++i) Draw();
    ASSERT_EQ(renderer->stats().stillInstances, 1);
    // Points on the slab's top to the held box's left: near its foot and further out.
    const Vec3 nearFoot{-0.85f, 1, 0}, further{-1.1f, 1, 0};
    auto brightness = [&](Vec3 p) {
        Rgb c = AtWorld(p);
        return c.r + c.g + c.b;
    };
    const int bareNear = brightness(nearFoot), bareFar = brightness(further);

    auto holdAt = [&](float y) {
        held->SetActive(true);
        for (int i = 0; i < 3; ++i) {
            held->transform().SetPosition({0.001f * static_cast<float>(i % 2), y, 0});  // keeps moving
            Draw();
        }
        EXPECT_EQ(renderer->stats().stillInstances, 1) << "the slab stays in the layer";
    };
    holdAt(3.2f);  // 1.7 above the slab's top
    const int lowNear = brightness(nearFoot), lowFar = brightness(further);
    holdAt(5.0f);  // 3.5 above it
    const int highNear = brightness(nearFoot), highFar = brightness(further);

    EXPECT_LT(lowNear, bareNear - 30) << "held low, the slab by its foot darkens";
    EXPECT_LT(highNear, bareNear - 30) << "held high too";
    EXPECT_LT(highFar, lowFar - 15) << "the higher it floats, the further the shadow spreads";
    EXPECT_LT(highFar, bareFar - 20);
    EXPECT_TRUE(Dominant(AtWorld({0, 5.5f, 0}), 0)) << "the held copy itself is drawn";
}

// [SECTION] Outlines

struct OutlineCase {
    const char* name;
    Color color;
    float width;
    int channel;  ///< the colour's strongest channel
};

class OutlineTest : public SceneRendererTest, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(OutlineTest, RingsTheOutlinedCopyOnlyInItsColourAndWidth)
{
    const OutlineCase& c = GetParam();
    // Two yellow boxes: the left one outlined, the right one with its outline switched off.
    Color yellow{0.95f, 0.8f, 0.1f};
    GameObject* held = Place("held", Box(yellow, 1.6f), {-3, 0.8f, 0});
    GameObject* rest = Place("rest", Box(yellow, 1.6f), {3, 0.8f, 0});
    auto* o = held->AddComponent<Outline>();
    o->OutlineColor = c.color;
    o->OutlineWidth = c.width;
    o->SetEnabled(true);
    auto* off = rest->AddComponent<Outline>();
    off->OutlineColor = c.color;
    off->OutlineWidth = c.width;  // off, however wide
    Draw();
    EXPECT_EQ(renderer->stats().outlines, 1);

    // The line is its colour's hue throughout, light in the core and deep at the rims. Yellow's
    // strongest channel is red: walk the silhouette on "not floor".
    const int margin = 30;
    auto edge = [&](Vec3 top) {
        Vec3 s = camera->WorldToScreenPoint(top);
        float x = s.x;
        while (x < W - 1 && !IsFloor(At(x, s.y)) && !Dominant(At(x, s.y), c.channel, margin)) x += 1;
        return std::pair<float, float>{x, s.y};
    };
    auto [hx, hy] = edge({-3, 1.6f, 0});  // the outline's first pixel
    for (float d = 0; d <= c.width - 2; d += 1) {
        Rgb px = At(hx + d, hy);
        EXPECT_TRUE(Dominant(px, c.channel, margin)) << c.name << ": " << d << " px outside the held box shows " << Show(px);
    }
    // Beyond the width it ends, and it is round the whole silhouette, not only on one side.
    EXPECT_TRUE(IsFloor(At(hx + c.width + 3, hy))) << c.name << ": past the width shows " << Show(At(hx + c.width + 3, hy));
    Vec3 top = camera->WorldToScreenPoint({-3, 1.6f, 0});
    float y = top.y;
    while (y < H - 1 && !IsFloor(At(top.x, y)) && !Dominant(At(top.x, y), c.channel, margin)) y += 1;
    EXPECT_TRUE(Dominant(At(top.x, y + 1), c.channel, margin)) << c.name << ": above the held box shows " << Show(At(top.x, y + 1));

    // (The floor in shade leans to blue as well, so a line pixel is also one that is no floor.)
    auto [rx, ry] = edge({3, 1.6f, 0});
    for (float d = 1; d <= c.width + 2; d += 1) {
        Rgb px = At(rx + d, ry);
        EXPECT_FALSE(Dominant(px, c.channel, margin) && !IsFloor(px)) << c.name << ": the box without an outline has one at " << d << " px";
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, OutlineTest,
                         ::testing::Values(OutlineCase{"blue8", {0.1f, 0.45f, 1.0f, 1}, 8, 2},
                                           OutlineCase{"red4", {1.0f, 0.1f, 0.15f, 1}, 4, 0},
                                           OutlineCase{"green3", {0.1f, 0.9f, 0.2f, 1}, 3, 1}),
                         [](const ::testing::TestParamInfo<OutlineCase>& i) { return std::string(i.param.name); });

struct ContrastCase {
    const char* name;
    Color object;
    Color line;
};

class OutlineContrastTest : public SceneRendererTest, public ::testing::WithParamInterface<ContrastCase> {};

TEST_P(OutlineContrastTest, TheLineStandsApartFromTheObjectAndFromTheFloor)
{
    // The same blue (or red) line on objects of every kind of colour, even its own: next to the
    // object some of the line must differ clearly from the object, and towards the floor some of it
    // from the floor.
    const ContrastCase& c = GetParam();
    GameObject* box = Place("box", Box(c.object, 1.6f), {0, 0.8f, 2});
    auto* o = box->AddComponent<Outline>();
    o->OutlineColor = c.line;
    o->OutlineWidth = 8;
    box->SetActive(false);
    Draw();
    const std::vector<std::uint8_t> empty = pixels;
    box->SetActive(true);
    Draw();
    const std::vector<std::uint8_t> bare = pixels;
    o->SetEnabled(true);
    Draw();
    ASSERT_EQ(renderer->stats().outlines, 1);

    // The silhouette's edge on a row through the box's top face, on its left, where no shadow
    // falls: where the picture without the line becomes the empty floor again (a white box looks
    // like floor to a colour test).
    const Vec3 s = camera->WorldToScreenPoint({0, 1.6f, 2});
    auto from = [&](const std::vector<std::uint8_t>& picture, int x) {
        int yy = H - 1 - static_cast<int>(s.y);
        const std::uint8_t* p = &picture[(static_cast<size_t>(yy) * W + static_cast<size_t>(x)) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    auto same = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 12; };
    int edgeX = static_cast<int>(s.x);
    while (edgeX > 0 && !same(from(bare, edgeX), from(empty, edgeX))) --edgeX;
    ASSERT_GT(edgeX, 20);
    ASSERT_LT(edgeX, static_cast<int>(s.x) - 5);
    const Rgb object = from(bare, edgeX + 3), floor = from(bare, edgeX - 14);
    auto apart = [](Rgb a, Rgb b) {
        double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
        return std::sqrt(dr * dr + dg * dg + db * db);
    };
    auto line = [&](int d) { return At(static_cast<float>(edgeX - d), s.y); };  // d px out from the edge
    double fromObject = 0, fromFloor = 0;
    for (int d = 0; d < 4; ++d) fromObject = std::max(fromObject, apart(line(d), object));
    for (int d = 4; d < 8; ++d) fromFloor = std::max(fromFloor, apart(line(d), floor));
    EXPECT_GT(fromObject, 90) << c.name << ": the line next to the object " << Show(object) << " is too like it";
    EXPECT_GT(fromFloor, 90) << c.name << ": the line's outer part is too like the floor " << Show(floor);
    // Still a line of its colour: its brightest pixel leans to the outline's strongest channel.
    Rgb core = line(0);
    for (int d = 0; d < 8; ++d) {
        Rgb px = line(d);
        if (px.r + px.g + px.b > core.r + core.g + core.b) core = px;
    }
    const int channel = c.line.b > c.line.r ? 2 : 0;
    EXPECT_TRUE(Dominant(core, channel, 30)) << c.name << ": the line's core shows " << Show(core);
    // DUO_RENDER_SHOTS=dir keeps the pictures, to look at.
    if (const char* dir = std::getenv("DUO_RENDER_SHOTS"))
        render::WritePng(std::string(dir) + "/render-outline-" + c.name + ".png", W, H, pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, OutlineContrastTest,
    ::testing::Values(ContrastCase{"BlueLineOnBlue", {0.1f, 0.45f, 1.0f}, {0.1f, 0.55f, 1.0f, 1}},
                      ContrastCase{"BlueLineOnWhite", {0.96f, 0.96f, 0.96f}, {0.1f, 0.55f, 1.0f, 1}},
                      ContrastCase{"BlueLineOnYellow", {0.98f, 0.85f, 0.15f}, {0.1f, 0.55f, 1.0f, 1}},
                      ContrastCase{"BlueLineOnDark", {0.12f, 0.12f, 0.16f}, {0.1f, 0.55f, 1.0f, 1}},
                      ContrastCase{"RedLineOnRed", {0.95f, 0.2f, 0.2f}, {1.0f, 0.25f, 0.25f, 1}},
                      ContrastCase{"RedLineOnDark", {0.12f, 0.12f, 0.16f}, {1.0f, 0.25f, 0.25f, 1}}),
    [](const ::testing::TestParamInfo<ContrastCase>& i) { return std::string(i.param.name); });

TEST_F(SceneRendererTest, AnOutlineOfNoWidthOrNoAlphaDrawsNothing)
{
    Color yellow{0.95f, 0.8f, 0.1f};
    struct Case {
        float width;
        float alpha;
    };
    int n = 0;
    for (Case c : {Case{0, 1}, Case{8, 0}}) {
        GameObject* g = Place("box", Box(yellow, 1.6f), {n == 0 ? -3.0f : 3.0f, 0.8f, 0});
        auto* o = g->AddComponent<Outline>();
        o->OutlineColor = {0.1f, 0.45f, 1.0f, c.alpha};
        o->OutlineWidth = c.width;
        o->SetEnabled(true);
        ++n;
    }
    Draw();
    EXPECT_EQ(renderer->stats().outlines, 0);
}

// [SECTION] Warm-up

TEST_F(SceneRendererTest, AWarmUpLeavesNothingOfItsOwnInTheFramesThatFollow)
{
    Place("red", Box({0.9f, 0.1f, 0.1f}), {-3, 1, 4});
    GameObject* blue = Place("blue", Box({0.1f, 0.2f, 0.95f}), {2, 1, -3});
    auto frames = [&](SceneRenderer& r, int n) {
        for (int i = 0; i < n; ++i) {
            if (i == n - 1) blue->transform().SetPosition({2, 1, -2});  // one leaves the still layer
            target->Bind();
            r.Render(scene, camera, W, H);
        }
        std::vector<std::uint8_t> out;
        EXPECT_TRUE(target->ReadPixels(out));
        return out;
    };
    std::vector<std::uint8_t> cold = frames(*renderer, 40);
    const render::FrameStats coldStats = renderer->stats();

    blue->transform().SetPosition({2, 1, -3});
    auto warm = std::make_unique<SceneRenderer>();
    ASSERT_TRUE(warm->Init());
    int uiCalls = 0;
    warm->uiPass = [&](int, int) { ++uiCalls; };
    target->Bind();
    warm->WarmUp(W, H);
    EXPECT_EQ(uiCalls, 0) << "the warm-up draws no interface";
    pixels = frames(*warm, 40);
    EXPECT_EQ(uiCalls, 40);
    EXPECT_EQ(warm->stats().instances, coldStats.instances);
    EXPECT_EQ(warm->stats().stillInstances, coldStats.stillInstances);
    ASSERT_EQ(pixels.size(), cold.size());
    size_t differ = 0;
    for (size_t i = 0; i < pixels.size(); ++i) differ += pixels[i] != cold[i] ? 1 : 0;
    EXPECT_EQ(differ, 0u) << "the same frames as without a warm-up";
}

// [SECTION] Batching, sparkles and bad input

TEST_F(SceneRendererTest, CopiesOfOneMeshShareTheirDraws)
{
    MeshPtr a = Box({0.9f, 0.2f, 0.2f}, 0.8f), b = Box({0.2f, 0.2f, 0.9f}, 0.8f);
    auto fill = [&](int copies) {
        for (int i = 0; i < copies; ++i) {
            float x = -6 + static_cast<float>(i % 7) * 2, z = -6 + static_cast<float>(i / 7) * 2;
            Place("a", a, {x, 0.4f, z});
            Place("b", b, {x + 1, 0.4f, z + 1});
        }
    };
    fill(2);
    Draw();
    Draw();  // the first frame also draws the (empty) still layer
    const int fewCalls = renderer->stats().drawCalls;
    EXPECT_EQ(renderer->stats().meshGroups, 2);
    fill(18);
    Draw();
    EXPECT_EQ(renderer->stats().instances, 40);
    EXPECT_EQ(renderer->stats().meshGroups, 2);
    EXPECT_EQ(renderer->stats().drawCalls, fewCalls) << "forty copies of two meshes cost what four do";
}

TEST_F(SceneRendererTest, SparklesOfABurstAreDrawnWhereItPlays)
{
    GameObject* g = scene.CreateGameObject("burst");
    g->transform().SetPosition({2, 1, -3});
    auto* burst = g->AddComponent<ParticleBurst>();
    burst->palette = {{1.0f, 0.5f, 0.1f}};
    burst->sizeMin = burst->sizeMax = 0.5f;
    burst->Play();
    Draw();
    EXPECT_EQ(renderer->stats().particles, burst->count);
    Rgb px = AtWorld({2, 1, -3});
    EXPECT_GT(px.r, px.b + 40) << "the burst's centre is warm, the floor is not: " << Show(px);
    EXPECT_TRUE(IsFloor(AtWorld({-2, 0, 3})));
}

TEST_F(SceneRendererTest, ABrokenMeshIsLeftOutWithAWarning)
{
    auto broken = std::make_shared<Mesh>();
    broken->name = "broken";
    broken->positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    broken->normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    broken->colors = {Color::White(), Color::White(), Color::White()};
    broken->indices = {0, 1, 7};
    Place("broken", broken, {0, 1, 0});
    Place("empty", std::make_shared<Mesh>(), {1, 1, 0});
    Place("good", Box({0.9f, 0.1f, 0.1f}), {-3, 1, 3});
    LogCapture log;
    Draw();
    EXPECT_TRUE(log.Contains("mesh 'broken'", LogLevel::Warning));
    EXPECT_EQ(renderer->stats().instances, 1);
    EXPECT_TRUE(Dominant(AtWorld({-3, 2, 3}), 0)) << "the good mesh is drawn all the same";
    log.Clear();
    Draw();
    EXPECT_FALSE(log.Contains("mesh 'broken'")) << "said once, not every frame";
}

TEST_F(SceneRendererTest, WithoutACameraTheFrameIsOnlyCleared)
{
    Place("box", Box({0.9f, 0.1f, 0.1f}), {0, 1, 0});
    target->Bind();
    int uiCalls = 0;
    renderer->uiPass = [&](int w, int h) {
        ++uiCalls;
        EXPECT_EQ(w, W);
        EXPECT_EQ(h, H);
    };
    renderer->Render(scene, nullptr, W, H);
    ASSERT_TRUE(target->ReadPixels(pixels));
    EXPECT_EQ(renderer->stats().drawCalls, 0);
    EXPECT_EQ(uiCalls, 1) << "the interface is drawn even with no camera";
    EXPECT_TRUE(IsFloor(At(W / 2.0f, H / 2.0f)));
}

}  // namespace
