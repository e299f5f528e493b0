/*
 * Turns coloured text runs into positioned glyph quads. The runs are decoded from UTF-8 into one
 * flat list of characters that remember their run, the list is cut into lines, and each line is
 * then placed by the alignment with y growing upward. Measuring and placing must add up advances
 * and kerning in the same way, or centred and right-aligned lines would drift. PreferredTextSize
 * uses the same path with wrapping off and keeps only the size.
 */
#include "engine/render/interface/TextLayout.h"

#include <algorithm>

namespace engine::render {
namespace {

using engine::ui::TextAnchor;

// The run index leads back to the colour once the runs have been joined, so a line can break
// inside a run and kerning can span two.
struct Char {
    char32_t cp;
    size_t run;
};

struct Line {
    size_t begin, end;  // [begin, end) into the characters
    float width;
};

// Both helpers rely on the anchors being numbered row by row, three to a row: value 5 is column 2,
// row 1.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

}  // namespace

std::u32string DecodeUtf8(const std::string& s)
{
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // The lead byte's top bits tell how many continuation bytes follow. For C3 A9, extra is 1
        // and cp starts as 3; the next byte makes it (3 << 6) | 0x29 = 0xE9.
        if ((b >> 5) == 0x6) { extra = 1; cp = b & 0x1F; }
        else if ((b >> 4) == 0xE) { extra = 2; cp = b & 0x0F; }
        else if ((b >> 3) == 0x1E) { extra = 3; cp = b & 0x07; }
        else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // A sequence cut off by the end of the string fails here, before a byte past the end is
        // read.
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c >> 6) == 0x2;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so a good character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

TextLayoutResult LayoutText(Font& font, const std::vector<engine::ui::TextRun>& runs, const engine::ui::Rect& rect,
                            const TextLayoutOptions& o)
{
    TextLayoutResult result;
    // Written as a negation so that a NaN size is refused too.
    if (!(o.fontSize > 0)) return result;
    const float scale = o.fontSize / static_cast<float>(Font::BASE_SIZE);

    std::vector<Char> chars;
    for (size_t r = 0; r < runs.size(); ++r)
        for (char32_t cp : DecodeUtf8(runs[r].text)) {
            // Dropping carriage returns makes "\r\n" a single line break.
            if (cp == U'\r') continue;
            chars.push_back({cp == U'\t' ? U' ' : cp, r});
        }
    if (chars.empty()) return result;

    // Kerning counts only against a neighbour on the same line, so a character's advance depends
    // on where its line begins.
    auto advance = [&](size_t i, size_t lineBegin) {
        float a = font.GetGlyph(chars[i].cp).advance;
        if (i > lineBegin) a += font.Kerning(chars[i - 1].cp, chars[i].cp);
        return a * scale;
    };
    auto measure = [&](size_t begin, size_t end) {
        while (end > begin && chars[end - 1].cp == U' ') --end;  // trailing spaces take no room
        float w = 0;
        for (size_t i = begin; i < end; ++i) w += advance(i, begin);
        return w;
    };

    // Break into lines.
    std::vector<Line> lines;
    size_t begin = 0;
    float width = 0;
    // SIZE_MAX means the line has no space yet. A word wider than the rectangle is then left to
    // overflow, not split.
    size_t lastSpace = SIZE_MAX;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].cp == U'\n') {
            lines.push_back({begin, i, 0});
            begin = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        float w = advance(i, begin);
        if (o.wrap && rect.width > 0 && chars[i].cp != U' ' && width + w > rect.width && lastSpace != SIZE_MAX) {
            lines.push_back({begin, lastSpace, 0});
            begin = lastSpace + 1;
            lastSpace = SIZE_MAX;
            width = 0;
            // The characters after the space move to the new line and are measured again, because
            // the first of them loses its kerning.
            for (size_t k = begin; k < i; ++k) width += advance(k, begin);
            w = advance(i, begin);
        }
        if (chars[i].cp == U' ') lastSpace = i;
        width += w;
    }
    // The last line is added even when empty, so a text ending in a line break counts one more
    // line.
    lines.push_back({begin, chars.size(), 0});
    for (Line& l : lines) {
        l.width = measure(l.begin, l.end);
        result.width = std::max(result.width, l.width);
    }

    const float step = font.lineHeight() * scale, asc = font.ascender() * scale, desc = font.descender() * scale;
    const float cap = font.capHeight() * scale;
    const float n = static_cast<float>(lines.size());
    result.lines = static_cast<int>(lines.size());
    // Three lines take two steps plus one ascender-to-descender span; the descender is subtracted
    // because it lies below the baseline.
    result.height = (n - 1) * step + asc - desc;

    float baseline = 0;
    switch (Row(o.alignment)) {
        case 0: baseline = rect.y + rect.height - asc; break;
        // One line has its baseline half a capital's height below the middle; each further line
        // raises the first baseline by half a step.
        case 1: baseline = rect.y + rect.height * 0.5f - cap * 0.5f + (n - 1) * step * 0.5f; break;
        default: baseline = rect.y - desc + (n - 1) * step; break;
    }
    for (const Line& l : lines) {
        float x = rect.x;
        if (Column(o.alignment) == 1) x = rect.x + (rect.width - l.width) * 0.5f;
        if (Column(o.alignment) == 2) x = rect.x + rect.width - l.width;
        for (size_t i = l.begin; i < l.end; ++i) {
            if (i > l.begin) x += font.Kerning(chars[i - 1].cp, chars[i].cp) * scale;
            const Font::Glyph& g = font.GetGlyph(chars[i].cp);
            // A glyph with nothing to show, such as a space, makes no quad but still moves x on.
            if (g.visible) {
                TextQuad q;
                q.min = {x + g.quadMin.x * scale, baseline + g.quadMin.y * scale};
                q.max = {x + g.quadMax.x * scale, baseline + g.quadMax.y * scale};
                q.atlasX = g.atlasX;
                q.atlasY = g.atlasY;
                q.atlasW = g.atlasW;
                q.atlasH = g.atlasH;
                q.color = runs[chars[i].run].color;
                result.quads.push_back(q);
            }
            x += g.advance * scale;
        }
        baseline -= step;
    }
    return result;
}

Vec2 PreferredTextSize(const engine::ui::Text& text)
{
    auto font = Font::Named(text.font);
    if (!font) return {};
    TextLayoutOptions o;
    o.fontSize = text.fontSize;
    o.wrap = false;
    TextLayoutResult r = LayoutText(*font, text.Runs(), engine::ui::Rect{}, o);
    return {r.width, r.lines > 0 ? r.height : 0};
}

}  // namespace engine::render
