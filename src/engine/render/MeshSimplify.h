// Lighter versions of a mesh for the renderer: edge collapses ordered by their quadric error
// (Garland–Heckbert), each bounded by a distance in the mesh's own units. A software driver pays
// for every triangle on the calling thread, so shadow casters and copies in motion draw these.
#pragma once

#include "engine/mesh/Mesh.h"

namespace engine::render {

struct SimplifyOptions {
    /// How far (mesh units) the surface may move; collapses that would move it more are refused.
    float maxError = 0.01f;
    /// Keep normals and colours: vertices where they change (hard edges, colour borders) stay
    /// where they are and the triangles keep the original vertices. Off for depth-only use, where
    /// only the shape counts and every seam is welded.
    bool keepAttributes = true;
    /// Stop once this share of the triangles is left.
    float minRatio = 0.2f;
};

/// The simplified mesh (only the vertices still used, indices into them; the name is kept). A
/// mesh that cannot be simplified comes back whole.
Mesh SimplifyMesh(const Mesh& mesh, const SimplifyOptions& options);

}  // namespace engine::render
