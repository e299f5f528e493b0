#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

namespace ui_test {
namespace {

/// Writes every pointer event it gets as "name:kind" (with "!" when not interactable).
struct PointerLog : Cloneable<PointerLog>, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler,
                    IPointerEnterHandler, IPointerExitHandler {
    std::vector<std::string>* log = nullptr;
    void Say(const char* kind, const PointerEventData& e)
    {
        if (log) log->push_back(name() + ":" + kind + (e.interactable ? "" : "!"));
    }
    void OnPointerDown(PointerEventData& e) override { Say("down", e); }
    void OnPointerUp(PointerEventData& e) override { Say("up", e); }
    void OnPointerClick(PointerEventData& e) override { Say("click", e); }
    void OnPointerEnter(PointerEventData& e) override { Say("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Say("exit", e); }
};

using Log = std::vector<std::string>;

}  // namespace

class UIEvents : public UiTest {
protected:
    PointerLog* Watch(Component* c, Log& log)
    {
        auto* p = c->gameObject()->AddComponent<PointerLog>();
        p->log = &log;
        return p;
    }
};

TEST_F(UIEvents, ATapDeliversEnterDownUpClickExitAndMarksThePointerOverUI)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* button = MakeButton("Play", canvas, {540, 960});
    ClickCounter counter(button);
    Log log;
    Watch(button, log);

    Press({540, 960});
    EXPECT_TRUE(input.PointerOverUI());
    EXPECT_EQ(button->currentState(), SelectionState::Pressed);
    Frame();  // held
    EXPECT_TRUE(input.PointerOverUI()) << "for the whole press";
    Release({540, 960});
    EXPECT_TRUE(input.PointerOverUI()) << "the release belongs to the press";
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(log, (Log{"Play:enter", "Play:down", "Play:up", "Play:click", "Play:exit"}));
    EXPECT_EQ(button->currentState(), SelectionState::Normal);
    Frame();
    EXPECT_FALSE(input.PointerOverUI());

    // A press on nothing leaves the pointer to the board.
    Press({50, 50});
    EXPECT_FALSE(input.PointerOverUI());
    Release({50, 50});
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(UIEvents, HigherSortingOrderWinsWhateverTheCreationOrder)
{
    auto* top = MakeCanvas("Top", 10);
    auto* bottom = MakeCanvas("Bottom", 0);
    auto* upper = MakeButton("Upper", top, {540, 960});
    auto* lower = MakeButton("Lower", bottom, {540, 960});
    ClickCounter upperClicks(upper), lowerClicks(lower);

    Tap({540, 960});
    EXPECT_EQ(upperClicks.clicks, 1);
    EXPECT_EQ(lowerClicks.clicks, 0);

    top->GetComponent<Canvas>()->SetEnabled(false);  // a hidden layer takes no touches
    Tap({540, 960});
    EXPECT_EQ(lowerClicks.clicks, 1);

    top->GetComponent<Canvas>()->SetEnabled(true);
    bottom->GetComponent<Canvas>()->sortingOrder = 20;
    Tap({540, 960});
    EXPECT_EQ(lowerClicks.clicks, 2);
    EXPECT_EQ(upperClicks.clicks, 1);

    // Equal orders: the layer later in the hierarchy is on top.
    bottom->GetComponent<Canvas>()->sortingOrder = 10;
    Tap({540, 960});
    EXPECT_EQ(lowerClicks.clicks, 3);
}

TEST_F(UIEvents, LaterSiblingsAndDeeperChildrenAreHitFirst)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* first = MakeButton("First", canvas, {540, 960});
    auto* second = MakeButton("Second", canvas, {540, 960});
    auto* child = MakeButton("Child", first->gameObject(), {100, 50}, {50, 50});  // centred on its parent
    ClickCounter firstClicks(first), secondClicks(second), childClicks(child);

    Tap({540, 960});
    EXPECT_EQ(secondClicks.clicks, 1);

    first->transform().SetAsLastSibling();
    Tap({540, 960});
    EXPECT_EQ(childClicks.clicks, 1) << "a child draws over its parent";
    Tap({450, 960});
    EXPECT_EQ(firstClicks.clicks, 1) << "beside the child, the parent";

    first->gameObject()->SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(secondClicks.clicks, 2) << "hidden elements are not hit";
}

// The layers are kept between touches: every change to what they hold must be seen by the next hit
// test, including changes made between two tests in the same frame.
TEST_F(UIEvents, EachRaycastSeesTheInterfaceAsItIsNow)
{
    const Vec2 at{540, 960};
    auto hit = [&]() -> GameObject* {
        Graphic* g = UIEventSystem::Raycast(scene, at);
        return g ? g->gameObject() : nullptr;
    };
    auto* base = MakeCanvas("Base", 0);
    Image* under = MakeFullImage("Under", base);
    EXPECT_EQ(hit(), under->gameObject());

    // A canvas made over it.
    auto* popup = MakeCanvas("Popup", 5);
    EXPECT_EQ(hit(), under->gameObject()) << "an empty layer hits nothing";
    Image* shield = MakeFullImage("Shield", popup);
    EXPECT_EQ(hit(), shield->gameObject());

    // Switched off and on, the object and then the graphic.
    popup->SetActive(false);
    EXPECT_EQ(hit(), under->gameObject());
    popup->SetActive(true);
    EXPECT_EQ(hit(), shield->gameObject());
    shield->SetEnabled(false);
    EXPECT_EQ(hit(), under->gameObject());
    shield->SetEnabled(true);
    EXPECT_EQ(hit(), shield->gameObject());

    // The canvas moved under a hidden object, then out again; the shield moved to the bottom layer.
    auto* hidden = scene.CreateGameObject("Hidden");
    hidden->SetActive(false);
    popup->transform().SetParent(&hidden->transform(), false);
    EXPECT_EQ(hit(), under->gameObject());
    popup->transform().SetParent(nullptr, false);
    EXPECT_EQ(hit(), shield->gameObject());
    shield->transform().SetParent(&base->transform(), false);
    EXPECT_EQ(hit(), shield->gameObject()) << "last child of the bottom layer";
    shield->transform().SetAsFirstSibling();
    EXPECT_EQ(hit(), under->gameObject());

    // A graphic added to an object already there, and one destroyed.
    auto* cover = popup->GetComponent<Canvas>();
    Image* late = MakeFullImage("Late", popup);
    EXPECT_EQ(hit(), late->gameObject());
    late->gameObject()->AddComponent<Image>();
    ASSERT_EQ(hit(), late->gameObject());
    scene.Destroy(late->gameObject());
    EXPECT_EQ(hit(), under->gameObject()) << "asked for destruction: gone at once";
    scene.FlushDestroyed();
    EXPECT_EQ(hit(), under->gameObject());

    // The canvas component itself: a new order, destroyed, one added elsewhere.
    Image* top = MakeFullImage("Top", popup);
    EXPECT_EQ(hit(), top->gameObject());
    cover->sortingOrder = -1;
    EXPECT_EQ(hit(), under->gameObject());
    cover->sortingOrder = 5;
    EXPECT_EQ(hit(), top->gameObject());
    scene.Destroy(cover);
    scene.FlushDestroyed();
    EXPECT_EQ(hit(), under->gameObject()) << "graphics outside any canvas are not hit";
    popup->AddComponent<Canvas>()->sortingOrder = 5;
    EXPECT_EQ(hit(), top->gameObject());
    scene.Destroy(popup);
    scene.FlushDestroyed();
    EXPECT_EQ(hit(), under->gameObject());
}

TEST_F(UIEvents, ARaycastGraphicWithoutAHandlerPassesItsEventsToTheFirstHandlerAbove)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* button = MakeButton("Shop", canvas, {540, 960}, {400, 200});
    auto* icon = MakeRect("Icon", button->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    icon->gameObject()->AddComponent<Image>();
    auto* label = MakeRect("Label", button->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    label->gameObject()->AddComponent<Text>()->SetText("Shop");  // labels take no touches
    ClickCounter clicks(button);
    Log log;
    Watch(button, log);

    EXPECT_EQ(UIEventSystem::Raycast(scene, {540, 960})->gameObject(), icon->gameObject());
    Press({540, 960});
    MoveTo({680, 960});  // from the icon onto the button's own image: still the same button
    Release({680, 960});
    EXPECT_EQ(clicks.clicks, 1);
    EXPECT_EQ(log, (Log{"Shop:enter", "Shop:down", "Shop:up", "Shop:click", "Shop:exit"}));
}

TEST_F(UIEvents, TheShieldSwallowsEveryTouch)
{
    auto* screen = MakeCanvas("Screen", 0);
    auto* button = MakeButton("Play", screen, {540, 960});
    ClickCounter clicks(button);
    auto* overlay = MakeCanvas("Overlay", 100);
    auto* shield = MakeFullImage("Shield", overlay);
    shield->SetColor(Color::Clear());  // invisible, yet it catches touches

    Press({540, 960});
    EXPECT_TRUE(input.PointerOverUI()) << "the board must not get a shielded touch either";
    Release({540, 960});
    EXPECT_EQ(clicks.clicks, 0);

    shield->gameObject()->SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(clicks.clicks, 1);

    shield->gameObject()->SetActive(true);
    shield->raycastTarget = false;
    Tap({540, 960});
    EXPECT_EQ(clicks.clicks, 2);
}

TEST_F(UIEvents, NonInteractableButtonsGiveNoClickButTheirPressStillArrivesFlagged)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* button = MakeButton("Buy", canvas, {540, 960});
    ClickCounter clicks(button);
    Log log;
    Watch(button, log);
    std::vector<bool> downs;
    button->onPointerDown += [&](const PointerEventData& e) { downs.push_back(e.interactable); };
    std::vector<SelectionState> states;
    button->onStateChanged += [&](SelectionState s) { states.push_back(s); };

    button->interactable = false;
    Frame();  // the state catches up in the late hooks
    EXPECT_EQ(button->currentState(), SelectionState::Disabled);
    Tap({540, 960});
    EXPECT_EQ(clicks.clicks, 0);
    EXPECT_EQ(downs, (std::vector<bool>{false}));
    EXPECT_EQ(log, (Log{"Buy:enter!", "Buy:down!", "Buy:up!", "Buy:click!", "Buy:exit!"}));
    EXPECT_TRUE(input.PointerOverUI()) << "a disabled button still keeps the touch from the board";

    // A group above that forbids interaction does the same, and lifting it restores clicks.
    button->interactable = true;
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks.clicks, 0);
    EXPECT_EQ(downs, (std::vector<bool>{false, false}));
    group->interactable = true;
    Tap({540, 960});
    EXPECT_EQ(clicks.clicks, 1);
    EXPECT_EQ(downs, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(states, (std::vector<SelectionState>{SelectionState::Disabled, SelectionState::Normal, SelectionState::Pressed,
                                                   SelectionState::Normal}));
}

// A button remembers the groups above it between frames; each way the groups above can change
// must reach it: a group made or destroyed above, the button or a parent moved, a group switched.
TEST_F(UIEvents, AButtonSeesEveryChangeOfTheGroupsAboveIt)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = MakeFullImage("Panel", canvas)->gameObject();
    auto* button = MakeButton("Buy", panel, {540, 960});
    auto* locked = MakeCanvas("Locked");
    locked->AddComponent<CanvasGroup>()->interactable = false;
    auto takes = [&] {
        Frame();
        return button->IsInteractable() && button->currentState() != SelectionState::Disabled;
    };
    ASSERT_TRUE(takes());

