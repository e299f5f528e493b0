#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/interface/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/render/interface/UiRenderFixture.h"

namespace ui_render_test {

constexpr Color RED{1, 0, 0};
constexpr Color GREEN{0, 1, 0};
constexpr Color BLUE{0, 0, 1};

// One layout unit is a third of a pixel here: a 600 × 300 image covers 200 × 100 pixels.
struct PixelRect {
    int x0, y0, x1, y1;
    int Area() const { return (x1 - x0) * (y1 - y0); }
};
constexpr PixelRect IMAGE{80, 270, 280, 370};  // an image centred at (540, 960) of 600 × 300 units

class UiRendering : public UiRenderTest {};

TEST_F(UiRendering, FilledImageDrawsTheRightFractionFromItsOrigin)
{
    auto* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage("Bar", canvas, {540, 960}, {600, 300}, "", RED);
    image->type = Image::Type::Filled;
    using M = Image::FillMethod;
    using O = Image::FillOrigin;
    struct Case {
        M method;
        O origin;
        bool clockwise;
        float amount;
        // A pixel that must be filled and one that must stay empty (-1: none).
        int inX, inY, outX, outY;
    };
    const Case cases[] = {
        {M::Horizontal, O::Left, true, 0.25f, 90, 320, 200, 320},
        {M::Horizontal, O::Right, true, 0.6f, 270, 320, 100, 320},
        {M::Vertical, O::Bottom, true, 0.5f, 180, 280, 180, 360},
        {M::Vertical, O::Top, true, 0.3f, 180, 365, 180, 300},
        // From the bottom, clockwise, the first quarter is the lower-left one.
        {M::Radial360, O::Bottom, true, 0.25f, 120, 290, 240, 290},
        {M::Radial360, O::Bottom, false, 0.25f, 240, 290, 120, 290},
        {M::Radial360, O::Top, true, 0.5f, 250, 320, 110, 320},
        {M::Radial360, O::Left, true, 0.75f, 180, 360, 120, 290},
        {M::Horizontal, O::Left, true, 0.0f, -1, -1, 180, 320},
        {M::Radial360, O::Right, true, 1.0f, 180, 320, -1, -1},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        Render();
        std::string what = ::testing::PrintToString(static_cast<int>(c.method)) + "/" +
                           ::testing::PrintToString(static_cast<int>(c.origin)) + (c.clockwise ? " cw " : " ccw ") +
                           ::testing::PrintToString(c.amount);
        int filled = CountNear(RED, 0.02f, IMAGE.x0, IMAGE.y0, IMAGE.x1, IMAGE.y1);
        EXPECT_NEAR(static_cast<float>(filled) / static_cast<float>(IMAGE.Area()), c.amount, 0.015f) << what;
        if (c.inX >= 0) {
            EXPECT_LT(At(c.inX, c.inY).DistanceTo(RED), 0.02f) << what;
        }
        if (c.outX >= 0) {
            EXPECT_LT(At(c.outX, c.outY).a, 0.02f) << what;
        }
        EXPECT_EQ(CountDrawn(0, 0, W, IMAGE.y0 - 1) + CountDrawn(0, IMAGE.y1 + 1, W, H), 0) << what << ": nothing outside";
    }
}

TEST_F(UiRendering, ShapesShowTheirColourInsideTheirRectangleAndNotBeyondIt)
{
    // Each sprite tinted blue over a 600 × 300 unit rectangle: the middle shows the colour (the
    // shapes shade it a little), nothing lands far outside, and only shadows may fringe the edge.
    struct Case {
        const char* sprite;
        float tolerance;
        Color middle;
    };
    const Case cases[] = {
        {"", 0.01f, BLUE},
        {"white", 0.01f, BLUE},
        {"rounded", 0.01f, BLUE},
        {"panel", 0.06f, BLUE},
        {"btn", 0.1f, BLUE},
        {"plate", 0.1f, BLUE},
    };
    for (const Case& c : cases) {
        Scene fresh;
        Scene::SetActive(&fresh);
        auto* canvas = fresh.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto* rt = fresh.CreateGameObject("Shape", canvas)->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition({540, 960});
        rt->SetSizeDelta({600, 300});
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->sprite = c.sprite;
        image->SetColor(BLUE);
        target.Bind();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer()->Draw(fresh, W, H);
        ASSERT_TRUE(target.ReadPixels(pixels));
        Save(std::string("shape_") + c.sprite);
        EXPECT_LT(At(180, 330).DistanceTo(c.middle), c.tolerance) << c.sprite;
        EXPECT_GT(At(180, 330).a, 0.99f) << c.sprite;
        // Far outside (beyond any shadow) nothing is drawn.
        EXPECT_EQ(CountDrawn(0, 0, 50, H) + CountDrawn(310, 0, W, H) + CountDrawn(0, 0, W, 230) + CountDrawn(0, 410, W, H), 0)
            << c.sprite;
        // Just outside the sides there is no face colour, at most a soft shadow.
        EXPECT_EQ(CountNear(BLUE, 0.35f, 60, 280, 76, 360) + CountNear(BLUE, 0.35f, 284, 280, 300, 360), 0) << c.sprite;
        Scene::SetActive(&scene);
    }
}

TEST_F(UiRendering, TextDrawsItsColourInsideItsRectangleAndColoursItsMarkedWords)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* rt = MakeRect("Label", canvas, {540, 960}, {900, 200});
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText("<color=#00FF00>GO</color> STOP");
    label->fontSize = 120;
    label->alignment = TextAnchor::MiddleCenter;
    label->SetColor(RED);
    Render();
    Save("text");
    // The rectangle is 300 × 67 pixels about (180, 320).
    int red = CountNear(RED, 0.05f, 30, 287, 330, 354);
    int green = CountNear(GREEN, 0.05f, 30, 287, 330, 354);
    EXPECT_GT(red, 400);
    EXPECT_GT(green, 200);
    EXPECT_EQ(CountDrawn(0, 0, W, 280) + CountDrawn(0, 361, W, H) + CountDrawn(0, 0, 25, H) + CountDrawn(335, 0, W, H), 0);
    // The green word comes first: it lies left of the red one.
    auto meanX = [&](Color c) {
        double sum = 0;
        int n = 0;
        for (int y = 287; y < 354; ++y)
            for (int x = 30; x < 330; ++x)
                if (At(x, y).a > 0.5f && At(x, y).DistanceTo(c) < 0.05f) sum += x, ++n;
        return n ? sum / n : 0.0;
    };
    EXPECT_LT(meanX(GREEN), meanX(RED));
    // Centred: the ink sits about the middle of the rectangle.
    int left = CountDrawn(30, 287, 180, 354), right = CountDrawn(180, 287, 330, 354);
    EXPECT_NEAR(static_cast<double>(left) / (left + right), 0.5, 0.12);
}

