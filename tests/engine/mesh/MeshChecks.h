// Shared checks of a built mesh: the faults a renderer or a convex hull would trip over.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshBuilder.h"

namespace mesh_checks {

/// The first fault found, or an empty text: array sizes, index range, unit normals, triangles facing
/// the way their normals say, every edge shared with a twin running the other way (closed shells)
/// and a positive enclosed volume (shells facing outwards).
inline std::string CheckMesh(const engine::Mesh& m)
{
    using engine::Log;
    using engine::Vec3;
    if (m.positions.empty() || m.indices.empty()) return "empty mesh";
    if (m.normals.size() != m.positions.size() || m.colors.size() != m.positions.size())
        return "normals or colours do not match the positions";
    if (m.indices.size() % 3 != 0) return "index count is not a multiple of 3";
    for (std::uint32_t i : m.indices)
        if (i >= m.positions.size()) return Log::Format("index ", i, " out of range");
    for (size_t i = 0; i < m.normals.size(); ++i) {
        const Vec3& p = m.positions[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return Log::Format("vertex ", i, " is not finite");
        if (std::fabs(m.normals[i].Length() - 1) > 1e-3f) return Log::Format("normal ", i, " is not unit length");
    }

    using Key = std::tuple<long, long, long>;
    auto key = [](const Vec3& p) {
        return Key{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3& a = m.positions[m.indices[t]];
        const Vec3& b = m.positions[m.indices[t + 1]];
        const Vec3& c = m.positions[m.indices[t + 2]];
        Vec3 face = Vec3::Cross(b - a, c - a);
        Vec3 avg = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        if (Vec3::Dot(face, avg) <= 0) return Log::Format("triangle ", t / 3, " faces against its normals");
        const Vec3* v[3] = {&a, &b, &c};
        for (int e = 0; e < 3; ++e) {
            Key k0 = key(*v[e]), k1 = key(*v[(e + 1) % 3]);
            if (k0 == k1) continue;
            edges[{k0, k1}] += 1;
        }
    }
    for (const auto& [edge, count] : edges) {
        auto twin = edges.find({edge.second, edge.first});
        int back = twin == edges.end() ? 0 : twin->second;
        if (back != count) return "an edge has no twin: the surface has a hole or a flipped patch";
    }
    if (engine::MeshVolume(m) <= 0) return "the enclosed volume is not positive";
    return {};
}

inline engine::Vec3 Extents(const engine::Mesh& m)
{
    engine::Vec3 lo, hi;
    m.Bounds(lo, hi);
    return hi - lo;
}

}  // namespace mesh_checks
