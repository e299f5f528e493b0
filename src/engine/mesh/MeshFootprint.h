// What a template covers seen from straight above, as the board camera sees an object lying in its
// authored pose: the silhouette, which part shows where, and how thick each part is. The catalogue's
// readability checks (size on screen, thin parts, dominant colour, look-alikes) are built on it.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/mesh/MeshRecipe.h"

namespace engine {

struct FootprintPart {
    Color color;
    int cells = 0;         ///< cells the part covers on its own, hidden or not
    int visibleCells = 0;  ///< cells where it is the part nearest the camera
    /// Cells no other part covers: where the part stands out against the floor (a handle, a
    /// string) rather than lies on the object (a seam, a mouth).
    int exposedCells = 0;
    /// Diameter of the largest disc that fits inside the part's own outline, in recipe units: how
    /// thick the part reads at its thickest point (a string, a rim, a handle).
    float thickness = 0;
    /// The part's longest extent seen from above, in recipe units.
    float length = 0;
};

struct MeshFootprint {
    float cellsPerUnit = 0;
    int width = 0, height = 0;  ///< the grid; row 0 is the top of the screen (world +z)
    std::vector<int> top;       ///< per cell, the index of the part nearest the camera, -1 for none
    std::vector<FootprintPart> parts;

    bool Covered(int x, int y) const { return top[static_cast<size_t>(y * width + x)] >= 0; }
    /// Cells of the silhouette.
    int Cells() const;
    /// The silhouette's bounding box, in recipe units (x across the screen, y up it).
    Vec2 Extent() const;
    /// The colour that shows over the largest area (parts of one colour count together).
    Color DominantColor() const;
    /// Share of the silhouette the dominant colour covers, 0..1.
    float DominantShare() const;
};

/// Rasterises the recipe's parts, turned by the recipe's "rot" and "scale", onto a grid of
/// `cellsPerUnit` cells per recipe unit, looking down world -y (orthographic). A part the mesh
/// builder leaves out is left out here too.
MeshFootprint MeasureFootprint(const MeshRecipe& recipe, float cellsPerUnit);

/// A footprint's outline on a coarse grid, for comparing shapes.
struct Silhouette {
    float cellSize = 0;  ///< recipe units per cell
    int width = 0, height = 0;
    std::vector<unsigned char> mask;  ///< 1 where covered, row-major
    std::vector<Vec2> points;         ///< centres of the covered cells, relative to the centroid
    Vec2 centroid;                    ///< in cells
};

/// The footprint resampled to cells of `cellSize` recipe units (a cell counts as covered when at
/// least half of it is).
Silhouette SilhouetteOf(const MeshFootprint& footprint, float cellSize);

/// How alike two silhouettes are whatever way each lies: the best overlap (intersection over
/// union, 0..1) of the two centred on their centroids, over turns in 10-degree steps, mirrored or
/// not. Both must share one cell size.
float SilhouetteOverlap(const Silhouette& a, const Silhouette& b);

}  // namespace engine
