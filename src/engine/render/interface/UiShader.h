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

/// The shader sets, each able to draw the quads of the ones below it too: 0 texts, icons and flat
/// shapes; 1 also the shaded boxes, buttons, ribbons and round fills; 2 every kind (backdrops,
/// frost, rays). A software rasteriser runs every branch of a shader on every pixel, so the
/// plain pieces are drawn without the code of the shaded art.
constexpr int UI_SHADER_SETS = 3;
/// The least set that draws a quad of this kind (SpriteKind) and fill method.
int UiShaderSetOf(int kind, int fillMethod);
/// The fragment shader of a set, whole.
std::string UiFragmentShader(int set);

}  // namespace engine::render