    auto* group = panel->AddComponent<CanvasGroup>();  // made above after the first look
    group->interactable = false;
    EXPECT_FALSE(takes());
    group->SetEnabled(false);
    EXPECT_TRUE(takes()) << "a disabled group holds nothing";
    group->SetEnabled(true);
    EXPECT_FALSE(takes());
    scene.Destroy(group);
    EXPECT_TRUE(button->IsInteractable()) << "a group whose destruction is asked for no longer counts";
    EXPECT_TRUE(takes());

    button->transform().SetParent(&locked->transform());  // the button moves under a locked group
    EXPECT_FALSE(takes());
    button->transform().SetParent(&panel->transform());
    EXPECT_TRUE(takes());
    panel->transform().SetParent(&locked->transform());  // or a parent of it does
    EXPECT_FALSE(takes());
    panel->transform().SetParent(&canvas->transform());
    EXPECT_TRUE(takes());

    // A copy of a locked branch with a button: each button answers from its own branch's group.
    auto* lockedButton = MakeButton("Sell", locked, {540, 960});
    Frame();
    ASSERT_FALSE(lockedButton->IsInteractable());
    GameObject* copy = scene.Instantiate(*locked);
    Transform* copied = copy->transform().Find("Sell");
    ASSERT_NE(copied, nullptr);
    copy->GetComponent<CanvasGroup>()->interactable = true;
    Frame();
    EXPECT_TRUE(copied->gameObject()->GetComponent<Button>()->IsInteractable());
    EXPECT_FALSE(lockedButton->IsInteractable());
}

TEST_F(UIEvents, AGroupThatDoesNotBlockRaycastsLetsTouchesThrough)
{
    auto* screen = MakeCanvas("Screen", 0);
    auto* button = MakeButton("Play", screen, {540, 960});
    ClickCounter clicks(button);
    auto* popup = MakeCanvas("Popup", 10);
    auto* panel = MakeFullImage("Panel", popup);
    auto* close = MakeButton("Close", panel->gameObject(), {540, 960});
    ClickCounter closeClicks(close);
    auto* group = popup->AddComponent<CanvasGroup>();

    Tap({540, 960});
    EXPECT_EQ(closeClicks.clicks, 1);

    group->blocksRaycasts = false;  // a fading popup: seen, not touched
    Tap({540, 960});
    EXPECT_EQ(clicks.clicks, 1);
    EXPECT_EQ(closeClicks.clicks, 1);

    group->SetEnabled(false);  // a switched-off group has no say
    Tap({540, 960});
    EXPECT_EQ(closeClicks.clicks, 2);
}

TEST_F(UIEvents, SlidingOffAndBackOntoAPressedButton)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* button = MakeButton("Play", canvas, {540, 960});
    ClickCounter clicks(button);
    Log log;
    Watch(button, log);

