/*
 * Turns codepoints into distance-field glyphs with FreeType and packs them into one atlas of a
 * byte a texel. A lookup tries the glyph map, then what the warm-up thread has finished, and only
 * then renders on the spot; both sources are placed by the same code. The atlas and the map belong
 * to the calling thread: the warm-up thread shares only a locked list and two atomic flags with
 * it. Fonts are cached by name for the whole process without a lock, so looking them up belongs on
 * one thread.
 */
#include "engine/render/interface/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"

namespace engine::render {
namespace {

namespace fs = std::filesystem;

// The atlas grows by doubling its height and stops before passing this; a glyph that no longer
// fits keeps its advance but is not drawn.
constexpr int MAX_ATLAS_HEIGHT = 4096;

const char* const FONT_DIRS[] = {"/usr/share/fonts", "/usr/local/share/fonts"};

/// Finds a font file by stem ("Quicksand-Bold") under the system's font folders.
std::string FindFontFile(const std::string& stem)
{
    for (const char* dir : FONT_DIRS) {
        // The error_code overloads keep a missing or unreadable folder from throwing: the search
        // moves on to the next one.
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            const fs::path& p = it->path();
            auto ext = p.extension().string();
            // Both comparisons are exact, case included: "Quicksand-Bold.TTF" is passed over.
            if ((ext == ".ttf" || ext == ".otf") && p.stem().string() == stem) return p.string();
        }
    }
    return {};
}

std::map<std::string, std::shared_ptr<Font>>& Cache()
{
    static std::map<std::string, std::shared_ptr<Font>> cache;
    return cache;
}

}  // namespace

// The FreeType handles of the calling thread, the warm-up thread having its own.
struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Letters the font lacks (arrows, symbols, other scripts) come from a wide-coverage font.
    FT_Face fallback = nullptr;
    // Set before the search, so a system without the fallback font is searched once, not again for
    // each missing letter.
    bool fallbackTried = false;
    ~Impl()
    {
        // Faces go before their library: FT_Done_FreeType frees the faces still open, and closing
        // one after it would touch freed memory.
        if (fallback) FT_Done_Face(fallback);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    FT_Face Fallback()
    {
        if (fallbackTried) return fallback;
        fallbackTried = true;
        std::string path = FindFontFile("DejaVuSans-Bold");
        if (path.empty() || FT_New_Face(library, path.c_str(), 0, &fallback) != 0) {
            fallback = nullptr;
            return nullptr;
        }
        // The same size as the main face, so borrowed letters match in scale; the spread was set
        // on the library and holds for this face too.
        FT_Set_Pixel_Sizes(fallback, 0, BASE_SIZE);
        return fallback;
    }
};

/// Glyphs rendered ahead on a thread with its own FreeType (a library and its faces are not to be
/// shared between threads), handed over as bitmaps.
struct Font::Warm {
    // One finished glyph. With w and h zero it carries an advance only, as a space does.
    struct Rendered {
        char32_t cp = 0;
        float advance = 0;
        int w = 0, h = 0, left = 0, top = 0;
        std::vector<std::uint8_t> pixels;
    };
    std::mutex mutex;
    std::vector<Rendered> ready;
    std::atomic<bool> stop{false}, done{false};
    std::thread thread;

    // The flag is read between glyphs, so the join waits for the glyph in hand, not for the rest
    // of the list.
    ~Warm()
    {
        stop = true;
        if (thread.joinable()) thread.join();
    }

    void Run(const std::string& path, const std::u32string& codepoints)
    {
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, path.c_str(), 0, &face) == 0) {
            FT_Int spread = SPREAD;
            // Must equal the spread set in Load, or warmed glyphs would have softer or harder
            // edges than those rendered on demand.
            FT_Property_Set(library, "sdf", "spread", &spread);
            FT_Set_Pixel_Sizes(face, 0, BASE_SIZE);
            for (char32_t cp : codepoints) {
                if (stop) break;
                // Letters the font lacks come from the fallback font, which the game thread opens.
                FT_UInt index = FT_Get_Char_Index(face, cp);
                // Codepoints up to 32 pass even with no glyph, so they still bring an advance.
                // What is skipped here stays out of the list, and GetGlyph renders it when asked.
                if ((index == 0 && cp > 32) || FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) != 0) continue;
                FT_GlyphSlot slot = face->glyph;
                Rendered r;
                r.cp = cp;
                // FreeType counts in 64ths of a pixel: 640 is an advance of 10.
                r.advance = static_cast<float>(slot->advance.x) / 64.0f;
                if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_contours > 0 &&
                    FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) == 0) {
                    const FT_Bitmap& bm = slot->bitmap;
                    r.w = static_cast<int>(bm.width);
                    r.h = static_cast<int>(bm.rows);
                    r.left = slot->bitmap_left;
                    r.top = slot->bitmap_top;
                    r.pixels.resize(static_cast<size_t>(r.w) * static_cast<size_t>(r.h));
                    // The bitmap belongs to the face's slot and the next load overwrites it, hence
                    // the copy. Rows are packed without padding, which is why TakeWarmed passes
                    // the width as the pitch.
                    for (int row = 0; row < r.h; ++row)
                        std::memcpy(&r.pixels[static_cast<size_t>(row) * static_cast<size_t>(r.w)],
                                    bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch, static_cast<size_t>(r.w));
                }
                std::lock_guard<std::mutex> lock(mutex);
                ready.push_back(std::move(r));
            }
        }
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
        // Set after the last push, and also when the font could not be opened, so that the taker
        // can drop the warm-up either way.
        done = true;
    }
};

