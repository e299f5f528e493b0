#include <gtest/gtest.h>

#include <cmath>

#include "TweenFixture.h"
#include "engine/tween/Ease.h"

using namespace engine;
using namespace engine::tween;
using tween_test::TweenTest;
using tween_test::Value;

TEST(Ease, FormulaTable)
{
    // Worked out by hand from each curve's formula (s = 1.70158, in-out back uses s·1.525).
    struct Case { Ease ease; float x, want; };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},        {Ease::Linear, 0.75f, 0.75f},
        {Ease::InSine, 0.5f, 0.2928932f},    {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InOutSine, 0.75f, 0.8535534f},
        {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},     {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},   {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InOutCirc, 0.75f, 0.9330127f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InOutBack, 0.75f, 1.0996818f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.x * 2, 2), c.want, 1e-5f) << EaseName(c.ease) << " at " << c.x;
}

TEST(Ease, EveryCurveRunsFromZeroToOneAndZeroLengthIsAtTheEnd)
{
    for (int i = 0; i <= static_cast<int>(Ease::InOutBack); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_NEAR(EvaluateEase(e, 0, 1), 0, 1e-6f) << EaseName(e);
        EXPECT_NEAR(EvaluateEase(e, 1, 1), 1, 1e-6f) << EaseName(e);
        EXPECT_EQ(EvaluateEase(e, 0, 0), 1) << EaseName(e);
    }
}

TEST(Ease, BackOvershootIsAdjustable)
{
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, 1, 0), 0.875f, 1e-6f);  // no overshoot: (x-1)³+1
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f, 1, 3), EvaluateEase(Ease::OutBack, 0.8f, 1));
}

TEST_F(TweenTest, TweensDefaultToOutQuadAndSequencesToLinear)
{
    Value a, b;
    DOTween::To(a.Get(), a.Set(), 1.0f, 1);
    DOTween::Sequence().Append(DOTween::To(b.Get(), b.Set(), 1.0f, 1).SetEase(Ease::Linear)).SetLoops(1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.v, 0.75f);
    EXPECT_FLOAT_EQ(b.v, 0.5f);  // a sequence's own ease would bend its children's time
}

TEST_F(TweenTest, SequenceEaseBendsItsTimeline)
{
    Value v;
    DOTween::Sequence().Append(DOTween::To(v.Get(), v.Set(), 1.0f, 1).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
    Step(0.5f);
    EXPECT_FLOAT_EQ(v.v, 0.25f);
}

TEST_F(TweenTest, CustomCurveReplacesTheEase)
{
    Value v;
    // A curve that jumps to the end at half time, as a stepped animation curve would.
    DOTween::To(v.Get(), v.Set(), 10.0f, 1).SetEase([](float x) { return x < 0.5f ? 0.0f : 1.0f; });
    Step(0.25f);
    EXPECT_FLOAT_EQ(v.v, 0);
    Step(0.25f);
    EXPECT_FLOAT_EQ(v.v, 10);
}
