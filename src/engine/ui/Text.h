// A label on a canvas: the string, its font, size, colour, alignment and style, and the colour
// runs of its markup, ready for the renderer to lay out and draw.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextMarkup.h"

namespace engine::ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Cloneable<Text, Graphic> {
public:
    /// Labels let touches through by default, so a caption never shields the board.
    Text() { raycastTarget = false; }

    enum class Effect { None, Outline, Shadow };

    const std::string& text() const { return _text; }
    void SetText(std::string t) { _text = std::move(t); }
    std::string font;              ///< empty: the game's font
    float fontSize = 40;           ///< in layout units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool richText = true;          ///< parse the colour markup; off shows the tags as written
    Effect effect = Effect::None;  ///< the soft outline or drop shadow of labels on coloured buttons
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{2, -2};    ///< shadow offset, or outline thickness, in layout units

    /// The colour runs to draw, the text's colour where no markup says otherwise.
    std::vector<TextRun> Runs() const;

private:
    std::string _text;
};

}  // namespace engine::ui
