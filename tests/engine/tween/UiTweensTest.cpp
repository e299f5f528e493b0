#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"

using namespace engine;
using namespace engine::tween;
using tween_test::TweenTest;

namespace {

// Stand-ins offering what the real widgets will offer.
struct FakeImage : Component {
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float fillAmount() const { return _fill; }
    void SetFillAmount(float f) { _fill = f; fills.push_back(f); }  // records what the tween writes
    Color _color{1, 0.5f, 0.25f, 1};
    float _fill = 0;
    std::vector<float> fills;
};

struct FakeGroup {
    float alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }
    float _alpha = 1;
};

struct FakeRect {
    Vec2 anchoredPosition() const { return _pos; }
    void SetAnchoredPosition(Vec2 p) { _pos = p; }
    Vec2 anchorMin() const { return _min; }
    void SetAnchorMin(Vec2 v) { _min = v; }
    Vec2 anchorMax() const { return _max; }
    void SetAnchorMax(Vec2 v) { _max = v; }
    Vec2 sizeDelta() const { return _size; }
    void SetSizeDelta(Vec2 v) { _size = v; }
    Vec2 _pos, _min, _max{1, 1}, _size{100, 100};
};

struct ReadOnlyColor {
    Color color() const { return {}; }
};

static_assert(HasColor<FakeImage> && HasFillAmount<FakeImage> && !HasAlpha<FakeImage>);
static_assert(HasAlpha<FakeGroup> && !HasColor<FakeGroup>);
static_assert(HasAnchoredPosition<FakeRect> && HasAnchorMin<FakeRect> && HasAnchorMax<FakeRect> &&
              HasSizeDelta<FakeRect>);
static_assert(!HasColor<ReadOnlyColor>, "a colour that cannot be set cannot be tweened");

}  // namespace

TEST_F(TweenTest, FadingAnImageMovesOnlyItsAlpha)
{
    Scene scene;
    auto* img = scene.CreateGameObject("img")->AddComponent<FakeImage>();
    DOFade(*img, 0, 1).SetEase(Ease::Linear);
    Step(0.25f);
    img->SetColor({0, 0, 1, img->color().a});  // recoloured by someone else mid-fade
    Step(0.25f);
    EXPECT_EQ(img->color(), (Color{0, 0, 1, 0.5f}));
}

TEST_F(TweenTest, FadeInFromAnAlpha)
{
    Scene scene;
    auto* img = scene.CreateGameObject("img")->AddComponent<FakeImage>();
    DOFade(*img, 1, 1).SetEase(Ease::Linear).From(0.0f);
    EXPECT_EQ(img->color(), (Color{1, 0.5f, 0.25f, 0}));  // written at once, colour kept
    Step(0.25f);
    EXPECT_FLOAT_EQ(img->color().a, 0.25f);
}

TEST_F(TweenTest, ColourTweenMovesEveryChannel)
{
    Scene scene;
    auto* img = scene.CreateGameObject("img")->AddComponent<FakeImage>();
    DOColor(*img, Color{0, 0.5f, 1, 0}, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(img->color(), (Color{0.5f, 0.5f, 0.625f, 0.5f}));
}

TEST_F(TweenTest, FadingAGroupTweensItsOpacity)
{
    FakeGroup g;
    DOFade(g, 0.2f, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_FLOAT_EQ(g.alpha(), 0.6f);
}

TEST_F(TweenTest, FillAmountStaysWithinZeroAndOne)
{
    Scene scene;
    auto* img = scene.CreateGameObject("img")->AddComponent<FakeImage>();
    DOFillAmount(*img, 1.5f, 1).SetEase(Ease::OutBack);  // the end is clamped, so is the overshoot
    Step(0.1f, 10);
    ASSERT_FALSE(img->fills.empty());
    for (float f : img->fills) {
        EXPECT_GE(f, 0);
        EXPECT_LE(f, 1);
    }
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    EXPECT_FLOAT_EQ(img->fills[8], 1);  // OutBack is above 1 near the end: held at 1
}

TEST_F(TweenTest, AnchorsPositionAndSize)
{
    FakeRect r;
    r._pos = {10, 20};
    DOAnchorPosX(r, 50, 1).SetEase(Ease::Linear);
    DOAnchorMin(r, {0.5f, 0.5f}, 1).SetEase(Ease::Linear);
    DOAnchorMax(r, {0.5f, 0.5f}, 1).SetEase(Ease::Linear);
    DOSizeDelta(r, {200, 0}, 1).SetEase(Ease::Linear);
    Step(0.5f);
    r._pos.y = 99;  // y belongs to nobody's tween
    Step(0.5f);
    EXPECT_EQ(r.anchoredPosition(), (Vec2{50, 99}));
    EXPECT_EQ(r.anchorMin(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(r.anchorMax(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(r.sizeDelta(), (Vec2{200, 0}));
    DOAnchorPos(r, {0, 0}, 1).SetEase(Ease::Linear);
    DOAnchorPosY(r, 0, 0.5f).SetEase(Ease::Linear).SetDelay(1);
    Step(0.5f);
    EXPECT_EQ(r.anchoredPosition(), (Vec2{25, 49.5f}));
}

TEST_F(TweenTest, UiTweenTargetsItsObjectAndDiesWithIt)
{
    Scene scene;
    auto* img = scene.CreateGameObject("img")->AddComponent<FakeImage>();
    Tween t = DOFade(*img, 0, 1);
    FakeGroup g;
    DOFade(g, 0, 1);
    EXPECT_EQ(DOKill(g), 1);  // a plain object is a target for control, not for life
    scene.Destroy(img->gameObject());
    scene.FlushDestroyed();
    EXPECT_FALSE(t.IsActive());
}
