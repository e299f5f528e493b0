// Turns a template recipe into the triangle mesh that the renderer draws and physics wraps in a hull.
#pragma once

#include <vector>

#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshRecipe.h"

namespace engine {

/// Builds every part, turns and scales the whole by the recipe, and centres it on its approximate
/// centre of mass. Triangles wind counter-clockwise seen from outside; normals are unit length.
/// A part that cannot be built (a recipe assembled in code with a zero size, say) is left out with
/// a logged warning.
Mesh BuildMesh(const MeshRecipe& recipe);

/// One part on its own, in its own placement (pos, rot) but without the recipe's turn or centring.
Mesh BuildPart(const MeshPart& part);

/// Volume enclosed by a closed mesh (positive when its triangles face outwards) and its centroid.
float MeshVolume(const Mesh& mesh, Vec3* centroid = nullptr);

/// A reduced cloud of the mesh's outermost vertices for a convex collider: the support vertex along
/// each of up to maxPoints evenly spread directions, without repeats. Every point is a mesh vertex on
/// the mesh's hull, so the collider never reaches beyond the drawn mesh. maxPoints below 4 counts as 4.
std::vector<Vec3> ConvexHullPoints(const Mesh& mesh, int maxPoints = 48);

}  // namespace engine