TEST_F(UiRendering, ALabelOnAPointSpillsItsTextAroundIt)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* label = MakeRect("Label", canvas, {540, 960}, {0, 0})->gameObject()->AddComponent<Text>();
    label->SetText("SPILL");
    label->fontSize = 120;
    label->alignment = TextAnchor::MiddleCenter;
    label->SetColor(RED);
    Render();
    EXPECT_GT(CountNear(RED, 0.05f, 100, 300, 180, 340), 100);
    EXPECT_GT(CountNear(RED, 0.05f, 180, 300, 260, 340), 100);
}

TEST_F(UiRendering, TextOutlineDrawsTheEffectColourAroundTheLetters)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* label = MakeRect("Label", canvas, {540, 960}, {900, 200})->gameObject()->AddComponent<Text>();
    label->SetText("OK");
    label->fontSize = 150;
    label->alignment = TextAnchor::MiddleCenter;
    label->SetColor(Color::White());
    label->effectColor = Color::Clear();  // no effect at all
    Render();
    int plain = CountDrawn();
    EXPECT_EQ(CountNear(BLUE, 0.2f), 0);
    label->effect = Text::Effect::Outline;
    label->effectColor = BLUE;
    label->effectDistance = {6, -6};
    Render();
    Save("text_outline");
    EXPECT_GT(CountDrawn(), plain * 5 / 4) << "the outline widens the letters";
    EXPECT_GT(CountNear(BLUE, 0.2f), plain / 5);
    EXPECT_GT(CountNear(Color::White(), 0.05f), plain / 2) << "the letters stay white inside";
}

