#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFixture.h"

namespace ui_test {
namespace {

void ExpectRect(const Rect& got, const Rect& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

void ExpectVec(Vec2 got, Vec2 want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

}  // namespace

class RectLayout : public UiTest {};

TEST_F(RectLayout, AnchorsPivotAndSizeInAReferenceSizedWindow)
{
    // At 1080×1920 one layout unit is one pixel, so screen rectangles read as layout.
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect screen;
    };
    const Case cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {960, 1840, 100, 50}},
        {"pivot off its anchor", {0, 0}, {0, 0}, {1, 0}, {300, 0}, {100, 50}, {200, 0, 100, 50}},
        {"stretched over all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {"stretched, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {10, 20, 1040, 1860}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-100, 200}, {50, 50, 980, 200}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 1920}},
    };
    auto* canvas = MakeCanvas("Canvas");
    for (const Case& c : cases) {
        auto* rt = scene.CreateGameObject(c.name, canvas)->AddComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.pos);
        rt->SetSizeDelta(c.size);
        ExpectRect(rt->ScreenRect(), c.screen, c.name);
        // rect is about the pivot, in the element's own units.
        Rect r = rt->rect();
        ExpectRect(r, {-c.pivot.x * c.screen.width, -c.pivot.y * c.screen.height, c.screen.width, c.screen.height}, c.name);
    }
}

TEST_F(RectLayout, NestedElementsLayOutInTheirParentsRectangle)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {100, 200}, {400, 600});
    auto* quarter = scene.CreateGameObject("Quarter", panel->gameObject())->AddComponent<RectTransform>();
    quarter->SetAnchors({0.5f, 0.5f}, {1, 1});
    quarter->SetSizeDelta({0, 0});
    auto* icon = MakeRect("Icon", quarter->gameObject(), {0, 0}, {0, 0}, {10, 10}, {50, 50});
    auto* bar = scene.CreateGameObject("Bar", quarter->gameObject())->AddComponent<RectTransform>();
    bar->SetAnchors({0, 1}, {1, 1});
    bar->SetPivot({0.5f, 1});
    bar->SetSizeDelta({-20, 40});  // 10 in from each side, 40 tall, hanging from the top

    ExpectRect(panel->ScreenRect(), {100, 200, 400, 600}, "panel");
    ExpectRect(quarter->ScreenRect(), {300, 500, 200, 300}, "upper-right quarter");
    ExpectRect(icon->ScreenRect(), {310, 510, 50, 50}, "icon in its corner");
    ExpectRect(bar->ScreenRect(), {310, 760, 180, 40}, "bar along the top");
    ExpectVec(quarter->localPosition(), {300, 450}, "quarter's pivot from the panel's pivot");

    // Offsets of a stretched element say where its edges sit.
    ExpectVec(bar->offsetMin(), {10, -40}, "offsetMin");
    ExpectVec(bar->offsetMax(), {-10, 0}, "offsetMax");
    bar->SetOffsetMin({0, -100});
    bar->SetOffsetMax({0, -20});
    ExpectRect(bar->ScreenRect(), {300, 700, 200, 80}, "bar after new offsets");

    // Moving the parent moves the whole branch.
    panel->SetAnchoredPosition({0, 0});
    ExpectRect(icon->ScreenRect(), {210, 310, 50, 50}, "icon follows the panel");
}

TEST_F(RectLayout, ReferenceResolutionScalesToTheWindow)
{
    struct Case {
        int w, h;
        float match;
        float scale;
        Vec2 canvasSize;
    };
    const Case cases[] = {
        {1080, 1920, 0, 1, {1080, 1920}},
        {540, 960, 0, 0.5f, {1080, 1920}},
        {540, 960, 1, 0.5f, {1080, 1920}},
        {1080, 2340, 0, 1, {1080, 2340}},                            // a taller phone matched by width
        {1080, 2340, 1, 2340.0f / 1920, {1080 * 1920.0f / 2340, 1920}},  // matched by height
        {1080, 1080, 0.5f, std::sqrt(1080.0f / 1920), {1080 / std::sqrt(1080.0f / 1920), 1080 / std::sqrt(1080.0f / 1920)}},
    };
    auto* go = MakeCanvas("Canvas");
    auto* canvas = go->GetComponent<Canvas>();
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 1e-2f) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 1e-2f) << c.w << "x" << c.h;
    }
    // A new reference resolution on the same window counts at once.
    Screen::SetSize(1080, 1920);
    canvas->matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    canvas->referenceResolution = {540, 960};
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    canvas->referenceResolution = {1080, 960};
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1) << "matched by width";
    canvas->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2) << "matched by height";
}

