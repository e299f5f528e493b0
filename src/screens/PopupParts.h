// Pieces the result, pre-level and purchase popups share: their layer with a group that fades it,
// the dimmed backdrop and the white panel with a ribbon title, buttons with a label and an icon,
// the coin-price tag and the progress bar.
#pragma once

#include <string>

#include "screens/ScreenLayout.h"

namespace engine::ui {
class CanvasGroup;
}
class StorePurchase;

namespace layout {

/// The drawn colours of the ribbon and of the labels on coloured buttons.
inline constexpr Color RIBBON_RED{0.98f, 0.36f, 0.44f};
inline constexpr Color RIBBON_BLUE{0.24f, 0.58f, 1.0f};
inline constexpr Color TRACK{0.12f, 0.16f, 0.35f, 0.25f};
inline constexpr Color COIN_GOLD{0.96f, 0.63f, 0.08f};

/// A popup's layer: the state's object with its Canvas, and a CanvasGroup so the whole popup fades.
GameObject* MakePopupLayer(Scene& scene, const PopupEntry& entry);

/// The dimmed backdrop and the panel between the given anchors.
RectTransform* AddPopupPanel(Scene& scene, GameState* state, GameObject* layer, Vec2 panelMin, Vec2 panelMax);
/// A ribbon across the panel's top edge carrying the title; returns the title text.
Text* AddRibbonTitle(Scene& scene, GameObject* panel, const std::string& title, Color ribbon = RIBBON_RED);
/// A button with a white label (soft dark edge) and, when given, an icon left of the label.
Button* MakeTextButton(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                       const char* sprite, const std::string& label, float fontSize, const char* icon = nullptr);
/// The label of a button made by MakeTextButton.
Text* ButtonLabel(Button* button);
/// A coin and an amount side by side, centred at `pos` under `parent`; returns the amount.
Text* AddCoinPrice(Scene& scene, GameObject* parent, Vec2 anchor, Vec2 pos, float height, const std::string& amount,
                   Color ink = WHITE);
/// A rounded track with a filled bar inside; returns the fill (horizontal, from the left).
Image* AddProgressBar(Scene& scene, const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                      Color fill);

/// The store's confirmation over the whole popup (a question, CONFIRM and CANCEL), hidden, and the
/// StorePurchase on the layer that asks it; `notice` is where the popup says how a purchase ended.
StorePurchase* AddStoreConfirmation(Scene& scene, GameObject* layer, Text* notice);

}  // namespace layout
