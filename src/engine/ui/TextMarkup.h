// The colour markup of texts: "<color=#RRGGBB>…</color>" (or #RRGGBBAA), nestable. Anything that
// is not a well-formed, matched colour tag is shown as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

/// Splits marked-up text into runs of one colour each, in order, with no empty runs and no two
/// neighbours of the same colour. Untagged text takes `baseColor`; a tag's alpha is multiplied by
/// the base alpha so that fading a text fades its coloured words too.
std::vector<TextRun> ParseColorMarkup(std::string_view text, Color baseColor);

}  // namespace engine::ui
