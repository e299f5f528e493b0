// The pieces of a one-time booster tutorial on one screen: the dark cover, the description panel
// with its text, the moving hand and the arrow, the container the booster buttons normally sit in
// and the container above the cover they are lifted into (the same rectangle, later in drawing
// order). The in-level screen and the pre-level popup each build one set.
#pragma once

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

struct BoosterTutorialParts {
    engine::ui::RectTransform* cover = nullptr;
    engine::ui::RectTransform* description = nullptr;
    engine::ui::Text* des = nullptr;
    engine::ui::RectTransform* hand = nullptr;
    engine::ui::RectTransform* pointy = nullptr;
    engine::ui::RectTransform* innerParent = nullptr;
    engine::ui::RectTransform* outerParent = nullptr;
};
