// What the mesh builder's sources share: the geometry of one part as it is emitted, and the
// generators of each family of shapes. Private to engine/mesh.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/mesh/MeshRecipe.h"

namespace engine::shapes {

// Collects one part's geometry in its own frame. Triangles take their winding from the intended
// normals, so every generator only has to get normals right.
class PartMesh {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(const Vec3& p, const Vec3& n)
    {
        positions.push_back(p);
        normals.push_back(n.Normalized());
        return static_cast<std::uint32_t>(positions.size() - 1);
    }

    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        Vec3 face = Vec3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (face.Length() < 1e-10f) return;  // degenerate: poles, zero-width strips
        Vec3 want = normals[a] + normals[b] + normals[c];
        if (Vec3::Dot(face, want) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }

    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)  // a-b-c-d around the quad
    {
        Tri(a, b, c);
        Tri(a, c, d);
    }

    // Stretches the geometry (normals by the inverse, as surfaces transform).
    void Scale(const Vec3& s)
    {
        for (Vec3& p : positions) p = Vec3::Scale(p, s);
        Vec3 inv{1 / s.x, 1 / s.y, 1 / s.z};
        for (Vec3& n : normals) n = Vec3::Scale(n, inv).Normalized();
    }
};

/// The part's bevel, or the shape's own default when the recipe gives none (negative).
inline float DefaultBevel(const MeshPart& part, float fallback) { return part.bevel >= 0 ? part.bevel : fallback; }

// Surfaces of revolution and the torus (MeshBuilderRevolved.cpp); each builds in the part's own
// frame, sized to the part.
void BuildSphere(PartMesh& out, const MeshPart& part, int segments);
void BuildCylinderOrCone(PartMesh& out, const MeshPart& part, int segments, float topRatio);
void BuildCapsule(PartMesh& out, const MeshPart& part, int segments);
void BuildEgg(PartMesh& out, const MeshPart& part, int segments);
void BuildTeardrop(PartMesh& out, const MeshPart& part, int segments);
void BuildLathe(PartMesh& out, const MeshPart& part, int segments);
void BuildTorus(PartMesh& out, const MeshPart& part, int segments);

// Prisms and boxes (MeshBuilderPrisms.cpp). Outlines run counter-clockwise.
std::vector<Vec2> StarOutline(int points, float inner);
std::vector<Vec2> PolygonOutline(int sides);
std::vector<Vec2> HeartOutline();
std::vector<Vec2> CrescentOutline(float inner);
void BuildPrism(PartMesh& out, std::vector<Vec2> outline, const MeshPart& part);
void BuildBox(PartMesh& out, const Vec3& size);
void BuildRoundBox(PartMesh& out, const MeshPart& part);

}  // namespace engine::shapes