TEST_F(UiRendering, ALightLabelOnAButtonGetsADarkEdgeInTheButtonsHueUnlessItOptsOut)
{
    auto* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage("Button", canvas, {540, 960}, {900, 300}, "btn_blue", Color::White());
    auto* rt = scene.CreateGameObject("Label", image->gameObject())->AddComponent<RectTransform>();
    rt->Stretch();
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText("OK OK");
    label->fontSize = 150;
    label->alignment = TextAnchor::MiddleCenter;
    label->SetColor(Color::White());
    // A deep blue edge: darker than the face, still blue.
    auto edgePixels = [&] {
        int n = 0;
        for (int y = 280; y < 370; ++y)
            for (int x = 40; x < 320; ++x) {
                Rgba p = At(x, y);
                n += p.b > 0.3f && p.b < 0.85f && p.b > p.r + 0.2f && p.a > 0.9f;
            }
        return n;
    };
    Render();
    int withEdge = edgePixels();
    Save("label_edge");
    label->effectColor = Color::Clear();
    Render();
    int without = edgePixels();
    EXPECT_GT(withEdge, without + 150);
}

TEST_F(UiRendering, AHiddenCanvasOrATransparentGroupDrawsNothing)
{
    auto* canvas = MakeCanvas("Canvas");
    MakeImage("Panel", canvas, {540, 960}, {600, 300}, "panel", RED);
    auto* label = MakeRect("Label", canvas, {540, 960}, {600, 300})->gameObject()->AddComponent<Text>();
    label->SetText("HIDDEN");
    Render();
    ASSERT_GT(CountDrawn(), 1000) << "drawn while shown";

    canvas->GetComponent<Canvas>()->SetEnabled(false);
    Render();
    EXPECT_EQ(CountDrawn(), 0) << "canvas switched off";
    EXPECT_EQ(renderer()->lastFrame().quads, 0);

    canvas->GetComponent<Canvas>()->SetEnabled(true);
    canvas->SetActive(false);
    Render();
    EXPECT_EQ(CountDrawn(), 0) << "canvas object inactive";

    canvas->SetActive(true);
    canvas->AddComponent<CanvasGroup>()->SetAlpha(0);
    Render();
    EXPECT_EQ(CountDrawn(), 0) << "group alpha 0";

    canvas->GetComponent<CanvasGroup>()->SetAlpha(0.5f);
    Render();
    EXPECT_NEAR(At(180, 330).a, 0.5f, 0.03f) << "group alpha halves the panel";
}

TEST_F(UiRendering, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder)
{
    auto* low = MakeCanvas("Low", 1);
    auto* high = MakeCanvas("High", 5);
    MakeImage("Red", high, {540, 960}, {600, 600}, "", RED);
    MakeImage("Green", low, {540, 960}, {600, 600}, "", GREEN);
    Render();
    EXPECT_LT(At(180, 320).DistanceTo(RED), 0.01f);
    high->GetComponent<Canvas>()->sortingOrder = 0;
    Render();
    EXPECT_LT(At(180, 320).DistanceTo(GREEN), 0.01f);
    // Within a canvas, later siblings draw over earlier ones.
    MakeImage("Blue", low, {540, 960}, {300, 300}, "", BLUE);
    Render();
    EXPECT_LT(At(180, 320).DistanceTo(BLUE), 0.01f);
    EXPECT_LT(At(100, 320).DistanceTo(GREEN), 0.01f);
}

TEST_F(UiRendering, RectMaskClipsWhatLiesUnderIt)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* viewport = MakeRect("Viewport", canvas, {540, 960}, {300, 300});
    viewport->gameObject()->AddComponent<RectMask>();
    auto* content = scene.CreateGameObject("Content", viewport->gameObject())->AddComponent<RectTransform>();
    content->Stretch();
    content->SetSizeDelta({600, 600});  // twice the viewport each way
    content->gameObject()->AddComponent<Image>()->SetColor(RED);
    Render();
    // The viewport is 100 × 100 pixels about (180, 320).
    EXPECT_EQ(CountNear(RED, 0.01f), 100 * 100);
    EXPECT_EQ(CountDrawn(0, 0, 130, H) + CountDrawn(230, 0, W, H), 0);
}

TEST_F(UiRendering, RotationAndScaleOfTheTransformApply)
{
    auto* canvas = MakeCanvas("Canvas");
    Image* bar = MakeImage("Bar", canvas, {540, 960}, {600, 60}, "", RED);  // 200 × 20 pixels
    bar->transform().SetLocalRotation(Quat::Euler(0, 0, 90));
    Render();
    EXPECT_LT(At(180, 400).DistanceTo(RED), 0.01f) << "turned upright";
    EXPECT_LT(At(260, 320).a, 0.01f);
    bar->transform().SetLocalRotation(Quat::Identity());
    bar->transform().SetLocalScale({0.5f, 1, 1});
    Render();
    EXPECT_EQ(CountNear(RED, 0.01f), 100 * 20);
}

