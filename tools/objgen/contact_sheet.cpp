// Contact sheets of object templates for judging the catalogue's look without the game's renderer:
// each template is drawn face-up as the board camera sees it, in a grid, with its name beneath.
//
//   contact_sheet OUT.png DIR [DIR...]      every *.json recipe of the folders, in name order
//
// A tiny z-buffered software rasteriser; colours and lighting follow the game's direction (light
// from above and slightly in front, soft specular, pastel floor).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_easy_font.h>

#include "engine/mesh/MeshBuilder.h"
#include "engine/mesh/MeshRecipe.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int CELL = 160;
constexpr int LABEL = 16;

struct Image {
    int w, h;
    std::vector<unsigned char> rgb;
    std::vector<float> depth;
    Image(int w_, int h_) : w(w_), h(h_), rgb(static_cast<size_t>(w_ * h_ * 3)), depth(static_cast<size_t>(w_ * h_), 1e30f) {}
    void Put(int x, int y, Color c)
    {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        unsigned char* p = &rgb[static_cast<size_t>((y * w + x) * 3)];
        p[0] = static_cast<unsigned char>(std::clamp(c.r, 0.0f, 1.0f) * 255);
        p[1] = static_cast<unsigned char>(std::clamp(c.g, 0.0f, 1.0f) * 255);
        p[2] = static_cast<unsigned char>(std::clamp(c.b, 0.0f, 1.0f) * 255);
    }
};

void Text(Image& img, int x, int y, const std::string& s)
{
    static char buffer[99999];
    int quads = stb_easy_font_print(0, 0, const_cast<char*>(s.c_str()), nullptr, buffer, sizeof(buffer));
    float width = static_cast<float>(stb_easy_font_width(const_cast<char*>(s.c_str())));
    int ox = x - static_cast<int>(width / 2);
    for (int q = 0; q < quads; ++q) {
        float* v = reinterpret_cast<float*>(buffer + q * 4 * 16);
        int x0 = static_cast<int>(v[0]), y0 = static_cast<int>(v[1]);
        int x1 = static_cast<int>(v[8]), y1 = static_cast<int>(v[9]);
        for (int yy = y0; yy < y1; ++yy)
            for (int xx = x0; xx < x1; ++xx) img.Put(ox + xx, y + yy, {0.2f, 0.24f, 0.3f});
    }
}

// Board camera: looking down with a slight tilt towards +z (the top of the screen).
void Draw(Image& img, const Mesh& mesh, int cx, int cy, float pixelsPerUnit)
{
    const Quat view = Quat::AngleAxis(-25.0f, {1, 0, 0});  // tilt so the front faces show a little
    const Vec3 light = Vec3{0.25f, 1.0f, -0.45f}.Normalized();
    std::vector<Vec3> sp(mesh.positions.size());
    std::vector<Vec3> vn(mesh.normals.size());
    for (size_t i = 0; i < sp.size(); ++i) {
        Vec3 p = view * mesh.positions[i];
        // Screen: +x right, world +z up the screen, depth is -y (the camera is above).
        sp[i] = {cx + p.x * pixelsPerUnit, cy - p.z * pixelsPerUnit, -p.y};
        vn[i] = mesh.normals[i];
    }
    const Vec3 eye = (Quat::AngleAxis(25.0f, {1, 0, 0}) * Vec3{0, 1, 0}).Normalized();
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        const Vec3 &a = sp[i0], &b = sp[i1], &c = sp[i2];
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-8f) continue;
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(img.w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(img.h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                float z = w0 * a.z + w1 * b.z + w2 * c.z;
                float& d = img.depth[static_cast<size_t>(y * img.w + x)];
                if (z >= d) continue;
                d = z;
                Vec3 n = (vn[i0] * w0 + vn[i1] * w1 + vn[i2] * w2).Normalized();
                Color col = mesh.colors[i0] * w0 + mesh.colors[i1] * w1 + mesh.colors[i2] * w2;
                float diff = std::max(0.0f, Vec3::Dot(n, light));
                Vec3 h = (light + eye).Normalized();
                float specular = std::pow(std::max(0.0f, Vec3::Dot(n, h)), 40.0f) * 0.35f;
                float k = 0.42f + 0.62f * diff;
                img.Put(x, y, {col.r * k + specular, col.g * k + specular, col.b * k + specular});
            }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: contact_sheet OUT.png DIR [DIR...]\n       contact_sheet --stats DIR [DIR...]\n");
        return 2;
    }
    const bool stats = std::string(argv[1]) == "--stats";
    std::vector<fs::path> files;
    for (int a = 2; a < argc; ++a) {
        std::vector<fs::path> dir;
        for (const auto& e : fs::directory_iterator(argv[a]))
            if (e.path().extension() == ".json") dir.push_back(e.path());
        std::sort(dir.begin(), dir.end());
        files.insert(files.end(), dir.begin(), dir.end());
    }
    int cols = std::min<int>(8, static_cast<int>(files.size()));
    int rows = (static_cast<int>(files.size()) + cols - 1) / cols;
    Image img(cols * CELL, rows * (CELL + LABEL));
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            float vx = static_cast<float>(x % CELL) / CELL - 0.5f, vy = static_cast<float>(y % (CELL + LABEL)) / CELL - 0.5f;
            float v = 1 - 0.12f * (vx * vx + vy * vy) * 2;
            img.Put(x, y, {0.93f * v, 0.95f * v, 0.99f * v});
        }
    for (size_t i = 0; i < files.size(); ++i) {
        std::ifstream in(files[i]);
        std::stringstream ss;
        ss << in.rdbuf();
        std::optional<MeshRecipe> r = ParseMeshRecipe(ss.str(), files[i].string());
        int cx = static_cast<int>(i % static_cast<size_t>(cols)) * CELL + CELL / 2;
        int cy = static_cast<int>(i / static_cast<size_t>(cols)) * (CELL + LABEL) + CELL / 2;
        if (!r) continue;
        Mesh m = BuildMesh(*r);
        if (stats) {
            Vec3 lo, hi;
            m.Bounds(lo, hi);
            Vec3 e = hi - lo;
            std::printf("%-24s verts %5zu tris %5zu size %.2f %.2f %.2f hull %zu\n", r->name.c_str(), m.positions.size(),
                        m.indices.size() / 3, e.x, e.y, e.z, ConvexHullPoints(m, 48).size());
            continue;
        }
        Draw(img, m, cx, cy, CELL * 0.55f);
        Text(img, cx, cy + CELL / 2 + 2, r->name);
    }
    if (stats) return 0;
    if (!stbi_write_png(argv[1], img.w, img.h, 3, img.rgb.data(), img.w * 3)) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
