#include "engine/camera/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps, const char* what)
{
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override { Screen::SetSize(540, 960); }

    Camera* MakeCamera(const char* name, Vec3 pos, Vec3 euler, const char* tag = nullptr)
    {
        GameObject* g = scene.CreateGameObject(name);
        if (tag) g->SetTag(tag);
        g->transform().SetPosition(pos);
        g->transform().SetEulerAngles(euler);
        return g->AddComponent<Camera>();
    }

    Scene scene;
};

TEST_F(CameraTest, LookingDownMapsTheSpotBelowToTheScreenCentreWithXRightAndZUp)
{
    Camera* cam = MakeCamera("cam", {3, 20, -2}, {90, 0, 0});
    Vec3 centre = cam->WorldToScreenPoint({3, 0, -2});
    ExpectNear(centre, {270, 480, 20}, 1e-3f, "straight below");

    Vec3 right = cam->WorldToScreenPoint({4, 0, -2});
    EXPECT_GT(right.x, 270.0f);
    EXPECT_NEAR(right.y, 480.0f, 1e-3f);
    Vec3 up = cam->WorldToScreenPoint({3, 0, -1});
    EXPECT_NEAR(up.x, 270.0f, 1e-3f);
    EXPECT_GT(up.y, 480.0f);
    // A higher object is closer to the camera.
    EXPECT_NEAR(cam->WorldToScreenPoint({3, 5, -2}).z, 15.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenEdgesMatchTheFieldOfView)
{
    Camera* cam = MakeCamera("cam", {0, 0, 0}, {0, 0, 0});
    cam->SetFieldOfView(90);  // top edge at depth d is d units up
    Vec3 top = cam->WorldToViewportPoint({0, 10, 10});
    EXPECT_NEAR(top.y, 1.0f, 1e-5f);
    float halfWidth = 10 * cam->aspect();
    EXPECT_NEAR(cam->WorldToViewportPoint({-halfWidth, 0, 10}).x, 0.0f, 1e-5f);
    EXPECT_NEAR(cam->aspect(), 540.0f / 960.0f, 1e-6f);
}

TEST_F(CameraTest, ConversionsRoundTrip)
{
    struct Case { Vec3 pos, euler; Screen::Rect rect; bool useRect; };
    const Case cases[] = {
        {{0, 20, 0}, {90, 0, 0}, {}, false},
        {{1, 12, -8}, {60, 0, 0}, {}, false},
        {{-4, 3, 5}, {10, 215, 30}, {}, false},  // some points behind: conversions still invert
        {{-6, 8, 9}, {30, 145, 20}, {}, false},
        {{2, 15, 1}, {75, 10, 0}, {100, 50, 300, 400}, true},
    };
    const Vec3 points[] = {{0, 0, 0}, {2.5f, 1, -3}, {-4, 0.5f, 6}};
    for (const Case& c : cases) {
        Camera* cam = MakeCamera("cam", c.pos, c.euler);
        if (c.useRect) cam->SetPixelRect(c.rect);
        for (const Vec3& p : points) {
            Vec3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-4f, "screen round trip");
            Vec3 v = cam->WorldToViewportPoint(p);
            ExpectNear(cam->ViewportToWorldPoint(v), p, 2e-4f, "viewport round trip");
            ExpectNear(cam->ViewportToScreenPoint(v), s, 1e-3f, "viewport to screen");

            // The ray through the point's pixel passes through the point (when it is in front).
            if (v.z <= cam->nearClipPlane()) continue;
            Ray ray = cam->ScreenPointToRay({s.x, s.y});
            EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f);
            Vec3 toPoint = p - ray.origin;
            float along = Vec3::Dot(toPoint, ray.direction);
            EXPECT_GT(along, 0.0f);
            ExpectNear(ray.GetPoint(along), p, 2e-3f, "ray through the pixel");
            // It starts on the near plane.
            EXPECT_NEAR(cam->WorldToViewportPoint(ray.origin).z, cam->nearClipPlane(), 1e-4f);
        }
        scene.DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, ExplicitPixelRectDrivesAspectAndScreenPoints)
{
    Camera* cam = MakeCamera("cam", {0, 10, 0}, {90, 0, 0});
    cam->SetPixelRect({100, 200, 400, 200});
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {300, 300, 10}, 1e-3f, "rect centre");
    cam->ResetPixelRect();
    EXPECT_NEAR(cam->aspect(), 540.0f / 960.0f, 1e-6f);
    Screen::SetSize(1000, 500);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST_F(CameraTest, MatricesAgreeWithTheConversions)
{
    Camera* cam = MakeCamera("cam", {1, 14, -6}, {70, 20, 0});
    cam->SetNearClipPlane(0.5f);
    cam->SetFarClipPlane(100);
    Mat4 vp = cam->viewProjectionMatrix();
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, 1, 2}, Vec3{-2, 0, -1}}) {
        Vec4 clip = vp * Vec4{p.x, p.y, p.z, 1};
        Vec3 v = cam->WorldToViewportPoint(p);
        EXPECT_NEAR(clip.w, v.z, 1e-3f) << "clip w is the depth";
        EXPECT_NEAR(clip.x / clip.w, v.x * 2 - 1, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w, v.y * 2 - 1, 1e-4f);
    }
    // Depth maps near to -1 and far to +1.
    for (auto [depth, ndc] : {std::pair{0.5f, -1.0f}, std::pair{100.0f, 1.0f}}) {
        Vec3 p = cam->ViewportToWorldPoint({0.3f, 0.6f, depth});
        Vec4 clip = vp * Vec4{p.x, p.y, p.z, 1};
        EXPECT_NEAR(clip.z / clip.w, ndc, 1e-3f) << "depth " << depth;
    }
    // The camera-to-world matrix puts the eye at the camera's position.
    Vec3 eye = cam->cameraToWorldMatrix().MultiplyPoint({0, 0, 0});
    ExpectNear(eye, {1, 14, -6}, 1e-4f, "eye");
}

