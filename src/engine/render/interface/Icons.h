// The game's icons, drawn with the vector painter: bold filled pictures in colour (coin, star,
// boosters, chest, piggy bank...) and white symbols for buttons (pause, home, settings...), which
// the image's colour tints.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/interface/VectorArt.h"

namespace engine::render {

using IconPaint = void (*)(Painter&);

/// The painter of an icon by its name ("icon_coin"), or null.
IconPaint FindIcon(std::string_view name);
/// Every icon name, in a stable order.
const std::vector<std::string>& IconNames();

}  // namespace engine::render
