#include "engine/ui/TextMarkup.h"

#include <cctype>
#include <string>

namespace engine::ui {
namespace {

enum class Kind { Literal, Open, Close };

struct Token {
    Kind kind;
    std::string_view source;
    Color color;
    bool paired = false;
};

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

/// A colour tag at the start of `s`, or a literal '<'.
Token ReadTag(std::string_view s)
{
    if (StartsWithNoCase(s, "</color>")) return {Kind::Close, s.substr(0, 8), {}};
    if (StartsWithNoCase(s, "<color=")) {
        size_t end = s.find('>');
        size_t nextOpen = s.find('<', 1);
        if (end != std::string_view::npos && (nextOpen == std::string_view::npos || end < nextOpen)) {
            std::string value(s.substr(7, end - 7));
            Color c;
            if (!value.empty() && value[0] == '#' && Color::FromHex(value.c_str(), c)) return {Kind::Open, s.substr(0, end + 1), c};
        }
    }
    return {Kind::Literal, s.substr(0, 1), {}};
}

}  // namespace

std::vector<TextRun> ParseColorMarkup(std::string_view text, Color baseColor)
{
    // Tokens first, then match opening and closing tags like brackets: a tag left without its
    // partner is text, which is how a mistyped string shows up on screen rather than vanishing.
    std::vector<Token> tokens;
    for (size_t i = 0; i < text.size();) {
        size_t lt = text.find('<', i);
        if (lt != i) {
            size_t end = lt == std::string_view::npos ? text.size() : lt;
            tokens.push_back({Kind::Literal, text.substr(i, end - i), {}});
            i = end;
            continue;
        }
        tokens.push_back(ReadTag(text.substr(i)));
        i += tokens.back().source.size();
    }
    std::vector<size_t> open;
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == Kind::Open) open.push_back(k);
        if (tokens[k].kind == Kind::Close && !open.empty()) {
            tokens[open.back()].paired = tokens[k].paired = true;
            open.pop_back();
        }
    }

    std::vector<TextRun> runs;
    std::vector<Color> colours{baseColor};
    auto emit = [&](std::string_view s) {
        if (s.empty()) return;
        if (!runs.empty() && runs.back().color == colours.back())
            runs.back().text += s;
        else
            runs.push_back({std::string(s), colours.back()});
    };
    for (const Token& t : tokens) {
        if (t.kind == Kind::Literal || !t.paired) {
            emit(t.source);
        } else if (t.kind == Kind::Open) {
            Color c = t.color;
            c.a *= baseColor.a;
            colours.push_back(c);
        } else {
            colours.pop_back();
        }
    }
    return runs;
}

}  // namespace engine::ui
