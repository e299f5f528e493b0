#include <gtest/gtest.h>

#include "engine/ui/TextMarkup.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr Color W = Color::White();
constexpr Color RED{1, 0, 0, 1};
constexpr Color GREEN{0, 1, 0, 1};
constexpr Color HALF_BLUE{0, 0, 1, 128.0f / 255};

std::string Describe(const std::vector<TextRun>& runs)
{
    std::string s;
    for (auto& r : runs) s += "[" + r.text + "|" + std::to_string(r.color.r) + "," + std::to_string(r.color.g) + "," +
                             std::to_string(r.color.b) + "," + std::to_string(r.color.a) + "]";
    return s;
}

}  // namespace

TEST(TextMarkup, ColourTagsBecomeRunsAndMalformedMarkupShowsAsWritten)
{
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"", {}},
        {"plain", {{"plain", W}}},
        {"a <color=#FF0000>red</color> word", {{"a ", W}, {"red", RED}, {" word", W}}},
        {"<COLOR=#ff0000>x</Color>", {{"x", RED}}},
        {"<color=#0000FF80>half</color>", {{"half", HALF_BLUE}}},
        {"<color=#FF0000>r<color=#00FF00>g</color>r</color>", {{"r", RED}, {"g", GREEN}, {"r", RED}}},
        {"<color=#FF0000></color>", {}},
        {"<color=#FFFFFF>same</color> as base", {{"same as base", W}}},
        // Malformed: shown literally.
        {"<color=#FF0000>never closed", {{"<color=#FF0000>never closed", W}}},
        {"stray </color> close", {{"stray </color> close", W}}},
        {"<color=#GG0000>bad hex</color>", {{"<color=#GG0000>bad hex</color>", W}}},
        {"<color=#F00>short</color>", {{"<color=#F00>short</color>", W}}},
        {"<color=red>named</color>", {{"<color=red>named</color>", W}}},
        {"<b>bold</b> 1 < 2", {{"<b>bold</b> 1 < 2", W}}},
        {"<color=#FF0000 oops", {{"<color=#FF0000 oops", W}}},
        {"<color=#FF0000>a<color=#00FF00>b</color>", {{"<color=#FF0000>a", W}, {"b", GREEN}}},
        {"<color=#FF0000>a</color></color>", {{"a", RED}, {"</color>", W}}},
    };
    for (const Case& c : cases) {
        auto got = ParseColorMarkup(c.text, W);
        EXPECT_EQ(got, c.runs) << '"' << c.text << "\" gave " << Describe(got);
    }
}