// Defined where Impl and Warm are complete types, as deleting them requires.
Font::~Font() = default;

void Font::WarmUp(std::u32string codepoints)
{
    // One warm-up at a time: a second list is ignored until the first has been taken whole.
    if (_warm || _path.empty()) return;
    _warm = std::make_unique<Warm>();
    // The thread may hold this bare pointer because ~Warm joins it before the fields go; the path
    // and the codepoints are its own copies.
    Warm* warm = _warm.get();
    warm->thread = std::thread([warm, path = _path, cps = std::move(codepoints)] { warm->Run(path, cps); });
}

void Font::FinishWarmUp()
{
    if (!_warm) return;
    if (_warm->thread.joinable()) _warm->thread.join();
    TakeWarmed();
}

bool Font::TakeWarmed()
{
    if (!_warm) return false;
    // Read before the swap. Read after it, the thread could push a last glyph and finish in
    // between, and the reset below would lose that glyph.
    bool finished = _warm->done;
    std::vector<Warm::Rendered> batch;
    {
        std::lock_guard<std::mutex> lock(_warm->mutex);
        batch.swap(_warm->ready);
    }
    // A glyph already rendered on demand is left alone, so it takes no second place in the atlas.
    for (const Warm::Rendered& r : batch)
        if (!_glyphs.count(r.cp))
            _glyphs.emplace(r.cp, Add(r.cp, r.advance, r.w, r.h, r.left, r.top, r.pixels.data(), r.w));
    // Everything taken once the thread has ended: nothing more to look for.
    if (finished) _warm.reset();
    return !batch.empty();
}

// Copies a bitmap into the atlas and describes it; storing the result in the map is left to the
// caller.
Font::Glyph Font::Add(char32_t cp, float advance, int w, int h, int left, int top, const std::uint8_t* rows, int pitch)
{
    Glyph g;
    g.advance = advance;
    int x = 0, y = 0;
    if (w > 0 && h > 0 && Place(w, h, x, y)) {
        for (int row = 0; row < h; ++row)
            std::memcpy(&_atlas[static_cast<size_t>(y + row) * _atlasWidth + x], rows + static_cast<std::ptrdiff_t>(row) * pitch,
                        static_cast<size_t>(w));
        g.visible = true;
        g.atlasX = x;
        g.atlasY = y;
        g.atlasW = w;
        g.atlasH = h;
        // Pixels from the pen position on the baseline, y up: a top of 20 and a height of 26 span
        // -6 to 20.
        g.quadMin = {static_cast<float>(left), static_cast<float>(top - h)};
        g.quadMax = {static_cast<float>(left + w), static_cast<float>(top)};
        ++_version;
    } else if (w > 0 && h > 0) {
        Log::Warning(Log::Format("Font: the glyph atlas is full; U+", std::hex, static_cast<unsigned>(cp), " is not drawn"));
    }
    return g;
}

std::shared_ptr<Font> Font::Load(const std::string& path)
{
    std::shared_ptr<Font> font(new Font());
    font->_impl = std::make_unique<Impl>();
    Impl& im = *font->_impl;
    if (FT_Init_FreeType(&im.library) != 0) {
        Log::Error("Font: FreeType did not start");
        return nullptr;
    }
    if (FT_New_Face(im.library, path.c_str(), 0, &im.face) != 0) {
        Log::Error(Log::Format("Font: cannot read '", path, "'"));
        return nullptr;
    }
    FT_Int spread = SPREAD;
    FT_Property_Set(im.library, "sdf", "spread", &spread);
    FT_Set_Pixel_Sizes(im.face, 0, BASE_SIZE);
    // Set only once the face has opened; WarmUp does nothing without it.
    font->_path = path;
    const FT_Size_Metrics& m = im.face->size->metrics;
    font->_ascender = static_cast<float>(m.ascender) / 64.0f;
    font->_descender = static_cast<float>(m.descender) / 64.0f;
    font->_lineHeight = static_cast<float>(m.height) / 64.0f;
    // The cap height is in font units: 700 of 1000 gives 0.7 of BASE_SIZE. Fonts that do not state
    // it get a share of the ascender.
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(im.face, FT_SFNT_OS2));
    if (os2 && os2->sCapHeight > 0 && im.face->units_per_EM > 0)
        font->_capHeight = static_cast<float>(os2->sCapHeight) * BASE_SIZE / static_cast<float>(im.face->units_per_EM);
    else
        font->_capHeight = font->_ascender * 0.72f;
    // Zero is the far outside in a distance field, so unused texels draw nothing.
    font->_atlas.assign(static_cast<size_t>(font->_atlasWidth) * font->_atlasHeight, 0);
    return font;
}