TEST_F(CameraTest, MainPrefersTheTaggedActiveCamera)
{
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* other = MakeCamera("other", {}, {});
    EXPECT_EQ(Camera::Main(), other);
    Camera* tagged = MakeCamera("tagged", {}, {}, "MainCamera");
    EXPECT_EQ(Camera::Main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), other);
    tagged->SetEnabled(true);
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), other);
    tagged->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::Main(), tagged);
    scene.Destroy(tagged->gameObject());
    scene.FlushDestroyed();
    EXPECT_EQ(Camera::Main(), other);
}

TEST_F(CameraTest, CopiesKeepSettingsAndRegisterOnTheirOwn)
{
    Camera* cam = MakeCamera("cam", {0, 5, 0}, {90, 0, 0}, "MainCamera");
    cam->SetFieldOfView(35);
    cam->gameObject()->SetActive(false);
    GameObject* copy = scene.Instantiate(*cam->gameObject());
    Camera* c2 = copy->GetComponent<Camera>();
    ASSERT_NE(c2, nullptr);
    EXPECT_FLOAT_EQ(c2->fieldOfView(), 35.0f);
    EXPECT_EQ(Camera::Main(), nullptr) << "the copy keeps the template's inactive flag";
    copy->SetActive(true);
    EXPECT_EQ(Camera::Main(), c2);
}

TEST_F(CameraTest, BadSettingsAreLoggedAndIgnored)
{
    Camera* cam = MakeCamera("cam", {}, {});
    LogCapture log;
    cam->SetFieldOfView(0);
    cam->SetFieldOfView(180);
    cam->SetNearClipPlane(-1);
    cam->SetPixelRect({0, 0, 0, 10});
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 60.0f);
    EXPECT_FLOAT_EQ(cam->nearClipPlane(), 0.3f);
    EXPECT_NEAR(cam->aspect(), 540.0f / 960.0f, 1e-6f);
    EXPECT_EQ(log.Count("Camera 'cam'"), 4);

    // A far plane in front of the near one still gives a usable projection.
    cam->SetFarClipPlane(0.1f);
    Mat4 p = cam->projectionMatrix();
    for (float v : p.m) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
