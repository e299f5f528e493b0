#include "engine/mesh/MeshFootprint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

#include "engine/mesh/MeshBuilder.h"

namespace engine {
namespace {

// [SECTION] Rasterising

struct Projected {
    std::vector<Vec3> points;  ///< grid x, grid y (down the screen), height (towards the camera)
    std::vector<std::uint32_t> indices;
};

// Every cell whose centre lies inside a triangle; `plot(x, y, height)` decides what to keep.
template <class Plot>
void Rasterise(const Projected& mesh, int width, int height, Plot&& plot)
{
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3& a = mesh.points[mesh.indices[t]];
        const Vec3& b = mesh.points[mesh.indices[t + 1]];
        const Vec3& c = mesh.points[mesh.indices[t + 2]];
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-12f) continue;  // edge-on: its neighbours cover the cells
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                plot(x, y, w0 * a.z + w1 * b.z + w2 * c.z);
            }
    }
}

// [SECTION] Distances

// Squared distance to the nearest zero of f along one line (Felzenszwalb and Huttenlocher).
void DistanceLine(const std::vector<float>& f, std::vector<float>& d, std::vector<int>& v, std::vector<float>& z)
{
    const int n = static_cast<int>(f.size());
    const float inf = std::numeric_limits<float>::infinity();
    int k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    for (int q = 1; q < n; ++q) {
        float s = 0;
        for (;;) {
            const int p = v[static_cast<size_t>(k)];
            s = ((f[static_cast<size_t>(q)] + static_cast<float>(q * q)) - (f[static_cast<size_t>(p)] + static_cast<float>(p * p))) /
                static_cast<float>(2 * q - 2 * p);
            if (s > z[static_cast<size_t>(k)] || k == 0) break;
            --k;
        }
        if (s <= z[static_cast<size_t>(k)]) s = z[static_cast<size_t>(k)];  // k == 0 and both infinite
        ++k;
        v[static_cast<size_t>(k)] = q;
        z[static_cast<size_t>(k)] = s;
        z[static_cast<size_t>(k) + 1] = inf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[static_cast<size_t>(k) + 1] < static_cast<float>(q)) ++k;
        const int p = v[static_cast<size_t>(k)];
        d[static_cast<size_t>(q)] = static_cast<float>((q - p) * (q - p)) + f[static_cast<size_t>(p)];
    }
}

// The largest distance, in cells, from a covered cell to the nearest uncovered one. The mask has a
// border of uncovered cells all round.
float LargestInscribedRadius(const std::vector<unsigned char>& mask, int w, int h)
{
    const float far = 1e12f;
    std::vector<float> grid(mask.size());
    for (size_t i = 0; i < mask.size(); ++i) grid[i] = mask[i] ? far : 0.0f;
    const int n = std::max(w, h);
    std::vector<float> f(static_cast<size_t>(n)), d(static_cast<size_t>(n)), z(static_cast<size_t>(n) + 1);
    std::vector<int> v(static_cast<size_t>(n));
    f.resize(static_cast<size_t>(h));
    d.resize(static_cast<size_t>(h));
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[static_cast<size_t>(y)] = grid[static_cast<size_t>(y * w + x)];
        DistanceLine(f, d, v, z);
        for (int y = 0; y < h; ++y) grid[static_cast<size_t>(y * w + x)] = d[static_cast<size_t>(y)];
    }
    f.resize(static_cast<size_t>(w));
    d.resize(static_cast<size_t>(w));
    float best = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) f[static_cast<size_t>(x)] = grid[static_cast<size_t>(y * w + x)];
        DistanceLine(f, d, v, z);
        for (int x = 0; x < w; ++x) best = std::max(best, d[static_cast<size_t>(x)]);
    }
    return std::sqrt(best);
}

// The longest extent of a set of cells over eight directions: close to the true longest chord.
float LongestExtent(const std::vector<Vec2>& cells)
{
    float best = 0;
    for (int k = 0; k < 8; ++k) {
        const float a = PI * static_cast<float>(k) / 8.0f;
        const Vec2 dir{std::cos(a), std::sin(a)};
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (const Vec2& c : cells) {
            const float s = Vec2::Dot(c, dir);
            lo = std::min(lo, s);
            hi = std::max(hi, s);
        }
        if (hi >= lo) best = std::max(best, hi - lo + 1);  // a cell is one wide
    }
    return best;
}

}  // namespace