std::shared_ptr<Font> Font::Game()
{
    auto& cache = Cache();
    if (auto it = cache.find(""); it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    for (const char* stem : {"Quicksand-Bold", "Comfortaa-Bold"}) {
        std::string path = FindFontFile(stem);
        // A file that is found but does not load lets the next candidate have its turn.
        if (!path.empty() && (font = Load(path))) break;
    }
    if (!font) {
        std::string path = FindFontFile("DejaVuSans-Bold");
        if (!path.empty()) font = Load(path);
        if (font)
            Log::Warning("Font: Quicksand Bold is not installed (package fonts-quicksand); using DejaVu Sans Bold");
        else
            Log::Error("Font: neither Quicksand Bold nor DejaVu Sans Bold could be loaded; texts will not be drawn");
    }
    // A null result is cached too, so a failed search is neither repeated nor logged again.
    cache[""] = font;
    return font;
}

std::shared_ptr<Font> Font::Named(const std::string& name)
{
    if (name.empty()) return Game();
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // A name with a slash is taken as a path, any other as a file stem to search for.
    std::string path = name.find('/') != std::string::npos ? name : FindFontFile(name);
    std::shared_ptr<Font> font = path.empty() ? nullptr : Load(path);
    if (!font) {
        Log::Warning(Log::Format("Font: no font named '", name, "'; using the game's font"));
        font = Game();
    }
    // The substitute is kept under the name asked for, so the warning and the disk search come
    // once a name.
    cache[name] = font;
    return font;
}

// Packs in shelves, left to right, with a free texel between glyphs so filtering does not mix
// neighbours: on a fresh shelf two glyphs 20 wide land at x 1 and 22.
bool Font::Place(int w, int h, int& x, int& y)
{
    if (w + 2 > _atlasWidth) return false;
    if (_shelfX + w + 1 > _atlasWidth) {
        _shelfY += _shelfH + 1;
        _shelfX = 1;
        _shelfH = 0;
    }
    // A loop, as a tall glyph may need more than one doubling.
    while (_shelfY + h + 1 > _atlasHeight) {
        if (_atlasHeight * 2 > MAX_ATLAS_HEIGHT) return false;
        // Rows are kept in place, so the glyphs placed so far keep their coordinates.
        _atlasHeight *= 2;
        _atlas.resize(static_cast<size_t>(_atlasWidth) * _atlasHeight, 0);
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += w + 1;
    // The tallest glyph so far sets where the next shelf starts.
    _shelfH = std::max(_shelfH, h);
    return true;
}

// Whatever the outcome, the codepoint gets an entry, so a glyph that is missing or fails to load
// is tried and logged once.
const Font::Glyph& Font::GetGlyph(char32_t cp)
{
    if (auto it = _glyphs.find(cp); it != _glyphs.end()) return it->second;
    if (TakeWarmed())
        if (auto it = _glyphs.find(cp); it != _glyphs.end()) return it->second;
    Glyph g;
    FT_Face face = _impl->face;
    FT_UInt index = FT_Get_Char_Index(face, cp);
    // If the fallback lacks the letter too, index 0 of the main face stays, which is the font's
    // own missing-glyph shape.
    if (index == 0 && cp > 32) {
        FT_Face other = _impl->Fallback();
        FT_UInt otherIndex = other && other != face ? FT_Get_Char_Index(other, cp) : 0;
        if (otherIndex != 0) {
            face = other;
            index = otherIndex;
        } else {
            Log::Debug(Log::Format("Font: no glyph for U+", std::hex, static_cast<unsigned>(cp)));
        }
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) == 0) {
        FT_GlyphSlot slot = face->glyph;
        float advance = static_cast<float>(slot->advance.x) / 64.0f;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_contours > 0 &&
            FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) == 0) {
            const FT_Bitmap& bm = slot->bitmap;
            g = Add(cp, advance, static_cast<int>(bm.width), static_cast<int>(bm.rows), slot->bitmap_left, slot->bitmap_top,
                    bm.buffer, bm.pitch);
        } else {
            g.advance = advance;
        }
    }
    return _glyphs.emplace(cp, g).first->second;
}

// Asks the main face only; a letter it lacks is looked up as glyph 0, even if it is drawn from the
// fallback.
float Font::Kerning(char32_t left, char32_t right)
{
    FT_Face face = _impl->face;
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector k{0, 0};
    // Unfitted values are not rounded to whole pixels: -32 comes back as -0.5.
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_UNFITTED, &k) != 0)
        return 0;
    return static_cast<float>(k.x) / 64.0f;
}

}  // namespace engine::render
