// The sound set: one recipe per clip name the game plays, and the rendering of a recipe to the
// 16-bit samples written to assets/sounds/<name>.wav.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Synth.h"

namespace sfx {

struct ClipRecipe {
    std::string_view name;  ///< the clip's name in the game, and its file name
    double peakDb;          ///< loudest sample, dBFS
    bool loop;              ///< rendered to repeat without a seam (no fades, no trimming)
    Sig (*build)(Rng& rng);
};

const std::vector<ClipRecipe>& Recipes();
/// The finished clip: trimmed, faded at its ends (unless it loops) and brought to its peak.
std::vector<std::int16_t> Render(const ClipRecipe& recipe);

}  // namespace sfx
