// Object templates as data: a recipe of shaded primitives from which the engine builds a mesh.
//
// A recipe is one JSON object per template file (assets/objects/<Folder>/<Name>.json):
//
//   {
//     "name":  "Apple",                 required, non-empty; copies of a template pair by this name
//     "rot":   [-90, 180, 0],           optional: Euler degrees turning the whole object after its
//                                        parts are placed (the catalogue authors each template as a
//                                        picture in x/y and lays it face-up with this)
//     "scale": 1.0,                     optional uniform factor applied with "rot"
//     "parts": [ part, ... ]            required, at least one
//   }
//
// A part is one closed, smooth-shaded primitive in one colour:
//
//   {
//     "shape": "sphere",                required, see below
//     "size":  [sx, sy, sz],            full extents of the primitive before rotation (default 1,1,1)
//     "pos":   [x, y, z],               centre of the primitive (default 0,0,0)
//     "rot":   [x, y, z],               Euler degrees, the engine's order (z, then x, then y)
//     "color": "#RRGGBB",               default white
//     "flat":  true,                    optional faceted normals (gems, crystals)
//     "segments": n,                    optional tessellation around the axis, 3..48 (default from size)
//     ... shape parameters below
//   }
//
// Shapes, each filling the box `size` centred on `pos` (axis of revolution along local y; prisms are
// outlines in local x/y extruded along local z):
//   sphere | ellipsoid           —
//   box                          — sharp edges
//   roundbox                     "radius": corner radius as a fraction of half the smallest size (0..1, default 0.4)
//   cylinder                     "bevel": rounded rim as a fraction of the smallest size (0..0.5, default 0.1)
//   cone                         "top": top radius / base radius (0..1, default 0, a frustum above 0); "bevel" as cylinder
//   capsule                      — hemispherical ends along y
//   egg                          "sharp": how much narrower the top is (0..0.6, default 0.3)
//   teardrop                     — round bottom, pointed top
//   torus                        "tube": tube radius / outer radius (0.02..0.9, default 0.3), the tube's height is size.y;
//                                "arc": degrees swept from +x towards +z (10..360, default 360), open ends get round caps
//   lathe                        "profile": [[r, y], ...] from bottom to top (a profile drawn top to bottom is
//                                turned round), r in 0..0.5, y in -0.5..0.5; open ends are capped on the axis
//   star                         "points" (3..12, default 5), "inner" radius ratio (0.2..0.9, default 0.5)
//   heart | crescent             "inner" for crescent: the bite's size (0.5..0.95, default 0.7)
//   polygon                      "points": number of sides (3..12, default 6)
//   extrude                      "outline": [[x, y], ...] counter-clockwise, in -0.5..0.5, at least 3 points
//   The prisms (star, heart, crescent, polygon, extrude) take "bevel": rounded edge as a fraction of the
//   depth (0..0.5, default 0.25).
//
// Prism outlines are stretched so their bounds fill size.x by size.y; lathe profiles scale with size as given.
// BuildMesh centres the result on its (approximate) centre of mass, so a body built from it spins and
// rests about its middle. A bad recipe is rejected by ParseMeshRecipe with a logged error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class MeshShape {
    Sphere,
    Box,
    RoundBox,
    Cylinder,
    Cone,
    Capsule,
    Egg,
    Teardrop,
    Torus,
    Lathe,
    Star,
    Heart,
    Crescent,
    Polygon,
    Extrude,
};

/// The recipe spelling of a shape ("roundbox"), and back; false for an unknown name.
const char* MeshShapeName(MeshShape shape);
bool MeshShapeFromName(std::string_view name, MeshShape& out);

struct MeshPart {
    MeshShape shape = MeshShape::Sphere;
    Vec3 size = Vec3::One();
    Vec3 pos;
    Vec3 rot;  ///< Euler degrees
    Color color = Color::White();
    bool flat = false;
    int segments = 0;  ///< 0: chosen from the part's size

    float radius = 0.4f;   ///< roundbox
    float bevel = -1.0f;   ///< cylinder, cone, prisms; negative: the shape's default
    float top = 0.0f;      ///< cone
    float sharp = 0.3f;    ///< egg
    float tube = 0.3f;     ///< torus
    float arc = 360.0f;    ///< torus, degrees
    int points = 5;        ///< star points, polygon sides (polygon default 6 is applied by the parser)
    float inner = 0.5f;    ///< star, crescent
    std::vector<Vec2> profile;  ///< lathe
    std::vector<Vec2> outline;  ///< extrude
};

struct MeshRecipe {
    std::string name;
    Vec3 rot;  ///< Euler degrees applied to the whole object
    float scale = 1.0f;
    std::vector<MeshPart> parts;
};

/// Parses one recipe. `source` names the input in error messages (a file path). Any fault — bad JSON,
/// a missing or mistyped field, an unknown shape, a parameter out of range — logs an error and gives
/// nullopt; nothing throws.
std::optional<MeshRecipe> ParseMeshRecipe(std::string_view json, std::string_view source = {});

}  // namespace engine