TEST_F(RectLayout, ScreenCornersFollowTheWindowSize)
{
    auto* canvas = MakeCanvas("Canvas");
    // A 100×100 badge 20 units in from the top-right corner, and a full-width bottom bar.
    auto* badge = MakeRect("Badge", canvas, {1, 1}, {1, 1}, {-20, -20}, {100, 100});
    auto* bar = scene.CreateGameObject("Bar", canvas)->AddComponent<RectTransform>();
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetSizeDelta({0, 200});

    struct Case {
        int w, h;
        std::array<Vec2, 4> badge;  // bottom-left, top-left, top-right, bottom-right
        Rect bar;
    };
    const Case cases[] = {
        {1080, 1920, {{{960, 1800}, {960, 1900}, {1060, 1900}, {1060, 1800}}}, {0, 0, 1080, 200}},
        {540, 960, {{{480, 900}, {480, 950}, {530, 950}, {530, 900}}}, {0, 0, 540, 100}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        auto corners = badge->GetWorldCorners();
        for (int i = 0; i < 4; ++i) ExpectVec(corners[static_cast<size_t>(i)], c.badge[static_cast<size_t>(i)], "badge corner");
        ExpectRect(bar->ScreenRect(), c.bar, "bottom bar");
    }
}

TEST_F(RectLayout, TransformScaleAndRotationActAboutThePivot)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* rt = MakeRect("Bar", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20});
    rt->transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(rt->ScreenRect(), {490, 955, 100, 10}, "half size about the centre");

    rt->transform().SetLocalScale({1, 1, 1});
    rt->transform().SetLocalEulerAngles({0, 0, 90});  // stands upright
    ExpectRect(rt->ScreenRect(), {530, 860, 20, 200}, "turned a quarter");
    EXPECT_TRUE(rt->ContainsScreenPoint({540, 1040}));
    EXPECT_FALSE(rt->ContainsScreenPoint({620, 960}));

    // A punch from scale 0 squashes it flat: nothing is inside and nothing breaks.
    rt->transform().SetLocalScale({0, 0, 0});
    EXPECT_FALSE(rt->ContainsScreenPoint({540, 960}));
    Vec2 local;
    EXPECT_FALSE(rt->ScreenPointToLocalPoint({540, 960}, local));
}

TEST_F(RectLayout, ScreenPositionAndSizeSettersUnderAScaledCanvas)
{
    Screen::SetSize(540, 960);  // half the reference: one unit is half a pixel
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600});
    auto* coin = MakeRect("Coin", panel->gameObject(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {80, 80});

    // A fly-in puts the coin on a pixel target whatever the layout above.
    coin->SetScreenPosition({100, 800});
    ExpectVec(coin->screenPosition(), {100, 800}, "coin on its target");
    ExpectVec(coin->anchoredPosition(), {200 - 240, 1600 - 660}, "in the panel's units");

    Vec2 local;
    ASSERT_TRUE(panel->ScreenPointToLocalPoint({270, 480}, local));
    ExpectVec(local, {0, 0}, "the window's centre is the panel's pivot");

    auto* bar = scene.CreateGameObject("Bar", panel->gameObject())->AddComponent<RectTransform>();
    bar->SetAnchors({0, 0.5f}, {1, 0.5f});
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 40);
    ExpectVec(bar->rect().size(), {500, 40}, "sized across its anchors");
    ExpectVec(bar->sizeDelta(), {-100, 40}, "size beyond the anchors' span");
}

TEST_F(RectLayout, NestedCanvasLaysOutAsAnElementAndBadReferenceFallsBack)
{
    auto* root = MakeCanvas("Root");
    auto* inner = MakeRect("Popup", root, {0, 0}, {0, 0}, {0, 0}, {500, 500});
    inner->SetPivot({0, 0});
    inner->gameObject()->AddComponent<Canvas>()->sortingOrder = 5;
    auto* child = MakeRect("Child", inner->gameObject(), {1, 1}, {1, 1}, {0, 0}, {100, 100});
    ExpectRect(child->ScreenRect(), {400, 400, 100, 100}, "inside the nested layer");
    EXPECT_FALSE(inner->GetComponent<Canvas>()->IsRootCanvas());
    EXPECT_FLOAT_EQ(inner->GetComponent<Canvas>()->scaleFactor(), 1);

    LogCapture log;
    auto* c = root->GetComponent<Canvas>();
    c->referenceResolution = {0, 1920};
    Screen::SetSize(540, 960);
    EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f);
    EXPECT_TRUE(log.Contains("bad reference resolution", LogLevel::Warning));
}

}  // namespace ui_test
