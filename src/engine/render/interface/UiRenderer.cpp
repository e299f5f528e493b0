// The interface pass (see UiRenderer.h).
//
// Sections: Resources (shader, buffers, the icon atlas, fonts) · Building the frame (quads for
// images and texts) · Drawing · Public face
#include "engine/render/interface/UiRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/interface/Font.h"
#include "engine/render/interface/Icons.h"
#include "engine/render/interface/SpriteLibrary.h"
#include "engine/render/interface/TextLayout.h"
#include "engine/render/interface/UiShader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::render {
namespace {

using engine::ui::Rect;

// Icons are painted into cells of one atlas, with a transparent border so that mipmapped
// sampling never reaches a neighbour.
constexpr int ICON_CELL = 256;
// Leaves a 240-texel picture inside each 256-texel cell.
constexpr int ICON_PAD = 8;
constexpr int ICON_ATLAS = 2048;
// Level 0 holds a cell at 256 texels, level 4 at 16.
constexpr int ICON_LEVELS = 5;
// 2048 / 256 gives 8 columns and, the atlas being square, 64 cells in all.
constexpr int ICON_COLUMNS = ICON_ATLAS / ICON_CELL;

// The layout must agree with the attribute calls in Init. ru and rv are the position within the
// reference rectangle, tu and tv are atlas texels; kind, shape and fill are the same at all four
// corners of a quad.
struct Vertex {
    float x, y;
    float ru, rv;
    float tu, tv;
    std::uint8_t color[4];
    float kind[4];
    float shape[4];
    float fill[4];
};

// A stretch of the index buffer that one draw call can cover. first and count are in indices, six
// to a quad, and the scissor box matters only when clip is true.
struct Batch {
    GLsizei first = 0, count = 0;
    int set = 0;  // the least shader set that draws all its quads
    bool clip = false;
    GLint sx = 0, sy = 0;
    GLsizei sw = 0, sh = 0;
    const Font* font = nullptr;
};

/// What a graphic is drawn with: its own space, where that lands on screen, and the looks its
/// buttons give it.
struct Ctx {
    Mat4 toScreen;
    Rect rect;
    Vec2 offset;  // pixels: the face of a button above it
    bool clip = false;
    GLint sx = 0, sy = 0;
    GLsizei sw = 0, sh = 0;
};

// The meaning depends on the sprite kind. kind[0] is the SpriteKind; kind[1] is the style, or a
// glyph's growth; kind[2] is a button's pressed flag, or a glyph's softness. shape holds width,
// height, corner radius and button depth. fill holds the amount, the fill method plus one (0 for
// no filling), the origin and the direction.
struct QuadParams {
    Vec2 tex[4];  // atlas texels at bottom-left, top-left, top-right, bottom-right
    Color color;
    std::array<float, 4> kind{0, 0, 0, 0};
    std::array<float, 4> shape{0, 0, 0, 0};
    std::array<float, 4> fill{1, 0, 0, 0};
};

Vec2 Apply(const Mat4& m, Vec2 p) { return {m.m[0] * p.x + m.m[4] * p.y + m.m[12], m.m[1] * p.x + m.m[5] * p.y + m.m[13]}; }
// Leaves out the translation, so it turns and scales a shift without moving it by the element's
// position.
Vec2 ApplyLinear(const Mat4& m, Vec2 v) { return {m.m[0] * v.x + m.m[4] * v.y, m.m[1] * v.x + m.m[5] * v.y}; }

// Clamping comes first, as a value outside 0 to 1 would wrap round in a byte; 0.5 becomes 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// The disabled look: the colour's lightness on the game's grey.
Color Greyed(Color c)
{
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // White has lightness 1 and gives 1.05 times the grey, black gives 0.8 times, so a disabled
    // picture keeps some of its contrast.
    float k = 0.8f + 0.25f * l;
    return {palette::GREY.r * k, palette::GREY.g * k, palette::GREY.b * k, c.a};
}

/// 2×2 box filter of a premultiplied RGBA picture.
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& src, int size)
{
    int h = size / 2;
    std::vector<std::uint8_t> out(static_cast<size_t>(h) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < h; ++x)
            for (int k = 0; k < 4; ++k) {
                auto at = [&](int xx, int yy) { return static_cast<int>(src[(static_cast<size_t>(yy) * size + xx) * 4 + k]); };
                // Averaging is right only because the colour is premultiplied: clear pixels then
                // add no colour of their own to an edge.
                int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                // Adding 2 rounds to nearest: a sum of 2 gives 1, where plain division would give
                // 0.
                out[(static_cast<size_t>(y) * h + x) * 4 + k] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return out;
}

/// An icon painted into its cell's picture (the transparent border included), level 0.
std::vector<std::uint8_t> PaintCell(IconPaint paint)
{
    Painter painter(ICON_CELL - 2 * ICON_PAD);
    paint(painter);
    std::vector<std::uint8_t> inner = painter.ToRGBA8();
    std::vector<std::uint8_t> cell(static_cast<size_t>(ICON_CELL) * ICON_CELL * 4, 0);
    const int innerSize = painter.size();
    // Row y of the picture goes to row y + 8 of the cell, starting at column 8; what is not
    // written stays clear.
    for (int y = 0; y < innerSize; ++y)
        std::copy_n(&inner[static_cast<size_t>(y) * innerSize * 4], static_cast<size_t>(innerSize) * 4,
                    &cell[(static_cast<size_t>(y + ICON_PAD) * ICON_CELL + ICON_PAD) * 4]);
    return cell;
}

/// Every icon painted ahead on a thread of its own: painting one costs several milliseconds, and
/// a popup showing a few for the first time would stall its frame.
struct IconWarmUp {
    // Guards painted, which the thread fills and Take empties.
    std::mutex mutex;
    std::unordered_map<std::string, std::vector<std::uint8_t>> painted;
    std::atomic<bool> stop{false};
    std::thread thread;

    IconWarmUp()
    {
        // Started in the constructor's body, when the mutex, the map and the flag already exist
        // for the thread to use.
        thread = std::thread([this] {
            for (const std::string& name : IconNames()) {
                // Looked at once per icon, so stopping waits for the icon being painted at most,
                // not for the whole list.
                if (stop) return;
                IconPaint paint = FindIcon(name);
                if (!paint) continue;
                // Painted before the lock is taken, so Take on the drawing thread does not wait
                // for a painting to finish.
                std::vector<std::uint8_t> cell = PaintCell(paint);
                std::lock_guard<std::mutex> lock(mutex);
                painted.emplace(name, std::move(cell));
            }
        });
    }
    ~IconWarmUp()
    {
        // The flag has to be set before the join, or the join would last until every icon is
        // painted.
        stop = true;
        if (thread.joinable()) thread.join();
    }
    /// The painted cell of an icon, taken out; empty when it is not painted yet.
    std::vector<std::uint8_t> Take(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Extracting the node moves the pixels out without a copy and frees the entry. An icon
        // asked for too early is painted by the caller, and the thread's later copy stays here
        // until the warm-up is destroyed.
        auto node = painted.extract(name);
        return node ? std::move(node.mapped()) : std::vector<std::uint8_t>{};
    }
};

/// The texts' letters rendered ahead (the font's distance fields are the slowest part of a first
/// show): printable ASCII and the few other signs the game writes.
const std::u32string& WarmGlyphs()
{
    static const std::u32string glyphs = [] {
        std::u32string s;
        // Codes 32 to 126, the 95 printable ASCII characters, space included.
        for (char32_t c = 32; c < 127; ++c) s.push_back(c);
        s += U"\u2026\u00d7\u00b7\u2014\u2013\u2212\u2192";
        return s;
    }();
    return glyphs;
}

}  // namespace

