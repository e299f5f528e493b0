// Lays a label out in its rectangle: colour runs broken into lines (at line breaks, and at spaces
// where a line would overflow the rectangle's width), each line placed by the nine-way alignment.
// Middle alignments centre the capitals, which is what reads as centred on a button. Works
// without a GL context, so the game can measure a label before it is drawn.
#pragma once

#include <string>
#include <vector>

#include "engine/render/interface/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace engine::render {

struct TextQuad {
    Vec2 min, max;   ///< in the element's own space (layout units)
    int atlasX = 0, atlasY = 0, atlasW = 0, atlasH = 0;
    Color color;
};

struct TextLayoutResult {
    std::vector<TextQuad> quads;
    int lines = 0;
    float width = 0;   ///< the widest line, layout units
    float height = 0;  ///< from the first line's ascender to the last line's descender
};

struct TextLayoutOptions {
    float fontSize = 40;
    engine::ui::TextAnchor alignment = engine::ui::TextAnchor::UpperLeft;
    bool wrap = true;  ///< break lines at spaces to fit the rectangle's width
};

TextLayoutResult LayoutText(Font& font, const std::vector<engine::ui::TextRun>& runs, const engine::ui::Rect& rect,
                            const TextLayoutOptions& options);

/// The size a label needs to show its text on the lines it asks for, without wrapping (layout
/// units); zero when no font can be loaded.
Vec2 PreferredTextSize(const engine::ui::Text& text);

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& s);

}  // namespace engine::render
