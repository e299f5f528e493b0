/*
 * Checks how runs of text become positioned glyph quads, and how the font underneath supplies
 * those glyphs. The layout tests share one game font, lay text out in a rectangle whose y grows
 * upwards, and compare the quads, line count or measured width with what the rectangle allows.
 * Further tests go below the layout to glyph lookup with its fallback, rendering ahead into an
 * atlas, UTF-8 decoding and finding fonts by name. Tests that need the game font are skipped where
 * it cannot be loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/interface/TextLayout.h"

namespace {

using namespace engine;
using namespace engine::render;
using engine::ui::Rect;
using engine::ui::TextAnchor;
using engine::ui::TextRun;

class TextLayoutTest : public ::testing::Test {
protected:
    // A skip raised here keeps the test body from running, which is why the tests can dereference
    // the font without checking it.
    void SetUp() override
    {
        font = Font::Game();
        if (!font) GTEST_SKIP() << "no font can be loaded here";
    }
    TextLayoutResult Lay(const std::string& text, Rect rect, TextAnchor a = TextAnchor::UpperLeft, float size = 40)
    {
        TextLayoutOptions o;
        o.fontSize = size;
        o.alignment = a;
        return LayoutText(*font, {TextRun{text, Color::White()}}, rect, o);
    }
    static Rect Ink(const TextLayoutResult& r)
    {
        // The box starts inside out, so the first quad replaces both corners. With no quads it
        // stays inverted, so callers must pass text that draws something.
        Vec2 mn{1e9f, 1e9f}, mx{-1e9f, -1e9f};
        for (const TextQuad& q : r.quads) {
            mn = {std::min(mn.x, q.min.x), std::min(mn.y, q.min.y)};
            mx = {std::max(mx.x, q.max.x), std::max(mx.y, q.max.y)};
        }
        return Rect::MinMax(mn, mx);
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextLayoutTest, TheGameFontIsQuicksandBold)
{
    EXPECT_NE(font->path().find("Quicksand-Bold"), std::string::npos) << font->path();
    EXPECT_GT(font->ascender(), font->capHeight());
    // The descender is signed, negative below the baseline, so ascender minus descender gives the
    // full extent.
    EXPECT_LT(font->descender(), 0);
}

TEST_F(TextLayoutTest, NineWayAlignmentPlacesTheTextInItsRectangle)
{
    const Rect rect{-500, -200, 1000, 400};
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 left/upper, 1 centre/middle, 2 right/lower
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0}, {TextAnchor::UpperRight, 2, 0},
                          {TextAnchor::MiddleLeft, 0, 1},  {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
                          {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerCenter, 1, 2}, {TextAnchor::LowerRight, 2, 2}};
    for (const Case& c : cases) {
        Rect ink = Ink(Lay("HELLO", rect, c.anchor, 80));
        SCOPED_TRACE(static_cast<int>(c.anchor));
        // The 20 units of slack allow for quads that reach past the letters they carry. For the
        // left column this and the check below keep the gap between -20 and 40.
        EXPECT_GE(ink.x, rect.x - 20);
        EXPECT_LE(ink.max().x, rect.max().x + 20);
        float cx = ink.center().x;
        if (c.column == 0) {
            EXPECT_LT(ink.x - rect.x, 40);
        }
        if (c.column == 1) {
            EXPECT_NEAR(cx, rect.center().x, 12);
        }
        if (c.column == 2) {
            EXPECT_LT(rect.max().x - ink.max().x, 40);
        }
        // The upper row is measured from the largest y because y grows upwards. The middle row is
        // not checked in this loop but separately after it.
        if (c.row == 0) {
            EXPECT_LT(rect.max().y - ink.max().y, 60);
        }
        if (c.row == 2) {
            EXPECT_LT(ink.y - rect.y, 60);
        }
    }
    // Middle alignment centres the capitals themselves (the glyph fields reach a little past them).
    Rect mid = Ink(Lay("HELLO", rect, TextAnchor::MiddleCenter, 80));
    EXPECT_NEAR(mid.center().y, rect.center().y, 3);
}

TEST_F(TextLayoutTest, LongTextWrapsAtSpacesToFitTheWidthAndLineBreaksAlwaysBreak)
{
    TextLayoutResult wide = Lay("ONE TWO THREE FOUR", {0, 0, 2000, 400});
    EXPECT_EQ(wide.lines, 1);
    // Taking 60% of the measured width ties the limit to the font rather than to a fixed number:
    // the text no longer fits on one line but does fit on two.
    TextLayoutResult narrow = Lay("ONE TWO THREE FOUR", {0, 0, wide.width * 0.6f, 400});
    EXPECT_EQ(narrow.lines, 2);
    EXPECT_LE(narrow.width, wide.width * 0.6f);
    // Spaces produce no quads, so breaking a line at one leaves the count unchanged.
    EXPECT_EQ(narrow.quads.size(), wide.quads.size()) << "the same letters, only moved";
    // Three line breaks give four lines, as the empty line between B and C counts too.
    EXPECT_EQ(Lay("A\nB\n\nC", {0, 0, 2000, 400}).lines, 4);
    // A word longer than the width stays whole on its own line rather than being cut.
    TextLayoutResult word = Lay("SUPERCALIFRAGILISTIC", {0, 0, 50, 400});
    EXPECT_EQ(word.lines, 1);
    EXPECT_GT(word.width, 50);
}

TEST_F(TextLayoutTest, PreferredSizeGrowsWithTheTextAndTheFontSize)
{
    engine::ui::Text label;
    label.SetText("PLAY");
    label.fontSize = 40;
    Vec2 a = PreferredTextSize(label);
    label.SetText("PLAY NOW");
    Vec2 b = PreferredTextSize(label);
    label.fontSize = 80;
    Vec2 c = PreferredTextSize(label);
    EXPECT_GT(a.x, 40);
    EXPECT_GT(b.x, a.x * 1.5f);
    EXPECT_NEAR(c.x, b.x * 2, 1);
    EXPECT_NEAR(c.y, b.y * 2, 1);
    // The font size is still 80 here, so the width has to be compared with c rather than with a or
    // b.
    label.SetText("<color=#FF0000>PLAY NOW</color>");
    EXPECT_NEAR(PreferredTextSize(label).x, c.x, 0.01f) << "markup takes no room";
    label.SetText("");
    EXPECT_EQ(PreferredTextSize(label).x, 0);
}

TEST_F(TextLayoutTest, EachRunKeepsItsColour)
{
    TextLayoutOptions o;
    o.fontSize = 40;
    // The space that opens the second run yields no quad, so indices 0 and 1 are A and B, and
    // index 2 is C.
    TextLayoutResult r = LayoutText(*font, {TextRun{"AB", {1, 0, 0, 1}}, TextRun{" C", {0, 1, 0, 1}}}, {0, 0, 1000, 100}, o);
    ASSERT_EQ(r.quads.size(), 3u);
    EXPECT_EQ(r.quads[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(r.quads[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(r.quads[2].color, (Color{0, 1, 0, 1}));
    // Centres are compared because neighbouring quads may overlap at their edges. C lying to the
    // right of B shows that the second run continues the line instead of starting again at the
    // left.
    EXPECT_LT((r.quads[1].min.x + r.quads[1].max.x) * 0.5f, (r.quads[2].min.x + r.quads[2].max.x) * 0.5f);
}

TEST_F(TextLayoutTest, LettersTheFontLacksComeFromTheFallbackFont)
{
    // Quicksand has no arrows or hearts; the wide-coverage font draws them rather than a box.
    for (char32_t cp : {U'\u2192', U'\u2665', U'\u2713'}) {
        const Font::Glyph& g = font->GetGlyph(cp);
        EXPECT_TRUE(g.visible) << static_cast<unsigned>(cp);
        EXPECT_GT(g.advance, 10) << static_cast<unsigned>(cp);
    }
    // A space draws nothing yet still moves the pen, so a glyph that is not visible must keep its
    // advance.
    EXPECT_FALSE(font->GetGlyph(U' ').visible);
    EXPECT_GT(font->GetGlyph(U' ').advance, 0);
}

TEST_F(TextLayoutTest, GlyphsRenderedAheadMatchThoseRenderedOnFirstUse)
{
    // Two fresh copies of the game's font: one renders ahead on its thread, one on demand.
    auto ahead = Font::Load(font->path());
    auto onDemand = Font::Load(font->path());
    ASSERT_TRUE(ahead && onDemand);
    const std::u32string letters = U"Ag W1?\u00d7\u2192";  // a space, and an arrow the font lacks
    const std::uint64_t before = ahead->atlasVersion();
    ahead->WarmUp(letters);
    // The version is compared only after this call, since a higher number is the sign that the
    // glyphs rendered ahead have reached the atlas.
    ahead->FinishWarmUp();
    EXPECT_GT(ahead->atlasVersion(), before) << "the warm-up's glyphs were not taken into the atlas";
    for (char32_t cp : letters) {
        const Font::Glyph& a = ahead->GetGlyph(cp);
        const Font::Glyph& b = onDemand->GetGlyph(cp);
        SCOPED_TRACE(static_cast<unsigned>(cp));
        EXPECT_EQ(a.visible, b.visible);
        EXPECT_FLOAT_EQ(a.advance, b.advance);
        // These two stop the test on a mismatch because the pixel loop walks both glyphs using the
        // size of the first.
        ASSERT_EQ(a.atlasW, b.atlasW);
        ASSERT_EQ(a.atlasH, b.atlasH);
        EXPECT_EQ(a.quadMin, b.quadMin);
        EXPECT_EQ(a.quadMax, b.quadMax);
        int differing = 0;
        // Each glyph is read through its own atlas position and atlas width, so the two fonts may
        // pack their glyphs in different places and still match pixel for pixel.
        for (int y = 0; y < a.atlasH; ++y)
            for (int x = 0; x < a.atlasW; ++x)
                differing += ahead->atlasPixels()[static_cast<size_t>(a.atlasY + y) * ahead->atlasWidth() + a.atlasX + x] !=
                             onDemand->atlasPixels()[static_cast<size_t>(b.atlasY + y) * onDemand->atlasWidth() + b.atlasX + x];
        EXPECT_EQ(differing, 0);
    }
}

TEST(Utf8, DecodesAndReplacesMalformedBytes)
{
    // The input holds sequences of one, two, three and four bytes in turn.
    EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), std::u32string(U"A\u00E9\u20AC\U0001F600"));
    // The literal is split because A is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(DecodeUtf8("\xFF" "A"), std::u32string(U"\uFFFDA"));
    EXPECT_EQ(DecodeUtf8("\xC3"), std::u32string(U"\uFFFD"));
    // E2 needs a continuation byte but 28 is a plain bracket, so E2 alone is replaced and decoding
    // resumes at the bracket. A1 is then a continuation byte with no lead and is replaced as well.
    EXPECT_EQ(DecodeUtf8("\xE2\x28\xA1"), std::u32string(U"\uFFFD(\uFFFD"));
}

TEST(Fonts, AnUnknownFontFallsBackToTheGameFontWithAWarning)
{
    auto game = Font::Game();
    if (!game) GTEST_SKIP() << "no font can be loaded here";
    // The capture has to exist before the lookup, or the warning would be logged unseen.
    LogCapture log;
    auto odd = Font::Named("NoSuchFontAnywhere");
    // Comparing the pointers shows that the fallback is the same shared font object, not a second
    // copy.
    EXPECT_EQ(odd, game);
    EXPECT_TRUE(log.Contains("NoSuchFontAnywhere", LogLevel::Warning));
    EXPECT_EQ(Font::Named(""), game);
    // Loading by path reports failure with null, unlike lookup by name, which falls back to the
    // game font.
    EXPECT_EQ(Font::Load("/no/such/file.ttf"), nullptr);
    EXPECT_TRUE(log.Contains("cannot read", LogLevel::Error));
}

}  // namespace