// Everything the pass keeps between frames, with the work split in three steps. Draw walks the
// scene and has DrawImage and DrawText append quads, SplitBySet regroups the batches by shader,
// and the result is uploaded and drawn in order. Init must succeed before Draw does anything, and
// Shutdown undoes it while the GL context is still current.
struct UiRenderer::Impl {
    bool ready = false;
    /// One program for each shader set.
    struct Program {
        gl::GlProgram program;
        // OpenGL ignores a write to location -1, so a shader set that lacks one of these uniforms
        // needs no special case.
        GLint uViewport = -1, uIconInv = -1, uFontInv = -1, uFontSpread = -1;
    };
    Program programs[UI_SHADER_SETS];
    GLuint vao = 0, vbo = 0, ibo = 0, iconTex = 0;

    // The GPU copy of a font's atlas; version and size tell UploadFont whether it still matches
    // the font.
    struct FontTexture {
        GLuint tex = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
    };
    // Keyed by address, which stays valid because fonts shares ownership and drops no entry while
    // the renderer lives.
    std::unordered_map<const Font*, FontTexture> fontTextures;
    std::unordered_map<std::string, std::shared_ptr<Font>> fonts;
    std::unordered_map<std::string, int> iconCells;  // -1: could not be painted
    std::unique_ptr<IconWarmUp> iconWarmUp;
    int nextCell = 0;
    // Holds null for names that were not found, so they are not searched for again.
    std::unordered_map<std::string, const SpriteDef*> sprites;
    // Keys of the warnings already given; a prefix such as "sprite:" keeps a sprite and an icon of
    // one name apart.
    std::unordered_set<std::string> warned;

    // The frame's lists are emptied at each Draw but keep their memory, which spares allocations
    // once they have grown.
    std::vector<Vertex> verts;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;
    /// Each quad's shader set and area, for drawing the batches in runs by set (SplitBySet).
    struct QuadLook {
        int set;
        float area;
    };
    // Entry i describes the quad at indices 6i to 6i + 5, so it has to grow in step with indices.
    std::vector<QuadLook> quadLooks;
    std::vector<Batch> runs;
    Stats stats;

    bool Init();
    void Shutdown();
    void Draw(const Scene& scene, int width, int height, int minOrder, int maxOrder);

    const SpriteDef* Sprite(const std::string& name);
    Font* FontNamed(const std::string& name);
    int IconCell(const std::string& name);
    void IconTexels(int cell, Vec2 uvMin, Vec2 uvMax, Vec2 out[4]) const;
    void UploadFont(const Font& font);

    void Quad(const Ctx& ctx, Vec2 lmin, Vec2 lmax, const Rect& ref, const QuadParams& q, const Font* font = nullptr);
    void SplitBySet();
    bool Prepare(const engine::ui::Graphic& g, Ctx& ctx, bool& greyed);
    void DrawImage(const engine::ui::Image& image, const Ctx& ctx, bool greyed);
    void DrawText(const engine::ui::Text& text, const Ctx& ctx);
    void AutoEffect(const engine::ui::Text& text, engine::ui::Text::Effect& effect, Color& color, Vec2& distance);
};

// [SECTION] Resources

