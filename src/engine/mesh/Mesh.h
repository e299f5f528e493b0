// Triangle meshes in an object's local space, with a colour per vertex (the templates' look).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;    ///< one per position
    std::vector<Color> colors;    ///< one per position
    std::vector<std::uint32_t> indices;  ///< three per triangle, counter-clockwise seen from outside

    /// Axis-aligned bounds of the positions (zero box when empty).
    void Bounds(Vec3& min, Vec3& max) const;
};

using MeshPtr = std::shared_ptr<const Mesh>;

inline void Mesh::Bounds(Vec3& min, Vec3& max) const
{
    if (positions.empty()) { min = max = {}; return; }
    min = max = positions[0];
    for (const Vec3& p : positions) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}

}  // namespace engine