// [SECTION] The footprint

MeshFootprint MeasureFootprint(const MeshRecipe& recipe, float cellsPerUnit)
{
    MeshFootprint out;
    out.cellsPerUnit = cellsPerUnit;
    const Quat turn = Quat::Euler(recipe.rot);

    // Turned parts in world units; the grid is laid over their bounds.
    std::vector<Mesh> meshes;
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const MeshPart& part : recipe.parts) {
        Mesh m = BuildPart(part);
        for (Vec3& p : m.positions) {
            p = turn * p * recipe.scale;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        meshes.push_back(std::move(m));
    }
    out.parts.resize(meshes.size());
    if (lo.x > hi.x) return out;

    const int border = 2;
    out.width = static_cast<int>(std::ceil((hi.x - lo.x) * cellsPerUnit)) + 2 * border;
    out.height = static_cast<int>(std::ceil((hi.z - lo.z) * cellsPerUnit)) + 2 * border;
    const size_t cells = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    out.top.assign(cells, -1);
    std::vector<float> nearest(cells, -1e30f);
    std::vector<unsigned char> own(cells);
    std::vector<int> layers(cells, 0);

    for (size_t i = 0; i < meshes.size(); ++i) {
        const Mesh& m = meshes[i];
        FootprintPart& part = out.parts[i];
        part.color = recipe.parts[i].color;
        if (m.indices.empty()) continue;
        Projected p;
        p.indices = m.indices;
        p.points.reserve(m.positions.size());
        for (const Vec3& v : m.positions)
            p.points.push_back({(v.x - lo.x) * cellsPerUnit + border, (hi.z - v.z) * cellsPerUnit + border, v.y});

        std::fill(own.begin(), own.end(), 0);
        Rasterise(p, out.width, out.height, [&](int x, int y, float h) {
            const size_t c = static_cast<size_t>(y * out.width + x);
            if (!own[c]) ++layers[c];
            own[c] = 1;
            if (h > nearest[c]) {
                nearest[c] = h;
                out.top[c] = static_cast<int>(i);
            }
        });

        // The part's own bounds, with an uncovered border, are all the distances need.
        int bx0 = out.width, by0 = out.height, bx1 = -1, by1 = -1;
        std::vector<Vec2> covered;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                if (own[static_cast<size_t>(y * out.width + x)]) {
                    bx0 = std::min(bx0, x);
                    by0 = std::min(by0, y);
                    bx1 = std::max(bx1, x);
                    by1 = std::max(by1, y);
                    covered.push_back({static_cast<float>(x), static_cast<float>(y)});
                }
        part.cells = static_cast<int>(covered.size());
        if (covered.empty()) continue;
        const int w = bx1 - bx0 + 3, h = by1 - by0 + 3;
        std::vector<unsigned char> local(static_cast<size_t>(w * h), 0);
        for (int y = by0; y <= by1; ++y)
            for (int x = bx0; x <= bx1; ++x)
                local[static_cast<size_t>((y - by0 + 1) * w + (x - bx0 + 1))] = own[static_cast<size_t>(y * out.width + x)];
        part.thickness = 2.0f * LargestInscribedRadius(local, w, h) / cellsPerUnit;
        part.length = LongestExtent(covered) / cellsPerUnit;
    }
    for (size_t c = 0; c < cells; ++c) {
        const int t = out.top[c];
        if (t < 0) continue;
        ++out.parts[static_cast<size_t>(t)].visibleCells;
        if (layers[c] == 1) ++out.parts[static_cast<size_t>(t)].exposedCells;
    }
    return out;
}

int MeshFootprint::Cells() const
{
    return static_cast<int>(std::count_if(top.begin(), top.end(), [](int t) { return t >= 0; }));
}

