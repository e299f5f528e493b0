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

namespace engine::render {

extern const char* const UI_VERTEX_SHADER;
extern const char* const UI_FRAGMENT_SHADER;

}  // namespace engine::render