    Press({540, 960});
    MoveTo({540, 300});
    EXPECT_EQ(button->currentState(), SelectionState::Normal) << "the pressed look leaves with the finger";
    MoveTo({560, 970});
    EXPECT_EQ(button->currentState(), SelectionState::Pressed) << "and comes back with it";
    Release({560, 970});
    EXPECT_EQ(clicks.clicks, 1);
    EXPECT_EQ(log, (Log{"Play:enter", "Play:down", "Play:exit", "Play:enter", "Play:up", "Play:click", "Play:exit"}));

    // Released elsewhere: the button hears the release but there is no click.
    log.clear();
    Press({540, 960});
    MoveTo({540, 300});
    Release({540, 300});
    EXPECT_EQ(clicks.clicks, 1);
    EXPECT_EQ(log, (Log{"Play:enter", "Play:down", "Play:exit", "Play:up"}));

    // Pressed elsewhere and released on it: no click either.
    log.clear();
    Press({540, 300});
    MoveTo({540, 960});
    Release({540, 960});
    EXPECT_EQ(clicks.clicks, 1);
    EXPECT_EQ(log, (Log{"Play:enter", "Play:exit"}));
}

TEST_F(UIEvents, MasksClipTouchesAndDownAndUpInOneFrameStillClick)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* viewport = MakeRect("Viewport", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    viewport->gameObject()->AddComponent<RectMask>();
    auto* inside = MakeButton("Inside", viewport->gameObject(), {200, 200});
    auto* outside = MakeButton("Outside", viewport->gameObject(), {200, 600});  // scrolled above the view
    ClickCounter insideClicks(inside), outsideClicks(outside);

    input.QueuePointerDown({540, 960});
    input.QueuePointerUp({540, 960});
    Frame();
    EXPECT_EQ(insideClicks.clicks, 1);

    Tap({540, 1360});
    EXPECT_EQ(outsideClicks.clicks, 0);
    Rect clip;
    ASSERT_TRUE(RectMask::ClipRectFor(outside->gameObject(), clip));
    EXPECT_EQ(clip, (Rect{340, 760, 400, 400}));
}

TEST_F(UIEvents, AHandlerThatHidesItsButtonMidPressEndsCleanly)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* button = MakeButton("Close", canvas, {540, 960});
    button->onPointerDown += [&](const PointerEventData&) { button->gameObject()->SetActive(false); };
    ClickCounter clicks(button);
    Press({540, 960});
    Frame();
    Release({540, 960});
    EXPECT_EQ(clicks.clicks, 0);
    EXPECT_EQ(button->currentState(), SelectionState::Normal);
    EXPECT_EQ(events->pressTarget(), nullptr);
}

}  // namespace ui_test
