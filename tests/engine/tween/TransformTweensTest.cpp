#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::tween;
using tween_test::TweenTest;

namespace {

class TransformTweenTest : public TweenTest {
protected:
    Transform& Make(const char* name, Vec3 local = {})
    {
        Transform& t = scene.CreateGameObject(name)->transform();
        t.SetLocalPosition(local);
        return t;
    }
    Scene scene;
};

void ExpectVec(const Vec3& got, const Vec3& want, float tol, const char* what)
{
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

}  // namespace

TEST_F(TransformTweenTest, MoveWorldUnderAParentAndMoveLocal)
{
    Transform& parent = Make("parent", {10, 0, 0});
    Transform& child = Make("child");
    child.SetParent(&parent, false);
    Transform& other = Make("other", {1, 1, 1});
    DOMove(child, {12, 0, 0}, 1).SetEase(Ease::Linear);
    DOLocalMove(other, {3, 1, 1}, 1).SetEase(Ease::Linear);
    Step(0.5f);
    ExpectVec(child.position(), {11, 0, 0}, 1e-5f, "world, halfway");
    ExpectVec(other.localPosition(), {2, 1, 1}, 1e-5f, "local, halfway");
    Step(0.5f);
    ExpectVec(child.localPosition(), {2, 0, 0}, 1e-5f, "child ends 2 right of its parent");
}

TEST_F(TransformTweenTest, SingleAxisMovesLeaveTheOtherAxesToOthers)
{
    Transform& t = Make("t", {0, 0, 5});
    DOMoveX(t, 4, 1).SetEase(Ease::Linear);
    DOMoveY(t, -2, 0.5f).SetEase(Ease::Linear);
    DOLocalMoveZ(t, 7, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.25f);
    ExpectVec(t.position(), {1, -1, 5}, 1e-5f, "quarter");
    Step(0.75f);
    ExpectVec(t.position(), {4, -2, 6}, 1e-5f, "end of x and y, half of z");
}

TEST_F(TransformTweenTest, ScaleVectorUniformAndPerAxis)
{
    Transform& a = Make("a");
    Transform& b = Make("b");
    DOScale(a, 3.0f, 1).SetEase(Ease::Linear);
    DOScale(b, {2, 4, 6}, 1).SetEase(Ease::Linear);
    DOScaleY(b, 0, 1).SetDelay(1).SetEase(Ease::Linear);
    Step(0.5f);
    ExpectVec(a.localScale(), {2, 2, 2}, 1e-5f, "uniform");
    ExpectVec(b.localScale(), {1.5f, 2.5f, 3.5f}, 1e-5f, "vector");
    Step(1);
    ExpectVec(b.localScale(), {2, 2, 6}, 1e-5f, "y alone on its way down");
}

TEST_F(TransformTweenTest, PopInFromZeroScale)
{
    Transform& t = Make("t");
    DOScale(t, 1.0f, 0.5f).From(Vec3{0, 0, 0});
    ExpectVec(t.localScale(), {0, 0, 0}, 0, "written at once");
    Step(0.5f);
    ExpectVec(t.localScale(), {1, 1, 1}, 1e-6f, "end");
}

TEST_F(TransformTweenTest, EulerRotationTakesTheShortWayUnlessToldOtherwise)
{
    Transform& fast = Make("fast");
    fast.SetLocalEulerAngles({0, 350, 0});
    Transform& same = Make("same");
    Transform& beyond = Make("beyond");
    DORotate(fast, {0, 10, 0}, 1).SetEase(Ease::Linear);
    DORotate(same, {0, 360, 0}, 1).SetEase(Ease::Linear);  // the same orientation: no turn
    DORotate(beyond, {0, 360, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_NEAR(Quat::Angle(fast.rotation(), Quat::Euler(0, 355, 0)), 0, 0.05f);
    Step(0.25f);
    EXPECT_NEAR(Quat::Angle(fast.rotation(), Quat::Identity()), 0, 0.05f);
    EXPECT_NEAR(Quat::Angle(same.rotation(), Quat::Identity()), 0, 0.05f);
    EXPECT_NEAR(Quat::Angle(beyond.rotation(), Quat::Euler(0, 180, 0)), 0, 0.05f);
}

TEST_F(TransformTweenTest, LocalRotateAndQuaternionSlerp)
{
    Transform& parent = Make("parent");
    parent.SetLocalEulerAngles({0, 90, 0});
    Transform& child = Make("child");
    child.SetParent(&parent, false);
    Transform& q = Make("q");
    DOLocalRotate(child, {0, 0, 40}, 1).SetEase(Ease::Linear);
    DORotateQuaternion(q, Quat::AngleAxis(90, {1, 0, 0}), 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(Quat::Angle(child.localRotation(), Quat::Euler(0, 0, 20)), 0, 0.05f);
    EXPECT_NEAR(Quat::Angle(q.rotation(), Quat::AngleAxis(45, {1, 0, 0})), 0, 0.05f);
}

TEST_F(TransformTweenTest, PunchScalePassesThroughItsKeyframes)
{
    // Four keyframes (vibrato 4 × 1 s) lasting 0.1, 0.2, 0.3, 0.4 s, at offsets
    // +1, −0.75·0.5, +0.5, 0 on x; each segment eases out quadratically.
    Transform& plain = Make("plain");
    Transform& eased = Make("eased");
    DOPunchScale(plain, {1, 0, 0}, 1, 4, 0.5f);
    DOPunchScale(eased, {1, 0, 0}, 1, 4, 0.5f).SetEase(Ease::Linear);  // punches keep their own ease
    struct Row { float t, x; };
    const Row rows[] = {
        {0.05f, 1.75f}, {0.1f, 2}, {0.2f, 0.96875f}, {0.3f, 0.625f}, {0.45f, 1.28125f}, {0.8f, 1.125f}, {1, 1},
    };
    float now = 0;
    for (const Row& r : rows) {
        Step(r.t - now);
        now = r.t;
        ExpectVec(plain.localScale(), {r.x, 1, 1}, 1e-4f, "plain");
        ExpectVec(eased.localScale(), {r.x, 1, 1}, 1e-4f, "with an ease set");
    }
}

TEST_F(TransformTweenTest, PunchPositionAndRotationAddToTheStart)
{
    Transform& p = Make("p", {2, 0, 0});
    Transform& r = Make("r");
    DOPunchPosition(p, {0, 1, 0}, 0.5f);  // vibrato 10: five keyframes, the first over 1/30 s
    DOPunchRotation(r, {0, 0, 30}, 1, 2);  // two keyframes: the punch at 1/3 s, then back
    Step(1 / 30.0f);
    ExpectVec(p.localPosition(), {2, 1, 0}, 1e-4f, "first keyframe");
    Step(1 / 3.0f - 1 / 30.0f);
    EXPECT_NEAR(Quat::Angle(r.localRotation(), Quat::Euler(0, 0, 30)), 0, 0.05f);
    Step(1);
    ExpectVec(p.localPosition(), {2, 0, 0}, 1e-5f, "back at the start");
    EXPECT_NEAR(Quat::Angle(r.localRotation(), Quat::Identity()), 0, 0.05f);
}

TEST_F(TransformTweenTest, PunchOfNoDurationIsRefused)
{
    LogCapture cap;
    Transform& t = Make("t");
    Tween p = DOPunchScale(t, {1, 1, 1}, 0);
    EXPECT_FALSE(p.IsActive());
    EXPECT_TRUE(cap.Contains("duration", LogLevel::Warning));
}

TEST(CatmullRomPath, ZeroStartTangentAndMirroredEnd)
{
    CatmullRomPath path({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // First segment with the second waypoint standing in before the start: ½(−2u³ + 4u²) at u = ½.
    EXPECT_NEAR(path.PointAtParameter(0.25f).x, 0.375f, 1e-6f);
    // Last segment with a mirrored point after the end: evenly spaced points give a straight run.
    EXPECT_NEAR(path.PointAtParameter(0.75f).x, 1.5f, 1e-6f);
    EXPECT_NEAR(path.Length(), 2, 1e-3f);
    EXPECT_NEAR(path.PointAtFraction(0.25f).x, 0.5f, 2e-3f);  // constant speed undoes the slow start
}

TEST_F(TransformTweenTest, PathRunsAtConstantSpeedThroughUnevenWaypoints)
{
    Transform& t = Make("t");
    DOPath(t, {{1, 0, 0}, {3, 0, 0}}, 1, PathType::CatmullRom).SetEase(Ease::Linear);
    Step(1 / 3.0f);
    EXPECT_NEAR(t.position().x, 1, 0.02f);  // a third of the length, not of the parameter
    Step(1 / 6.0f);
    EXPECT_NEAR(t.position().x, 1.5f, 0.02f);
    Step(0.5f);
    ExpectVec(t.position(), {3, 0, 0}, 1e-5f, "end");
}

TEST_F(TransformTweenTest, CurvedPathKeepsItsSpeedAndMeetsEveryWaypoint)
{
    Transform& t = Make("t");
    const std::vector<Vec3> wps{{2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    DOPath(t, wps, 2, PathType::CatmullRom).SetEase(Ease::Linear);
    const int frames = 200;
    std::vector<Vec3> samples{t.position()};
    for (int i = 0; i < frames; ++i) {
        Step(2.0f / frames);
        samples.push_back(t.position());
    }
    std::vector<float> steps;
    for (size_t i = 1; i < samples.size(); ++i) steps.push_back(Vec3::Distance(samples[i - 1], samples[i]));
    // The length table holds ten samples per waypoint and is linear between them, so the speed
    // holds to about a sixth; along the bare curve parameter it would start from standstill.
    float mean = 0;
    for (float d : steps) mean += d;
    mean /= static_cast<float>(steps.size());
    auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
    EXPECT_GT(*lo, 0.83f * mean);
    EXPECT_LT(*hi, 1.17f * mean);
    for (const Vec3& w : wps) {
        float best = 1e9f;
        for (const Vec3& s : samples) best = std::min(best, Vec3::Distance(s, w));
        EXPECT_LT(best, 0.03f) << w.x << "," << w.y;
    }
    ExpectVec(samples.back(), wps.back(), 1e-5f, "end");
}

TEST_F(TransformTweenTest, PathEaseActsOnDistanceAndLocalPathsUseLocalSpace)
{
    Transform& parent = Make("parent", {0, 10, 0});
    Transform& t = Make("t");
    t.SetParent(&parent, false);
    DOLocalPath(t, {{2, 0, 0}, {4, 0, 0}}, 1);  // linear path, default OutQuad ease
    Step(0.5f);
    ExpectVec(t.localPosition(), {3, 0, 0}, 1e-4f, "three quarters of the way");
    ExpectVec(t.position(), {3, 10, 0}, 1e-4f, "world");
}

TEST_F(TransformTweenTest, PathWithoutWaypointsIsRefused)
{
    LogCapture cap;
    Transform& t = Make("t");
    EXPECT_FALSE(DOPath(t, {}, 1).IsActive());
    EXPECT_TRUE(cap.Contains("waypoints", LogLevel::Warning));
}