bool UiRenderer::Impl::Init()
{
    // A repeated call is harmless and makes no second set of objects.
    if (ready) return true;
    for (int set = 0; set < UI_SHADER_SETS; ++set) {
        Program& p = programs[set];
        const std::string name = "interface (set " + std::to_string(set) + ")";
        if (!p.program.Build(name.c_str(), UI_VERTEX_SHADER, UiFragmentShader(set).c_str())) {
            // One failed program discards them all, so no half-built set is left; no buffer or
            // texture exists yet at this point.
            for (Program& q : programs) q.program.Reset();
            return false;
        }
        p.uViewport = p.program.Uniform("uViewport");
        p.uIconInv = p.program.Uniform("uIconInv");
        p.uFontInv = p.program.Uniform("uFontInv");
        p.uFontSpread = p.program.Uniform("uFontSpread");
        // Uniforms are written to the program in use. The sampler units stay stored in it, so they
        // are set just once: icons on unit 0, the font on unit 1, as Draw binds them.
        p.program.Use();
        glUniform1i(p.program.Uniform("uIcons"), 0);
        glUniform1i(p.program.Uniform("uFont"), 1);
    }
    glUseProgram(0);

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // Bound before the buffers and attributes, because the vertex array records the index buffer
    // and the attribute layout that Draw later restores with one bind.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    // Each call also records the buffer bound to GL_ARRAY_BUFFER at that moment, so vbo must be
    // bound before. The locations 0 to 6 have to match the vertex shader.
    auto attrib = [](GLuint loc, GLint n, GLenum type, GLboolean norm, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, type, norm, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    };
    attrib(0, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, x));
    attrib(1, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, ru));
    attrib(2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, tu));
    // Normalised, so the bytes 0 to 255 reach the shader as 0 to 1.
    attrib(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color));
    attrib(4, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, kind));
    attrib(5, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, shape));
    attrib(6, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, fill));
    glBindVertexArray(0);

    glGenTextures(1, &iconTex);
    glBindTexture(GL_TEXTURE_2D, iconTex);
    glTexStorage2D(GL_TEXTURE_2D, ICON_LEVELS, GL_RGBA8, ICON_ATLAS, ICON_ATLAS);
    {
        // Start clear, so the borders between cells are see-through at every level.
        std::vector<std::uint8_t> zero(static_cast<size_t>(ICON_ATLAS) * ICON_ATLAS * 4, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The zero buffer is sized for level 0; the smaller levels read only its beginning.
        for (int level = 0; level < ICON_LEVELS; ++level)
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, ICON_ATLAS >> level, ICON_ATLAS >> level, GL_RGBA,
                            GL_UNSIGNED_BYTE, zero.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, ICON_LEVELS - 1);
    glBindTexture(GL_TEXTURE_2D, 0);

    // One check covers all the set-up above, and Shutdown frees whatever part of it was made.
    std::string err = gl::TakeGlError();
    if (!err.empty()) {
        Log::Error("UiRenderer: setting up the buffers and atlases failed: " + err);
        Shutdown();
        return false;
    }
    // Started only after the GL set-up has succeeded, so a failed Init leaves no thread running.
    iconWarmUp = std::make_unique<IconWarmUp>();
    if (Font* font = FontNamed("")) font->WarmUp(WarmGlyphs());
    // Set last, since Draw and the destructor take it to mean that everything above exists.
    ready = true;
    return true;
}

void UiRenderer::Impl::Shutdown()
{
    // Destroying the warm-up stops and joins its thread, which may wait for the icon in progress.
    iconWarmUp.reset();
    for (Program& p : programs) p.program.Reset();
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    if (iconTex) glDeleteTextures(1, &iconTex);
    for (auto& [font, t] : fontTextures)
        if (t.tex) glDeleteTextures(1, &t.tex);
    // Zeroed so that a second Shutdown deletes nothing twice and a later Init begins anew.
    vao = vbo = ibo = iconTex = 0;
    fontTextures.clear();
    // The cells lived in the deleted atlas, so their numbers mean nothing now. The sprite and font
    // lookups hold no GL objects and are kept.
    iconCells.clear();
    nextCell = 0;
    ready = false;
}

const SpriteDef* UiRenderer::Impl::Sprite(const std::string& name)
{
    // A stored null is an answer as well, so a missing sprite is looked up only once.
    if (auto it = sprites.find(name); it != sprites.end()) return it->second;
    const SpriteDef* def = name.empty() ? nullptr : FindSprite(name);
    // insert reports true only for a new key, which limits the warning to one for each name.
    if (!def && !name.empty() && warned.insert("sprite:" + name).second)
        Log::Warning(Log::Format("UiRenderer: no sprite named '", name, "'; drawing a plain rectangle"));
    sprites[name] = def;
    return def;
}

Font* UiRenderer::Impl::FontNamed(const std::string& name)
{
    auto it = fonts.find(name);
    // A font that could not be loaded is stored as null and not tried again.
    if (it == fonts.end()) it = fonts.emplace(name, Font::Named(name)).first;
    return it->second.get();
}

