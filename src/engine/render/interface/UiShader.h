// The interface shader's source (GLSL ES 3.00). Every quad carries what it is (SpriteKind) and the
// numbers its look needs, so a whole canvas draws with one program in a few batches.
//
// Vertex attributes, by location:
//   0 position (pixels)          1 rect uv (0..1 over the element's rectangle, beyond it in margins)
//   2 atlas texel                3 colour (straight alpha, normalised bytes)
//   4 kind: x kind, y style (glyphs: outline growth in base pixels), z pressed (glyphs: softness), w spare
//   5 shape: xy size in layout units, z corner radius, w button depth
//   6 fill: x amount, y method (0 none, 1 horizontal, 2 vertical, 3 radial), z origin, w clockwise
#pragma once

#include <string>

namespace engine::render {

extern const char* const UI_VERTEX_SHADER;

/// The interface's shader comes in sets that leave out the code of kinds they do not draw: a
/// software rasteriser runs every branch of a shader on every pixel, so texts, icons and flat
/// shapes (set 0) are drawn without the shaded art's code. A set is a mask: UI_SET_ART adds the
/// shaded boxes, buttons, ribbons and round fills, UI_SET_SCENERY the backdrops, frost and rays.
constexpr int UI_SET_ART = 1, UI_SET_SCENERY = 2, UI_SHADER_SETS = 4;
/// The least set that draws a quad of this kind (SpriteKind) and fill method.
int UiShaderSetOf(int kind, int fillMethod);
/// The fragment shader of a set, whole.
std::string UiFragmentShader(int set);

}  // namespace engine::render