Vec2 MeshFootprint::Extent() const
{
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (Covered(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return Vec2{static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)} / cellsPerUnit;
}

namespace {

std::map<std::array<float, 3>, int> AreaByColour(const MeshFootprint& f)
{
    std::map<std::array<float, 3>, int> area;
    for (const FootprintPart& p : f.parts) area[{p.color.r, p.color.g, p.color.b}] += p.visibleCells;
    return area;
}

}  // namespace

Color MeshFootprint::DominantColor() const
{
    Color best;
    int most = -1;
    for (const auto& [rgb, n] : AreaByColour(*this))
        if (n > most) {
            most = n;
            best = {rgb[0], rgb[1], rgb[2]};
        }
    return best;
}

float MeshFootprint::DominantShare() const
{
    int most = 0, total = 0;
    for (const auto& [rgb, n] : AreaByColour(*this)) {
        most = std::max(most, n);
        total += n;
    }
    return total > 0 ? static_cast<float>(most) / static_cast<float>(total) : 0.0f;
}

// [SECTION] Silhouettes

Silhouette SilhouetteOf(const MeshFootprint& f, float cellSize)
{
    Silhouette s;
    s.cellSize = cellSize;
    const float k = cellSize * f.cellsPerUnit;  // fine cells per coarse cell
    if (k <= 0 || f.width == 0) return s;
    s.width = static_cast<int>(std::ceil(static_cast<float>(f.width) / k));
    s.height = static_cast<int>(std::ceil(static_cast<float>(f.height) / k));
    std::vector<int> hits(static_cast<size_t>(s.width * s.height), 0), total(hits.size(), 0);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const int cx = std::min(s.width - 1, static_cast<int>((static_cast<float>(x) + 0.5f) / k));
            const int cy = std::min(s.height - 1, static_cast<int>((static_cast<float>(y) + 0.5f) / k));
            const size_t c = static_cast<size_t>(cy * s.width + cx);
            ++total[c];
            if (f.Covered(x, y)) ++hits[c];
        }
    s.mask.assign(hits.size(), 0);
    Vec2 sum;
    int n = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const size_t c = static_cast<size_t>(y * s.width + x);
            if (total[c] == 0 || 2 * hits[c] < total[c]) continue;
            s.mask[c] = 1;
            sum += Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            ++n;
        }
    if (n == 0) return s;
    s.centroid = sum / static_cast<float>(n);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.mask[static_cast<size_t>(y * s.width + x)])
                s.points.push_back(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - s.centroid);
    return s;
}

float SilhouetteOverlap(const Silhouette& a, const Silhouette& b)
{
    const size_t na = a.points.size(), nb = b.points.size();
    if (na == 0 || nb == 0) return 0;
    // b is drawn again onto a's grid in each pose: a cell of a's grid counts as b's when its centre,
    // turned back into b's frame, lands on a covered cell (pushing b's cells across instead would
    // leave holes where a turned grid misses cells).
    float radius = 0;
    for (const Vec2& p : b.points) radius = std::max(radius, p.Length());
    const int reach = static_cast<int>(std::ceil(radius)) + 2;
    const int cx = static_cast<int>(std::floor(a.centroid.x)), cy = static_cast<int>(std::floor(a.centroid.y));
    auto coveredIn = [](const Silhouette& s, int x, int y) {
        return x >= 0 && y >= 0 && x < s.width && y < s.height && s.mask[static_cast<size_t>(y * s.width + x)];
    };
    float best = 0;
    for (int mirror = 0; mirror < 2; ++mirror)
        for (int step = 0; step < 36; ++step) {
            const float angle = static_cast<float>(step) * 10.0f * DEG2RAD;
            const float c = std::cos(angle), s = std::sin(angle);
            int hits = 0, shown = 0;
            for (int y = cy - reach; y <= cy + reach; ++y)
                for (int x = cx - reach; x <= cx + reach; ++x) {
                    const Vec2 r = Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - a.centroid;
                    if (r.SqrLength() > static_cast<float>(reach * reach)) continue;
                    float px = c * r.x + s * r.y;  // turned back by the pose's angle...
                    const float py = -s * r.x + c * r.y;
                    if (mirror) px = -px;  // ...and mirrored back
                    const int bx = static_cast<int>(std::floor(b.centroid.x + px));
                    const int by = static_cast<int>(std::floor(b.centroid.y + py));
                    if (!coveredIn(b, bx, by)) continue;
                    ++shown;
                    if (coveredIn(a, x, y)) ++hits;
                }
            const int all = static_cast<int>(na) + shown - hits;
            if (all > 0) best = std::max(best, static_cast<float>(hits) / static_cast<float>(all));
        }
    return best;
}

}  // namespace engine