int UiRenderer::Impl::IconCell(const std::string& name)
{
    // A stored -1 is returned too, so an icon that failed is not attempted in every frame.
    if (auto it = iconCells.find(name); it != iconCells.end()) return it->second;
    IconPaint paint = FindIcon(name);
    int cell = -1;
    if (!paint) {
        // warned outlives Shutdown while iconCells does not, so the warning is not repeated after
        // a new Init.
        if (warned.insert("icon:" + name).second) Log::Warning(Log::Format("UiRenderer: no icon named '", name, "'"));
    } else if (nextCell >= ICON_COLUMNS * ICON_COLUMNS) {
        if (warned.insert("icon atlas full").second)
            Log::Warning(Log::Format("UiRenderer: the icon atlas is full; '", name, "' is not drawn"));
    } else {
        // Cells are handed out in order and are not reused before Shutdown.
        cell = nextCell++;
        std::vector<std::uint8_t> level = iconWarmUp ? iconWarmUp->Take(name) : std::vector<std::uint8_t>{};
        // Not painted ahead yet, so it is painted here and the frame waits for it.
        if (level.empty()) level = PaintCell(paint);
        // Cell 10 is column 2, row 1, so its corner lies at texel 512, 256.
        int cx = (cell % ICON_COLUMNS) * ICON_CELL, cy = (cell / ICON_COLUMNS) * ICON_CELL;
        glBindTexture(GL_TEXTURE_2D, iconTex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        int size = ICON_CELL;
        for (int l = 0; l < ICON_LEVELS; ++l) {
            // Position and size halve together: a cell at 512 on level 0 starts at 256 on level 1.
            glTexSubImage2D(GL_TEXTURE_2D, l, cx >> l, cy >> l, size, size, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
            if (l + 1 < ICON_LEVELS) {
                // Each level is made from the one before and touches this cell only, so the
                // neighbours' mipmaps stay as they are.
                level = HalfSize(level, size);
                size /= 2;
            }
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    iconCells[name] = cell;
    return cell;
}

void UiRenderer::Impl::IconTexels(int cell, Vec2 uvMin, Vec2 uvMax, Vec2 out[4]) const
{
    // Skips the border: cell 10 gives cx = 520, cy = 264 and s = 240, so the full picture spans
    // 520 to 760 across and 264 to 504 along y.
    float cx = static_cast<float>((cell % ICON_COLUMNS) * ICON_CELL + ICON_PAD);
    float cy = static_cast<float>((cell / ICON_COLUMNS) * ICON_CELL + ICON_PAD);
    float s = static_cast<float>(ICON_CELL - 2 * ICON_PAD);
    Vec2 mn{cx + uvMin.x * s, cy + uvMin.y * s}, mx{cx + uvMax.x * s, cy + uvMax.y * s};
    // The same corner order as in Quad. The bottom edge takes the smaller atlas y, so the
    // picture's first row is drawn lowest.
    out[0] = mn;
    out[1] = {mn.x, mx.y};
    out[2] = mx;
    out[3] = {mx.x, mn.y};
}

void UiRenderer::Impl::UploadFont(const Font& font)
{
    FontTexture& t = fontTextures[&font];
    // Nothing is sent while the version is unchanged, so a frame without new letters costs no
    // upload.
    if (t.tex && t.version == font.atlasVersion()) return;
    // Works on unit 1 and switches back to unit 0 at the end, so the icon atlas's unit is left
    // alone.
    glActiveTexture(GL_TEXTURE1);
    if (!t.tex) {
        glGenTextures(1, &t.tex);
        glBindTexture(GL_TEXTURE_2D, t.tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, t.tex);
    }
    // The atlas has one byte per texel, so a row's length need not be a multiple of four, which is
    // what GL assumes by default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A new size needs new storage; otherwise the pixels are written over the old ones.
    if (t.width != font.atlasWidth() || t.height != font.atlasHeight()) {
        t.width = font.atlasWidth();
        t.height = font.atlasHeight();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width, t.height, 0, GL_RED, GL_UNSIGNED_BYTE, font.atlasPixels().data());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RED, GL_UNSIGNED_BYTE, font.atlasPixels().data());
    }
    t.version = font.atlasVersion();
    glActiveTexture(GL_TEXTURE0);
}

// [SECTION] Building the frame

void UiRenderer::Impl::Quad(const Ctx& ctx, Vec2 lmin, Vec2 lmax, const Rect& ref, const QuadParams& q, const Font* font)
{
    // A new batch starts when the clip changes or a second font is needed. A quad without a font
    // fits any batch with the same clip, so a picture, a text in one font and another picture
    // share one batch.
    if (batches.empty() || batches.back().clip != ctx.clip ||
        (ctx.clip && (batches.back().sx != ctx.sx || batches.back().sy != ctx.sy || batches.back().sw != ctx.sw ||
                      batches.back().sh != ctx.sh)) ||
        (font && batches.back().font && batches.back().font != font)) {
        Batch b;
        b.first = static_cast<GLsizei>(indices.size());
        b.clip = ctx.clip;
        b.sx = ctx.sx;
        b.sy = ctx.sy;
        b.sw = ctx.sw;
        b.sh = ctx.sh;
        batches.push_back(b);
    }
    // A batch begun by pictures takes the font of the first letters that join it.
    if (font) batches.back().font = font;
    // The kinds are stored as floats; adding a half before the cast brings back the whole number.
    const int set = UiShaderSetOf(static_cast<int>(q.kind[0] + 0.5f), static_cast<int>(q.fill[1] + 0.5f));
    // Sets are bit masks, so joining them with OR gives one that covers every quad of the batch.
    batches.back().set |= set;

    const Vec2 corners[4] = {lmin, {lmin.x, lmax.y}, lmax, {lmax.x, lmin.y}};
    // A reference without width or height gives 0 here and avoids a division by zero.
    const float iw = ref.width != 0 ? 1.0f / ref.width : 0.0f, ih = ref.height != 0 ? 1.0f / ref.height : 0.0f;
    auto base = static_cast<std::uint32_t>(verts.size());
    for (int i = 0; i < 4; ++i) {
        Vertex v{};
        // The offset is in pixels, so it is added after the transform.
        Vec2 s = Apply(ctx.toScreen, corners[i]) + ctx.offset;
        v.x = s.x;
        v.y = s.y;
        // Falls outside 0 to 1 where the quad reaches beyond its reference: 10 units to the left
        // of a 100-unit box gives -0.1.
        v.ru = (corners[i].x - ref.x) * iw;
        v.rv = (corners[i].y - ref.y) * ih;
        v.tu = q.tex[i].x;
        v.tv = q.tex[i].y;
        v.color[0] = ToByte(q.color.r);
        v.color[1] = ToByte(q.color.g);
        v.color[2] = ToByte(q.color.b);
        v.color[3] = ToByte(q.color.a);
        std::copy(q.kind.begin(), q.kind.end(), v.kind);
        std::copy(q.shape.begin(), q.shape.end(), v.shape);
        std::copy(q.fill.begin(), q.fill.end(), v.fill);
        verts.push_back(v);
    }
    // Two triangles that share the diagonal from bottom-left to top-right. With base 8 the indices
    // are 8, 9, 10 and 8, 10, 11.
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
    batches.back().count += 6;
    ++stats.quads;
    float area = 0;  // on screen, in pixels (the corners in order round the quad)
    for (int i = 0; i < 4; ++i) {
        const Vertex& a = verts[base + static_cast<std::uint32_t>(i)];
        const Vertex& b = verts[base + static_cast<std::uint32_t>((i + 1) % 4)];
        area += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area, and its sign depends on the winding, so a mirrored quad
    // needs the absolute value. A 200 by 50 quad sums to 20000 either way and gives 10000.
    quadLooks.push_back({set, std::fabs(area) * 0.5f});
}

void UiRenderer::Impl::SplitBySet()
{
    // Each batch in runs of quads of one shader set, so big plain pieces skip the shaded art's
    // code; a run too small to be worth its draw joins a neighbour (taking its set along).
    constexpr float WORTH_A_DRAW_PX = 8000;
    runs.clear();
    std::vector<Batch> parts;
    std::vector<float> areas;
    for (const Batch& b : batches) {
        parts.clear();
        areas.clear();
        // Indices divided by six give quad numbers, which is how quadLooks is addressed.
        for (GLsizei q = b.first / 6; q < (b.first + b.count) / 6; ++q) {
            const QuadLook& look = quadLooks[static_cast<size_t>(q)];
            if (parts.empty() || parts.back().set != look.set) {
                // The copy keeps the batch's clip and font; only the range and the set are its
                // own.
                Batch r = b;
                r.first = q * 6;
                r.count = 0;
                r.set = look.set;
                parts.push_back(r);
                areas.push_back(0);
            }
            parts.back().count += 6;
            areas.back() += look.area;
        }
        // Small runs merge into the neighbour with the bigger set, then runs of one set merge.
        for (bool merged = parts.size() > 1; merged;) {
            merged = false;
            // Erasing shifts the later parts, so the search starts again after every merge. Each
            // merge removes one part, so the loop must end.
            for (size_t i = 0; i < parts.size() && parts.size() > 1; ++i) {
                if (areas[i] >= WORTH_A_DRAW_PX) continue;
                // The first part can only join the next and the last only the previous. In
                // between, the neighbour with the larger set number wins, the left one on a tie.
                size_t into = i == 0 ? 1 : i + 1 == parts.size() ? i - 1 : (parts[i - 1].set >= parts[i + 1].set ? i - 1 : i + 1);
                Batch& t = parts[into];
                // With areas 20000, 500 and 30000 and sets 0, 1 and 0, the middle part joins the
                // left: 20500 pixels drawn with set 1, followed by the 30000 with set 0.
                t.set |= parts[i].set;
                // The two parts lie side by side, so the smaller start and the summed counts cover
                // exactly both and the drawing order is unchanged.
                t.first = std::min(t.first, parts[i].first);
                t.count += parts[i].count;
                areas[into] += areas[i];
                parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
            // A merge can leave neighbours with equal sets; the left one then takes in the right,
            // whatever their areas.
            for (size_t i = 1; i < parts.size(); ++i) {
                if (parts[i].set != parts[i - 1].set) continue;
                parts[i - 1].count += parts[i].count;
                areas[i - 1] += areas[i];
                parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
        runs.insert(runs.end(), parts.begin(), parts.end());
    }
    // The split list becomes the one to draw, and the old one keeps its memory for the next frame.
    batches.swap(runs);
}

/// The graphic's space and clip, and what the buttons above it do to it: their faces carry it
/// up (at rest) or down (pressed), and a disabled one greys its pictures.
bool UiRenderer::Impl::Prepare(const engine::ui::Graphic& g, Ctx& ctx, bool& greyed)
{
    auto* rt = g.rectTransform();
    if (!rt) return false;
    auto space = rt->ComputeSpace();
    ctx.toScreen = space.toScreen;
    ctx.rect = space.rect;
    // A label may sit on a point (its text spills around it); a picture needs an area.
    const bool isText = dynamic_cast<const engine::ui::Text*>(&g) != nullptr;
    // The comparisons are negated so that a NaN size is refused along with a negative one.
    if (!(ctx.rect.width >= 0 && ctx.rect.height >= 0) || (!isText && !(ctx.rect.width > 0 && ctx.rect.height > 0)))
        return false;
    Rect clip;
    if (engine::ui::RectMask::ClipRectFor(g.gameObject(), clip)) {
        // An empty clip hides the graphic altogether, so no quads are built for it.
        if (!(clip.width > 0 && clip.height > 0)) return false;
        ctx.clip = true;
        // The box is rounded outward to whole pixels so that no partly covered edge is lost: x
        // 10.4 with width 20.2 runs from 10 to 31, a width of 21.
        ctx.sx = static_cast<GLint>(std::floor(clip.x));
        ctx.sy = static_cast<GLint>(std::floor(clip.y));
        ctx.sw = static_cast<GLsizei>(std::ceil(clip.x + clip.width)) - ctx.sx;
        ctx.sh = static_cast<GLsizei>(std::ceil(clip.y + clip.height)) - ctx.sy;
    }
    greyed = false;
    // Starts at the parent, because DrawImage deals with a button's own press and disabled look.
    // Nested buttons add their shifts together.
    for (Transform* t = g.transform().parent(); t; t = t->parent()) {
        GameObject* a = t->gameObject();
        auto* image = a->GetComponent<engine::ui::Image>();
        if (!image || !image->enabled()) continue;
        const SpriteDef* def = Sprite(image->sprite);
        auto* art = a->GetComponent<engine::ui::RectTransform>();
        if (!def || def->kind != SpriteKind::Button || !art) continue;
        auto s = art->ComputeSpace();
        float depth = ButtonDepth(s.rect.height);
        auto* sel = a->GetComponent<engine::ui::Selectable>();
        // A Selectable that is switched off counts as at rest, neither pressed nor disabled.
        bool pressed = sel && sel->enabled() && sel->currentState() == engine::ui::SelectionState::Pressed;
        if (sel && sel->enabled() && sel->currentState() == engine::ui::SelectionState::Disabled) greyed = true;
        // With a depth of 16 the contents move 8 units up at rest and 8 down when pressed. The
        // button's own transform turns these units into pixels, so a scaled or rotated button
        // carries its contents along its own axis.
        ctx.offset += ApplyLinear(s.toScreen, {0, pressed ? -depth * 0.5f : depth * 0.5f});
    }
    return true;
}

void UiRenderer::Impl::DrawImage(const engine::ui::Image& image, const Ctx& ctx, bool greyed)
{
    using engine::ui::Image;
    Color color = image.DrawColor();
    const SpriteDef* def = Sprite(image.sprite);
    if (def) color = Multiply(color, def->color);
    // Invisible pictures add no quads; the sprite's own alpha has been multiplied in by now.
    if (color.a <= 0) return;
    auto* sel = image.GetComponent<engine::ui::Selectable>();
    bool selOn = sel && sel->enabled();
    bool pressed = selOn && sel->currentState() == engine::ui::SelectionState::Pressed;
    // Grey applies when a button above is disabled or when the picture's own Selectable is.
    if (greyed || (selOn && sel->currentState() == engine::ui::SelectionState::Disabled)) color = Greyed(color);

    QuadParams q;
    q.color = color;
    // Without this the defaults remain: the whole amount and method 0. Adding one to the method
    // keeps its first value apart from no filling.
    if (image.type == Image::Type::Filled)
        q.fill = {image.fillAmount(), static_cast<float>(static_cast<int>(image.fillMethod) + 1),
                  static_cast<float>(static_cast<int>(image.fillOrigin)), image.fillClockwise ? 1.0f : 0.0f};
    const Rect& r = ctx.rect;
    Vec2 mn = r.min(), mx = r.max();
    SpriteKind kind = def ? def->kind : SpriteKind::Solid;
    // A negative radius, meaning half the short side, is passed on as a very large number.
    float radius = def && def->radius < 0 ? 1e5f : (def ? def->radius : 0);
    q.kind = {static_cast<float>(kind), static_cast<float>(def ? def->style : 0), 0, 0};
    q.shape = {r.width, r.height, radius, 0};

    switch (kind) {
        case SpriteKind::Icon: {
            int cell = IconCell(def->icon);
            if (cell < 0) return;
            Rect box = r;
            if (image.preserveAspect) {
                // The largest centred square: in a 200 by 100 element the picture is 100 by 100
                // and starts 50 units in from the left.
                float s = std::min(r.width, r.height);
                box = {r.center().x - s * 0.5f, r.center().y - s * 0.5f, s, s};
            }
            // A fraction of the fitted box, so the shift keeps its proportion to the picture at
            // any size.
            box.x += def->iconOffset.x * box.width;
            box.y += def->iconOffset.y * box.height;
            IconTexels(cell, {0, 0}, {1, 1}, q.tex);
            q.shape = {box.width, box.height, 0, 0};
            Quad(ctx, box.min(), box.max(), box, q);
            return;
        }
        case SpriteKind::Box: {
            // The quad is made larger than the box to leave room for what is drawn outside it. The
            // reference stays the box itself, so the margin does not stretch the shape.
            float margin = 0;
            auto style = static_cast<BoxStyle>(def->style);
            // A panel 200 units high gets 14 + 30 + 2 = 46; above about 227 the middle part stops
            // at 34 and the margin at 50.
            if (style == BoxStyle::Panel) margin = 14 + std::min(34.0f, r.height * 0.15f) + 2;
            if (style == BoxStyle::Badge) margin = std::min(r.width, r.height) * 0.2f;
            Quad(ctx, mn - Vec2{margin, margin}, mx + Vec2{margin, margin}, r, q);
            return;
        }
        case SpriteKind::Button: {
            float depth = ButtonDepth(r.height);
            q.kind[2] = pressed ? 1.0f : 0.0f;
            q.shape[3] = depth;
            // A depth of 16 gives a margin of 23.2 units.
            float margin = depth * 1.2f + 4;
            Quad(ctx, mn - Vec2{margin, margin}, mx + Vec2{margin, margin}, r, q);
            if (!def->icon.empty()) {
                int cell = IconCell(def->icon);
                if (cell < 0) return;
                // Measured on the face, without the edge below it: a 100 by 100 button has depth
                // 16, so a 0.55 symbol is 0.55 * 84 = 46.2 units.
                float s = def->iconSize * std::min(r.width, r.height - depth);
                // The same shift that Prepare gives to a button's children. It is added here
                // because ctx.offset does not include the button's own.
                Vec2 c = r.center() + Vec2{0, pressed ? -depth * 0.5f : depth * 0.5f};
                QuadParams icon;
                // The symbol stays white whatever the button's colour, and takes only its alpha so
                // that both fade together.
                icon.color = {1, 1, 1, color.a};
                icon.kind = {static_cast<float>(SpriteKind::Icon), 0, 0, 0};
                icon.shape = {s, s, 0, 0};
                IconTexels(cell, {0, 0}, {1, 1}, icon.tex);
                Rect box{c.x - s * 0.5f, c.y - s * 0.5f, s, s};
                // Added after the button, so it is drawn on top. It has its own parameters, so a
                // partly filled button still shows the whole symbol.
                Quad(ctx, box.min(), box.max(), box, icon);
            }
            return;
        }
        default:
            // The remaining kinds, and pictures without a known sprite, cover exactly their
            // rectangle.
            Quad(ctx, mn, mx, r, q);
            return;
    }
}

// The last three parameters come in holding the label's own settings and are changed only when an
// automatic effect is chosen.
void UiRenderer::Impl::AutoEffect(const engine::ui::Text& text, engine::ui::Text::Effect& effect, Color& color,
                                  Vec2& distance)
{
    // Light labels get the look's soft dark edge when they ask for no effect of their own: an
    // outline in a deep shade of the button or badge they sit on, or a drop shadow when they are
    // large titles on anything else. A clear effect colour turns this off.
    Color c = text.color();
    if (effect != engine::ui::Text::Effect::None || text.effectColor.a <= 0) return;
    // Lightness below 0.8 counts as dark and gets nothing: the palette's YELLOW, at about 0.804,
    // still passes, GREY, at about 0.72, does not.
    if (0.3f * c.r + 0.59f * c.g + 0.11f * c.b < 0.8f) return;
    // Begins at the label's own object and climbs past objects without an enabled picture.
    for (const GameObject* g = text.gameObject(); g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr) {
        auto* image = g->GetComponent<engine::ui::Image>();
        if (!image || !image->enabled()) continue;
        const SpriteDef* def = Sprite(image->sprite);
        bool badge = def && def->kind == SpriteKind::Box && static_cast<BoxStyle>(def->style) == BoxStyle::Badge;
        if (def && (def->kind == SpriteKind::Button || badge)) {
            Color host = Multiply(image->color(), def->color);
            effect = engine::ui::Text::Effect::Outline;
            // Each channel is darkened by its own factor; a GREEN button gives roughly 0.14, 0.29,
            // 0.12.
            color = {host.r * 0.38f, host.g * 0.36f, host.b * 0.45f, 0.55f};
            // One twentieth of the font size: 60 gives 3 units, while 40 and below give 2 and 120
            // and above give 6.
            float w = std::clamp(text.fontSize * 0.05f, 2.0f, 6.0f);
            distance = {w, -w};
            return;
        }
        break;  // only the picture right under the label counts
    }
    // Reached when the nearest picture is neither button nor badge, or when there is none. At size
    // 100 the shadow falls 6 units.
    if (text.fontSize >= 90) {
        effect = engine::ui::Text::Effect::Shadow;
        color = {0.08f, 0.1f, 0.3f, 0.3f};
        distance = {0, -text.fontSize * 0.06f};
    }
}

void UiRenderer::Impl::DrawText(const engine::ui::Text& text, const Ctx& ctx)
{
    Font* font = FontNamed(text.font);
    if (!font || text.text().empty()) return;
    const float groupAlpha = engine::ui::CanvasGroup::AlphaOf(text.gameObject());
    std::vector<engine::ui::TextRun> runs = text.Runs();
    // Changes the local copy of the runs. LayoutText copies each run's colour into its quads, so
    // the group's fading reaches every letter.
    for (auto& run : runs) run.color.a *= groupAlpha;

    TextLayoutOptions o;
    o.fontSize = text.fontSize;
    o.alignment = text.alignment;
    TextLayoutResult layout = LayoutText(*font, runs, ctx.rect, o);
    if (layout.quads.empty()) return;

    // Turns layout units into pixels at the font's base size. At half the base size the factor is
    // 2, so a 3-unit outline becomes 6 base pixels.
    const float unitsToBase = static_cast<float>(Font::BASE_SIZE) / std::max(text.fontSize, 1e-3f);
    // Adds all the letters once, moved by shift. With an override they take that single colour,
    // otherwise their runs' colours.
    auto emit = [&](Vec2 shift, float grow, float soft, const Color* override) {
        for (const TextQuad& g : layout.quads) {
            QuadParams q;
            // An effect fades with the letters it belongs to.
            q.color = override ? Color{override->r, override->g, override->b, override->a * g.color.a} : g.color;
            if (q.color.a <= 0) continue;
            q.kind = {static_cast<float>(SpriteKind::Glyph), grow, soft, 0};
            q.shape = {g.max.x - g.min.x, g.max.y - g.min.y, 0, 0};
            float x0 = static_cast<float>(g.atlasX), x1 = static_cast<float>(g.atlasX + g.atlasW);
            float yTop = static_cast<float>(g.atlasY), yBottom = static_cast<float>(g.atlasY + g.atlasH);
            // The glyph atlas has its top row at the smaller y, so the bottom corners take the
            // larger value, the reverse of the icons.
            q.tex[0] = {x0, yBottom};
            q.tex[1] = {x0, yTop};
            q.tex[2] = {x1, yTop};
            q.tex[3] = {x1, yBottom};
            Rect ref = Rect::MinMax(g.min + shift, g.max + shift);
            Quad(ctx, ref.min(), ref.max(), ref, q, font);
        }
    };
    using Effect = engine::ui::Text::Effect;
    Effect effect = text.effect;
    Color effectColor = text.effectColor;
    Vec2 distance = text.effectDistance;
    // Works on local copies, so the label's own settings are left untouched.
    AutoEffect(text, effect, effectColor, distance);
    // The distance field reaches only SPREAD pixels from a letter's edge; an outline has to stop
    // short of that, or it would run out of data.
    const float maxGrow = static_cast<float>(Font::SPREAD) - 2.0f;
    if (effect == Effect::Outline) {
        // The larger of the two distances sets the width, as an outline is equally thick all
        // round.
        float width = std::max(std::fabs(distance.x), std::fabs(distance.y)) * unitsToBase;
        float grow = std::min(width, maxGrow);
        emit({0, 0}, grow, std::max(grow * 0.45f, 0.0f), &effectColor);
    } else if (effect == Effect::Shadow) {
        emit(distance, 0.5f, 1.6f, &effectColor);
    }
    // The letters go last so that they cover their own outline or shadow.
    emit({0, 0}, 0, 0, nullptr);
}

// [SECTION] Drawing

void UiRenderer::Impl::Draw(const Scene& scene, int width, int height, int minOrder, int maxOrder)
{
    // Reset before the early return, so a skipped frame reports zeros and not the numbers of the
    // frame before.
    stats = {};
    if (!ready || width <= 0 || height <= 0) return;
    verts.clear();
    indices.clear();
    batches.clear();
    quadLooks.clear();

    if ((width != Screen::width || height != Screen::height) && warned.insert("screen size").second)
        Log::Warning(Log::Format("UiRenderer: drawing ", width, "x", height, " while the interface is laid out for ",
                                 Screen::width, "x", Screen::height));
    auto layers = engine::ui::Canvas::CollectLayers(scene);
    layers.erase(std::remove_if(layers.begin(), layers.end(),
                                [&](const engine::ui::Canvas::Layer& l) {
                                    // Both limits are inclusive.
                                    return l.canvas->sortingOrder < minOrder || l.canvas->sortingOrder > maxOrder;
                                }),
                 layers.end());
    stats.layers = static_cast<int>(layers.size());
    for (const auto& layer : layers)
        for (engine::ui::Graphic* g : layer.graphics) {
            // Quads are added in the order of the layers and their graphics. With the depth test
            // off, that is also the order of painting, later over earlier.
            if (!g->gameObject()->activeInHierarchy()) continue;
            Ctx ctx;
            bool greyed = false;
            if (!Prepare(*g, ctx, greyed)) continue;
            if (auto* image = dynamic_cast<engine::ui::Image*>(g))
                DrawImage(*image, ctx, greyed);
            else if (auto* text = dynamic_cast<engine::ui::Text*>(g))
                DrawText(*text, ctx);
        }
    // Leaves before any GL state is changed for the frame.
    if (indices.empty()) return;
    SplitBySet();

    // Comes after all texts are laid out, because asking a font for a glyph may add it to the
    // atlas.
    for (const Batch& b : batches)
        if (b.font) UploadFont(*b.font);

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the shader writes premultiplied colour
    // Uniform values belong to a program, so each one gets them before the loop below starts
    // switching. uFontInv is left to the loop, since it depends on the batch's font.
    for (const Program& p : programs) {
        p.program.Use();
        glUniform2f(p.uViewport, static_cast<float>(width), static_cast<float>(height));
        glUniform2f(p.uIconInv, 1.0f / ICON_ATLAS, 1.0f / ICON_ATLAS);
        glUniform1f(p.uFontSpread, static_cast<float>(Font::SPREAD));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, iconTex);
    // Must be bound before the index buffer, whose binding is part of the vertex array. The
    // GL_ARRAY_BUFFER binding is not, so it is made separately for the upload.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Gives the buffer new storage every frame, so the driver need not wait for draws that still
    // read the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STREAM_DRAW);

    const Font* boundFont = nullptr;
    const Font* fontOf[UI_SHADER_SETS] = {};  // whose size each program's uFontInv holds
    int usedSet = -1;
    for (const Batch& b : batches) {
        if (b.count == 0) continue;
        // Programs are switched only when the set changes, and neighbouring batches often share
        // one.
        if (b.set != usedSet) {
            programs[b.set].program.Use();
            usedSet = b.set;
        }
        // The bound texture is shared by all programs but uFontInv is not. When one font is used
        // with set 1 and then set 2, the texture stays bound and only the second program's size is
        // written.
        if (b.font && (b.font != boundFont || b.font != fontOf[b.set])) {
            const FontTexture& t = fontTextures[b.font];
            if (b.font != boundFont) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, t.tex);
                glActiveTexture(GL_TEXTURE0);
                boundFont = b.font;
            }
            glUniform2f(programs[b.set].uFontInv, 1.0f / static_cast<float>(t.width), 1.0f / static_cast<float>(t.height));
            fontOf[b.set] = b.font;
        }
        // The scissor state lasts from batch to batch, so it is set or switched off for each one.
        if (b.clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.sx, b.sy, std::max(b.sw, 0), std::max(b.sh, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // With an index buffer bound, the last argument is a byte offset: index 12 starts at byte
        // 48.
        glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(b.first) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // The scissor, blending and depth writes are put back. The depth test, face culling and
    // viewport stay as set above, so a pass that follows must set those it needs.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// [SECTION] Public face

UiRenderer::UiRenderer() : _impl(std::make_unique<Impl>()) {}

// Makes no call to Shutdown(), as the GL context may be gone by now. The programs are released and
// the remaining GL objects left alone; the icon thread is still stopped and joined when the
// warm-up is destroyed with _impl.
UiRenderer::~UiRenderer()
{
    if (_impl->ready) {
        Log::Warning("UiRenderer: destroyed without Shutdown(); its GL objects are left to the context");
        for (Impl::Program& p : _impl->programs) p.program.Release();
    }
}

bool UiRenderer::Init() { return _impl->Init(); }
bool UiRenderer::initialized() const { return _impl->ready; }
void UiRenderer::Draw(const Scene& scene, int width, int height)
{
    // The full range of int lets every layer through the order filter.
    _impl->Draw(scene, width, height, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}
void UiRenderer::Draw(const Scene& scene, int width, int height, int minOrder, int maxOrder)
{
    _impl->Draw(scene, width, height, minOrder, maxOrder);
}
// Needs the GL context to be current and belongs before the destructor; Init may be called again
// afterwards.
void UiRenderer::Shutdown() { _impl->Shutdown(); }
// Refers to the live counters, which the next Draw overwrites; copy them to compare frames.
const UiRenderer::Stats& UiRenderer::lastFrame() const { return _impl->stats; }

}  // namespace engine::render
