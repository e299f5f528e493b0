#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFixture.h"

namespace ui_test {

/// A 600×800 viewport in the middle of a 1080×1920 window (y 560–1360) over a list 2000 tall
/// hanging from its top.
class ScrollView : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        auto* canvas = MakeCanvas("Canvas");
        viewport = MakeRect("Viewport", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 800});
        viewport->gameObject()->AddComponent<Image>();
        viewport->gameObject()->AddComponent<RectMask>();
        scroll = viewport->gameObject()->AddComponent<ScrollRect>();
        content = scene.CreateGameObject("Content", viewport->gameObject())->AddComponent<RectTransform>();
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 2000});
        scroll->content = content;
        scroll->inertia = false;
    }
    /// Drags from `from` straight up or down by `dy` pixels over `steps` frames, then lets go.
    void Drag(Vec2 from, float dy, int steps = 4)
    {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo({from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(steps)});
        Release({from.x, from.y + dy});
    }
    float Y() const { return content->anchoredPosition().y; }

    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollView, DraggingMovesTheContentWithinItsEnds)
{
    Frame();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "starts at the top";

    // The drag starts once past the threshold and follows the finger from there, without a jump.
    Press({540, 700});
    MoveTo({540, 720});
    EXPECT_TRUE(events->dragging());
    EXPECT_FLOAT_EQ(Y(), 0);
    MoveTo({540, 1020});
    Release({540, 1020});
    EXPECT_FLOAT_EQ(Y(), 300);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-4f);

    Drag({540, 600}, 3000);
    EXPECT_FLOAT_EQ(Y(), 1200) << "the list's bottom stops at the viewport's bottom";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    Drag({540, 1300}, -5000);
    EXPECT_FLOAT_EQ(Y(), 0) << "and its top at the viewport's top";

    Drag({540, 700}, 300);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0) << "no sideways scroll unless asked";
}

TEST_F(ScrollView, NormalizedPositionSetsTheScrollAndIsClamped)
{
    std::vector<Vec2> changes;
    scroll->onValueChanged += [&](Vec2 p) { changes.push_back(p); };
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(Y(), 600);
    scroll->SetVerticalNormalizedPosition(-2);
    EXPECT_FLOAT_EQ(Y(), 1200);
    scroll->SetVerticalNormalizedPosition(1.5f);
    EXPECT_FLOAT_EQ(Y(), 0);
    EXPECT_EQ(changes.size(), 3u);

    // A list that shrank below the bottom is pulled back on the next frame.
    scroll->SetVerticalNormalizedPosition(0);
    content->SetSizeDelta({0, 1000});
    Frame();
    EXPECT_FLOAT_EQ(Y(), 200);
}

TEST_F(ScrollView, AListShorterThanTheViewDoesNotScroll)
{
    content->SetSizeDelta({0, 300});
    Drag({540, 700}, 300);
    EXPECT_FLOAT_EQ(Y(), 0);
    Drag({540, 1300}, -300);
    EXPECT_FLOAT_EQ(Y(), 0);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(Y(), 0);
}

TEST_F(ScrollView, AButtonInTheListClicksOnATapButLetsGoWhenTheListIsDragged)
{
    auto* row = MakeButton("Row", content->gameObject(), {300, 1900});  // near the list's top: y 1260
    ClickCounter clicks(row);
    std::vector<bool> ups;
    row->onPointerUp += [&](const PointerEventData& e) { ups.push_back(e.dragging); };

    Tap({540, 1260});
    EXPECT_EQ(clicks.clicks, 1);

    Press({540, 1260});
    MoveTo({540, 1275});
    EXPECT_EQ(ups.size(), 2u) << "the drag took the press over";
    EXPECT_EQ(row->currentState(), SelectionState::Normal);
    MoveTo({540, 1335});
    Release({540, 1335});
    EXPECT_EQ(clicks.clicks, 1);
    EXPECT_FLOAT_EQ(Y(), 60);
    EXPECT_EQ(ups.size(), 2u) << "one release per press";
}

TEST_F(ScrollView, AFlickGlidesToAStopWithoutPassingTheEnd)
{
    scroll->inertia = true;
    Drag({540, 600}, 240, 6);
    float released = Y();
    EXPECT_GT(scroll->velocity().y, 0);
    float last = released;
    for (int i = 0; i < 10; ++i) {
        Frame();
        EXPECT_GT(Y(), last) << "still gliding after frame " << i;
        last = Y();
    }
    for (int i = 0; i < 600 && scroll->velocity().y != 0; ++i) Frame();
    EXPECT_EQ(scroll->velocity().y, 0);
    float rest = Y();
    EXPECT_GT(rest, released + 100);
    EXPECT_LT(rest, 1200);

    // A second, harder flick runs into the end and stops there.
    Drag({540, 600}, 600, 6);
    for (int i = 0; i < 600 && scroll->velocity().y != 0; ++i) Frame();
    EXPECT_FLOAT_EQ(Y(), 1200);

    // A touch stops a glide.
    Drag({540, 1300}, -400, 4);
    Frame();
    ASSERT_NE(scroll->velocity().y, 0);
    Press({540, 900});
    EXPECT_EQ(scroll->velocity().y, 0);
    Release({540, 900});
}

TEST_F(ScrollView, SidewaysListsScrollOnTheirOwnAxis)
{
    // A strip 1500 wide starting at the viewport's left edge.
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({1500, 0});
    content->SetAnchoredPosition({0, 0});
    scroll->horizontal = true;
    scroll->vertical = false;
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);

    Press({800, 960});
    MoveTo({780, 960});
    MoveTo({500, 1200});  // the vertical part of the drag is ignored
    Release({500, 1200});
    EXPECT_EQ(content->anchoredPosition(), (Vec2{-280, 0}));
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 280.0f / 900, 1e-4f);

    Press({800, 960});
    MoveTo({790, 960});
    MoveTo({-2000, 960});
    Release({-2000, 960});
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -900) << "the strip's right end stops at the viewport's";
    scroll->SetHorizontalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
}

}  // namespace ui_test
