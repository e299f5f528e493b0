/*
 * Builds popup pieces from the layout helpers: a function creates its rects under the parent it is
 * given, dresses them with images and text, and returns the object or component the caller will go
 * on using. A popup makes its layer first, puts its state on it and then hands both to the panel
 * step. Pieces made here are also found again by child name, so the names are part of how the
 * functions fit together. The store confirmation is the one piece with behaviour of its own: its
 * two buttons call the StorePurchase it adds to the layer.
 */
#include "screens/PopupParts.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "economy/StorePurchase.h"
#include "screens/GameState.h"

namespace layout {

namespace {
// The soft dark edge of light labels on coloured buttons and ribbons.
constexpr Color LABEL_EDGE{0.1f, 0.1f, 0.2f, 0.45f};
}  // namespace

GameObject* MakePopupLayer(Scene& scene, const PopupEntry& entry)
{
    GameObject* layer = MakeLayer(scene, entry.name, entry.sortingOrder);
    layer->AddComponent<engine::ui::CanvasGroup>();
    return layer;
}

RectTransform* AddPopupPanel(Scene& scene, GameState* state, GameObject* layer, Vec2 panelMin, Vec2 panelMax)
{
    return AddBackdropAndPanel(scene, state, layer, "popup_dim", DIM, panelMin, panelMax, "panel_rounded", PANEL);
}

Text* AddRibbonTitle(Scene& scene, GameObject* panel, const std::string& title, Color ribbon)
{
    auto* band = MakePinned(scene, "Ribbon", panel, {0.5f, 1}, {0, 0}, {800, 150});
    AddImage(band, "ribbon", ribbon);
    Text* text = AddText(MakeRect(scene, "Title", band->gameObject(), {0.08f, 0.1f}, {0.92f, 1}), title, 66, WHITE);
    text->effect = Text::Effect::Outline;
    // The outline is the ribbon's own colour darkened channel by channel, so it follows whatever
    // ribbon is passed: RIBBON_RED (0.98, 0.36, 0.44) gives about (0.34, 0.07, 0.13).
    text->effectColor = {ribbon.r * 0.35f, ribbon.g * 0.2f, ribbon.b * 0.3f, 0.6f};
    text->effectDistance = {3, -3};
    return text;
}

Button* MakeTextButton(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                       const char* sprite, const std::string& label, float fontSize, const char* icon)
{
    Button* button = MakeButton(scene, name, parent, anchor, pos, size, sprite, WHITE);
    GameObject* root = button->gameObject();
    // The face sits above the button's darker bottom edge: content is centred on the face.
    const float lift = size.y * 0.07f;
    // Without an icon the label spans nearly the full width. With one it starts at the icon's
    // right edge, as a fraction of the button: at 560 x 180 the icon is 93.6 wide around x = 75.6,
    // so the label starts at 122.4 / 560, about 0.22.
    Vec2 labelMin{0.06f, 0}, labelMax{0.94f, 1};
    if (icon) {
        const float iconSize = size.y * 0.52f;
        auto* pic = MakePinned(scene, "Icon", root, {0, 0.5f}, {size.y * 0.42f, lift}, {iconSize, iconSize});
        AddImage(pic, icon, WHITE);
        labelMin.x = (size.y * 0.42f + iconSize * 0.5f) / size.x;
    }
    // ButtonLabel searches for the name "Label"; renaming this child would make that search return
    // null.
    auto* labelRect = MakeRect(scene, "Label", root, labelMin, labelMax, {0, lift});
    Text* text = AddText(labelRect, label, fontSize, WHITE);
    text->effect = Text::Effect::Outline;
    text->effectColor = LABEL_EDGE;
    text->effectDistance = {3, -3};
    return button;
}

Text* ButtonLabel(Button* button)
{
    // A null button, or one with no "Label" child, gives null, so callers must be ready for it.
    engine::Transform* label = button ? button->gameObject()->transform().Find("Label") : nullptr;
    return label ? label->gameObject()->GetComponent<Text>() : nullptr;
}

Text* AddCoinPrice(Scene& scene, GameObject* parent, Vec2 anchor, Vec2 pos, float height, const std::string& amount,
                   Color ink)
{
    // Room for the coin and four digits.
    auto* group = MakePinned(scene, "Price", parent, anchor, pos, {height * 2.9f, height});
    // The coin is as wide as the tag is high and touches its left edge. At height 50 the tag is
    // 145 wide, the coin takes 0 to 50 and the amount starts at 0.4 * 145 = 58.
    auto* coin = MakePinned(scene, "Coin", group->gameObject(), {0, 0.5f}, {height * 0.5f, 0}, {height, height});
    AddImage(coin, "coin", WHITE);
    auto* rect = MakeRect(scene, "Amount", group->gameObject(), {0.4f, 0}, {1, 1});
    Text* text = AddText(rect, amount, height * 0.72f, ink, TextAnchor::MiddleLeft);
    // Only exactly WHITE ink gets the dark edge; coloured ink is drawn plain.
    if (ink == WHITE) {
        text->effect = Text::Effect::Outline;
        text->effectColor = LABEL_EDGE;
        text->effectDistance = {3, -3};
    }
    return text;
}

Image* AddProgressBar(Scene& scene, const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Color fill)
{
    auto* track = MakeRect(scene, name, parent, anchorMin, anchorMax);
    AddImage(track, "bar_track", TRACK);
    auto* fillRect = MakeRect(scene, "Fill", track->gameObject(), {0, 0}, {1, 1});
    Image* bar = AddImage(fillRect, "bar_fill", fill);
    // The fill rect keeps the track's full size, and progress is shown through the fill amount. It
    // starts at 0, so the bar is empty until the caller sets it.
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0);
    return bar;
}

StorePurchase* AddStoreConfirmation(Scene& scene, GameObject* layer, Text* notice)
{
    auto* purchase = layer->AddComponent<StorePurchase>();
    auto* confirm = MakeRect(scene, "ConfirmPurchase", layer, {0, 0}, {1, 1});
    AddImage(confirm, "", {0.05f, 0.04f, 0.12f, 0.6f}, true);
    auto* cpanel = MakeRect(scene, "ConfirmPanel", confirm->gameObject(), {0.1f, 0.4f}, {0.9f, 0.6f});
    AddImage(cpanel, "panel_rounded", PANEL);
    GameObject* cp = cpanel->gameObject();
    purchase->ConfirmText = MakeLabel(scene, "ConfirmText", cp, {0.05f, 0.5f}, {0.95f, 0.92f}, "", 44, INK);
    MakeTextButton(scene, "Confirm", cp, {0.28f, 0.24f}, {0, 0}, {320, 110}, "btn_green", "CONFIRM", 44)->onClick +=
        [purchase] { purchase->OnConfirmClicked(); };
    MakeTextButton(scene, "Cancel", cp, {0.72f, 0.24f}, {0, 0}, {320, 110}, "btn_red", "CANCEL", 44)->onClick +=
        [purchase] { purchase->OnCancelClicked(); };
    purchase->Confirm = confirm->gameObject();
    // Hidden only after the whole question is built and wired; Confirm holds its root, so this one
    // object switches backdrop, panel and buttons together.
    purchase->Confirm->SetActive(false);
    purchase->Notice = notice;
    return purchase;
}

}  // namespace layout
