// A font for the interface: glyphs rendered once by FreeType as signed distance fields into an
// atlas, so one small picture per glyph draws crisp at every size, with outlines and soft shadows
// for free. Glyphs are added on first use; the atlas grows when it fills.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

class Font {
public:
    struct Glyph {
        bool visible = false;   ///< false for spaces and glyphs with no outline
        float advance = 0;      ///< pen advance, base pixels
        Vec2 quadMin, quadMax;  ///< the distance field's rectangle about the pen on the baseline, base pixels, y up
        int atlasX = 0, atlasY = 0, atlasW = 0, atlasH = 0;  ///< where it lies in the atlas (row 0 first)
    };

    /// Pixel size the glyphs are rendered at, and how far (base pixels) the distance field reaches
    /// either side of an outline.
    static constexpr int BASE_SIZE = 64;
    static constexpr int SPREAD = 12;

    /// The game's font: Quicksand Bold, or DejaVu Sans Bold with a warning; null (with an error)
    /// when neither can be loaded.
    static std::shared_ptr<Font> Game();
    /// A font by name: empty for the game's font, else a file path or a file stem looked up in the
    /// system's font folders ("Quicksand-Medium"). Unknown names fall back to the game's font with a
    /// warning. Fonts are loaded once and shared.
    static std::shared_ptr<Font> Named(const std::string& name);
    /// Loads a font file; null (with an error) when FreeType cannot read it.
    static std::shared_ptr<Font> Load(const std::string& path);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return _path; }
    /// Metrics in base pixels: ascender above the baseline, descender below it (negative), the
    /// distance between baselines and the height of capitals.
    float ascender() const { return _ascender; }
    float descender() const { return _descender; }
    float lineHeight() const { return _lineHeight; }
    float capHeight() const { return _capHeight; }

    /// The glyph of a code point, rendered into the atlas on first use. Code points the font lacks
    /// get its "missing" glyph.
    const Glyph& GetGlyph(char32_t codepoint);
    /// Renders these code points' glyphs on a thread of its own, so that the first text needing
    /// them does not wait for FreeType (a distance field costs milliseconds a glyph on a phone).
    /// GetGlyph takes the finished ones into the atlas; one not ready yet is rendered there as
    /// before. Call once, at start-up; later calls do nothing.
    void WarmUp(std::u32string codepoints);
    /// Waits for the warm-up to end and takes every glyph it rendered into the atlas.
    void FinishWarmUp();
    /// Extra advance between two glyphs, base pixels (the font's kerning table; usually 0).
    float Kerning(char32_t left, char32_t right);

    /// The atlas: one byte per texel, 128 on an outline, larger inside.
    int atlasWidth() const { return _atlasWidth; }
    int atlasHeight() const { return _atlasHeight; }
    const std::vector<std::uint8_t>& atlasPixels() const { return _atlas; }
    /// Changes with every glyph added; a renderer re-uploads when it differs from what it holds.
    std::uint64_t atlasVersion() const { return _version; }

private:
    Font() = default;
    bool Place(int w, int h, int& x, int& y);
    Glyph Add(char32_t cp, float advance, int w, int h, int left, int top, const std::uint8_t* rows, int pitch);
    bool TakeWarmed();
    struct Impl;
    std::unique_ptr<Impl> _impl;
    struct Warm;
    std::unique_ptr<Warm> _warm;
    std::string _path;
    float _ascender = 0, _descender = 0, _lineHeight = 0, _capHeight = 0;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::vector<std::uint8_t> _atlas;
    int _atlasWidth = 512, _atlasHeight = 512;
    int _shelfX = 1, _shelfY = 1, _shelfH = 0;
    std::uint64_t _version = 1;
};

}  // namespace engine::render
