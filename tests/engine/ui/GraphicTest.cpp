#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

namespace ui_test {

class Graphics : public UiTest {};

TEST_F(Graphics, FillAmountIsClampedAndNaNFallsBackToZero)
{
    auto* image = MakeFullImage("Bar", MakeCanvas("Canvas"));
    struct Case { float in, out; };
    const Case cases[] = {{0.25f, 0.25f}, {-0.5f, 0}, {1.7f, 1}, {1, 1}, {0, 0},
                          {std::numeric_limits<float>::infinity(), 1}, {-std::numeric_limits<float>::infinity(), 0}};
    for (auto [in, out] : cases) {
        image->SetFillAmount(in);
        EXPECT_FLOAT_EQ(image->fillAmount(), out) << in;
    }
    image->SetFillAmount(0.6f);
    LogCapture log;
    image->SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(image->fillAmount(), 0);
    EXPECT_TRUE(log.Contains("fill amount NaN", LogLevel::Warning));
}

TEST_F(Graphics, NestedGroupsMultiplyTheirAlphaIntoTheDrawnColour)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = MakeFullImage("Panel", canvas);
    auto* icon = MakeFullImage("Icon", panel->gameObject());
    icon->SetColor({1, 0.5f, 0, 0.8f});
    auto* outer = canvas->AddComponent<CanvasGroup>();
    auto* inner = panel->gameObject()->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);

    EXPECT_FLOAT_EQ(icon->DrawColor().a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(icon->DrawColor().g, 0.5f) << "only alpha fades";
    EXPECT_FLOAT_EQ(panel->DrawColor().a, 0.25f);
    EXPECT_FLOAT_EQ(icon->color().a, 0.8f) << "the graphic's own colour is untouched";

    inner->SetEnabled(false);
    EXPECT_FLOAT_EQ(icon->DrawColor().a, 0.8f * 0.5f);

    outer->SetAlpha(3);
    EXPECT_FLOAT_EQ(outer->alpha(), 1);
    outer->SetAlpha(-1);
    EXPECT_FLOAT_EQ(outer->alpha(), 0);
    LogCapture log;
    outer->SetAlpha(std::nanf(""));
    EXPECT_FLOAT_EQ(outer->alpha(), 0);
    EXPECT_TRUE(log.Contains("alpha", LogLevel::Warning));
}

TEST_F(Graphics, LayersListWhatIsDrawnBackToFront)
{
    auto* hud = MakeCanvas("Hud", 5);
    auto* back = MakeFullImage("Back", hud);
    auto* front = MakeFullImage("Front", hud);
    auto* inFront = MakeFullImage("FrontChild", front->gameObject());
    auto* hidden = MakeFullImage("Hidden", hud);
    hidden->gameObject()->SetActive(false);
    auto* off = MakeFullImage("Off", hud);
    off->SetEnabled(false);
    auto* popup = MakeCanvas("Popup", 1);
    auto* label = MakeFullImage("PopupPanel", popup);
    auto* nested = scene.CreateGameObject("Nested", front->gameObject());
    nested->AddComponent<RectTransform>();
    nested->AddComponent<Canvas>()->sortingOrder = 9;
    auto* nestedImage = MakeFullImage("NestedImage", nested);
    scene.CreateGameObject("Loose")->AddComponent<Image>();  // outside any canvas: not drawn

    auto layers = Canvas::CollectLayers(scene);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].canvas, popup->GetComponent<Canvas>());
    EXPECT_EQ(layers[0].graphics, (std::vector<Graphic*>{label}));
    EXPECT_EQ(layers[1].canvas, hud->GetComponent<Canvas>());
    EXPECT_EQ(layers[1].graphics, (std::vector<Graphic*>{back, front, inFront}));
    EXPECT_EQ(layers[2].graphics, (std::vector<Graphic*>{nestedImage}));

    nested->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(Canvas::CollectLayers(scene).size(), 2u);
}

TEST_F(Graphics, TextRunsFollowTheTextColourAndTheRichTextSwitch)
{
    auto* text = MakeCanvas("Canvas")->AddComponent<Text>();
    text->SetColor({1, 1, 1, 0.5f});
    text->SetText("Get <color=#FFD700>100</color> coins");
    auto runs = text->Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "100");
    EXPECT_NEAR(runs[1].color.g, 215.0f / 255, 1e-5f);
    EXPECT_FLOAT_EQ(runs[1].color.a, 0.5f) << "fading the text fades its coloured words";
    EXPECT_EQ(runs[0].color, (Color{1, 1, 1, 0.5f}));

    text->richText = false;
    EXPECT_EQ(text->Runs(), (std::vector<TextRun>{{"Get <color=#FFD700>100</color> coins", {1, 1, 1, 0.5f}}}));
    EXPECT_FALSE(text->raycastTarget);
}

}  // namespace ui_test