TEST_F(UiRendering, APressedButtonSinksItsFaceAndItsLabel)
{
    auto* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage("Button", canvas, {540, 960}, {600, 300}, "btn", GREEN);
    auto* button = image->gameObject()->AddComponent<Button>();
    auto* label = MakeRect("Label", image->gameObject(), {300, 150}, {600, 300})->gameObject()->AddComponent<Image>();
    label->SetColor(RED);
    label->rectTransform()->SetSizeDelta({60, 60});
    // The topmost row of the face and the label's middle row, in pixels.
    auto topOfFace = [&] {
        for (int y = H - 1; y >= 0; --y)
            if (At(180, y).a > 0.5f && At(180, y).g > 0.5f && At(180, y).r < 0.5f) return y;
        return -1;
    };
    auto labelRow = [&] {
        int sum = 0, n = 0;
        for (int y = 0; y < H; ++y)
            if (At(180, y).DistanceTo(RED) < 0.05f) sum += y, ++n;
        return n ? static_cast<float>(sum) / static_cast<float>(n) : -1.0f;
    };
    Render();
    int restTop = topOfFace();
    float restLabel = labelRow();
    ASSERT_GT(restTop, 0);

    Vec2 centre{180, 320};
    Input input;
    Input::SetCurrent(&input);
    auto* events = scene.CreateGameObject("Events")->AddComponent<UIEventSystem>();
    input.QueuePointerDown(centre);
    input.BeginFrame();
    events->Process();
    ASSERT_EQ(button->currentState(), SelectionState::Pressed);
    Render();
    Save("button_pressed");
    const float depth = engine::render::ButtonDepth(300) / 3.0f;  // in pixels
    EXPECT_NEAR(restTop - topOfFace(), depth, 1.5f) << "the face sinks by the button's depth";
    EXPECT_NEAR(restLabel - labelRow(), depth, 1.0f) << "what sits on the face sinks with it";
    Input::SetCurrent(nullptr);
}

TEST_F(UiRendering, ADisabledButtonIsGrey)
{
    auto* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage("Button", canvas, {540, 960}, {600, 300}, "btn_green", Color::White());
    auto* button = image->gameObject()->AddComponent<Button>();
    Render();
    Rgba live = At(180, 330);
    EXPECT_GT(live.g, live.r + 0.3f) << "green while interactable";
    button->interactable = false;
    button->LateUpdate();
    ASSERT_EQ(button->currentState(), SelectionState::Disabled);
    Render();
    Rgba grey = At(180, 330);
    EXPECT_LT(std::max({grey.r, grey.g, grey.b}) - std::min({grey.r, grey.g, grey.b}), 0.12f) << "grey when not";
}

TEST_F(UiRendering, TheTutorialHandTouchesWhatItIsPlacedOnWithItsFingertip)
{
    auto* canvas = MakeCanvas("Canvas");
    MakeImage("Hand", canvas, {540, 960}, {480, 480}, "hand", Color::White());  // 160 px about (180, 320)
    Render();
    int top = -1, topX = 0;
    for (int y = H - 1; y >= 0 && top < 0; --y)
        for (int x = 0; x < W; ++x)
            if (At(x, y).a > 0.5f) {
                top = y;
                topX = x;
                break;
            }
    ASSERT_GE(top, 0);
    EXPECT_GE(top, 320) << "the fingertip reaches the element's middle";
    EXPECT_LE(top, 320 + 24) << "and stops just past it";
    EXPECT_NEAR(topX, 180, 16);
}

TEST_F(UiRendering, AnUnknownSpriteWarnsOnceAndDrawsAPlainRectangle)
{
    auto* canvas = MakeCanvas("Canvas");
    MakeImage("Odd", canvas, {540, 960}, {600, 300}, "no_such_sprite", RED);
    LogCapture log;
    Render();
    Render();
    EXPECT_EQ(log.Count("no_such_sprite"), 1);
    EXPECT_EQ(CountNear(RED, 0.01f), IMAGE.Area());
}

TEST_F(UiRendering, EveryNamedSpriteDrawsSomethingInsideItsRectangle)
{
    auto* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage("Sprite", canvas, {540, 960}, {300, 300}, "", Color::White());
    LogCapture log;
    for (const std::string& name : engine::render::SpriteNames()) {
        image->sprite = name;
        Render();
        EXPECT_GT(CountDrawn(130, 270, 230, 370), 800) << name;
    }
    EXPECT_FALSE(log.Contains("UiRenderer", LogLevel::Warning));
}

}  // namespace ui_render_test
