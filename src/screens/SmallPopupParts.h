// Pieces the small popups are laid out from: a title ribbon, round icon buttons with a caption
// under them, and wide buttons with a label, in the look of the other popups.
#pragma once

#include "screens/ScreenLayout.h"

namespace layout::small_popup {

/// A ribbon across the top edge of `panel` with the title on it.
Text* AddTitleRibbon(Scene& scene, GameObject* panel, const std::string& title, Color ribbonColor);

/// A round button of `size` at `anchor` on `parent`, the sprite drawing the face (and its icon when
/// the sprite has one); `icon`, when given, is laid over the face. A caption sits under it.
Button* MakeRoundButton(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, float size,
                        const char* sprite, const char* icon, const std::string& caption);

/// A wide button with a white label on it.
Button* MakeTextButton(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 size, const char* sprite,
                       const std::string& label, float fontSize = 58);

/// The red close button in the panel's top-right corner.
Button* MakeCloseButton(Scene& scene, GameObject* panel);

}  // namespace layout::small_popup
