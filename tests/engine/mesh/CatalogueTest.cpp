// Every object template shipped under assets/objects: it parses, builds a sound mesh of the expected
// size, has a unique name, and the folders the game loads are all there and full enough. Templates
// that meet in one level must not be told apart by shade alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/mesh/MeshBuilder.h"
#include "engine/mesh/MeshRecipe.h"
#include "engine/mesh/MeshChecks.h"
#include "engine/mesh/MeshFootprint.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Template {
    std::string folder;
    std::string file;
    std::optional<MeshRecipe> recipe;
    Mesh mesh;
    std::string parseLog;
};

std::string ObjectsRoot()
{
    const char* assets = std::getenv("DUO_ASSETS");
    return assets ? (fs::path(assets) / "objects").string() : std::string();
}

// The whole catalogue, read and built once for every test here.
const std::vector<Template>& Catalogue()
{
    static const std::vector<Template> all = [] {
        std::vector<Template> out;
        std::string root = ObjectsRoot();
        if (root.empty() || !fs::is_directory(root)) return out;
        std::vector<fs::path> folders;
        for (const auto& e : fs::directory_iterator(root))
            if (e.is_directory()) folders.push_back(e.path());
        std::sort(folders.begin(), folders.end());
        for (const fs::path& folder : folders) {
            std::vector<fs::path> files;
            for (const auto& e : fs::directory_iterator(folder))
                if (e.path().extension() == ".json") files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const fs::path& f : files) {
                Template t;
                t.folder = folder.filename().string();
                t.file = f.stem().string();
                std::ifstream in(f);
                std::stringstream text;
                text << in.rdbuf();
                LogCapture log;
                t.recipe = ParseMeshRecipe(text.str(), f.string());
                for (const auto& line : log.Lines()) t.parseLog += line.text + "\n";
                if (t.recipe) t.mesh = BuildMesh(*t.recipe);
                out.push_back(std::move(t));
            }
        }
        return out;
    }();
    return all;
}

std::map<std::string, std::vector<const Template*>> ByFolder()
{
    std::map<std::string, std::vector<const Template*>> out;
    for (const Template& t : Catalogue()) out[t.folder].push_back(&t);
    return out;
}

// CIE L*a*b* of a colour (the recipes' colours are sRGB).
Vec3 Lab(const Color& c)
{
    auto lin = [](float v) { return v > 0.04045f ? std::pow((v + 0.055f) / 1.055f, 2.4f) : v / 12.92f; };
    float r = lin(c.r), g = lin(c.g), b = lin(c.b);
    float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

float ColourDistance(const Color& a, const Color& b) { return Vec3::Distance(Lab(a), Lab(b)); }

// The colour that covers the most of the template as the board camera sees it lying face up
// (measured once per template).
Color Dominant(const Template& t)
{
    static std::map<const Template*, Color> seen;
    auto it = seen.find(&t);
    if (it == seen.end())
        it = seen.emplace(&t, t.recipe ? MeasureFootprint(*t.recipe, 100.0f).DominantColor() : Color{}).first;
    return it->second;
}

// A template's shape as three outlines, seen from above (what the board shows), from the front and
// from the side, each on a 20 x 20 grid over the same 1.4-unit square: absolute, so a flat disc and a
// ball of the same width differ, as they do on the board.
constexpr int GRID = 20;
constexpr float SPAN = 1.4f;
using ThreeViews = std::bitset<3 * GRID * GRID>;

ThreeViews Views(const Mesh& m)
{
    ThreeViews s;
    const int axes[3][2] = {{0, 2}, {0, 1}, {2, 1}};
    for (int view = 0; view < 3; ++view) {
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            Vec2 p[3];
            for (int k = 0; k < 3; ++k) {
                const Vec3& v = m.positions[m.indices[t + k]];
                p[k] = {(v[axes[view][0]] / SPAN + 0.5f) * GRID, (v[axes[view][1]] / SPAN + 0.5f) * GRID};
            }
            float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
            if (std::fabs(area) < 1e-9f) continue;
            int x0 = std::max(0, static_cast<int>(std::min({p[0].x, p[1].x, p[2].x})));
            int x1 = std::min(GRID - 1, static_cast<int>(std::max({p[0].x, p[1].x, p[2].x})));
            int y0 = std::max(0, static_cast<int>(std::min({p[0].y, p[1].y, p[2].y})));
            int y1 = std::min(GRID - 1, static_cast<int>(std::max({p[0].y, p[1].y, p[2].y})));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    float px = x + 0.5f, py = y + 0.5f;
                    float w0 = ((p[1].x - px) * (p[2].y - py) - (p[1].y - py) * (p[2].x - px)) / area;
                    float w1 = ((p[2].x - px) * (p[0].y - py) - (p[2].y - py) * (p[0].x - px)) / area;
                    if (w0 >= 0 && w1 >= 0 && w0 + w1 <= 1) s.set(static_cast<size_t>((view * GRID + y) * GRID + x));
                }
        }
    }
    return s;
}

float Overlap(const ThreeViews& a, const ThreeViews& b)
{
    size_t u = (a | b).count();
    return u ? static_cast<float>((a & b).count()) / static_cast<float>(u) : 0.0f;
}

}  // namespace

TEST(Catalogue, AssetFolderIsThere)
{
    ASSERT_NE(std::getenv("DUO_ASSETS"), nullptr) << "the tests expect DUO_ASSETS to name the asset folder";
    ASSERT_TRUE(fs::is_directory(ObjectsRoot())) << ObjectsRoot();
    EXPECT_FALSE(Catalogue().empty());
}

TEST(Catalogue, EveryTemplateParsesAndBuildsASoundMesh)
{
    for (const Template& t : Catalogue()) {
        SCOPED_TRACE(t.folder + "/" + t.file);
        ASSERT_TRUE(t.recipe.has_value()) << t.parseLog;
        EXPECT_TRUE(t.parseLog.empty()) << t.parseLog;
        EXPECT_EQ(t.recipe->name, t.file) << "copies pair by name, so the file and the recipe must agree";
        EXPECT_EQ(mesh_checks::CheckMesh(t.mesh), "");
    }
}

TEST(Catalogue, TemplatesAreChunkyToysOfOneSizeCentredOnTheirMass)
{
    for (const Template& t : Catalogue()) {
        if (!t.recipe) continue;
        SCOPED_TRACE(t.folder + "/" + t.file);
        Vec3 e = mesh_checks::Extents(t.mesh);
        float longest = std::max({e.x, e.y, e.z}), thinnest = std::min({e.x, e.y, e.z});
        EXPECT_GE(longest, 0.8f);
        EXPECT_LE(longest, 1.4f);
        EXPECT_GE(thinnest, 0.15f) << "too flat to read edge-on or to give a steady hull";
        Vec3 centre;
        MeshVolume(t.mesh, &centre);
        EXPECT_LT(centre.Length(), 0.01f);
        // Modest meshes: a full board holds up to 180 copies.
        EXPECT_LE(t.mesh.positions.size(), 2000u);
    }
}

TEST(Catalogue, HullPointsAreBounded)
{
    for (const Template& t : Catalogue()) {
        if (!t.recipe) continue;
        std::vector<Vec3> hull = ConvexHullPoints(t.mesh, 48);
        EXPECT_GE(hull.size(), 4u) << t.file;
        EXPECT_LE(hull.size(), 48u) << t.file;
    }
}

TEST(Catalogue, NamesAreUniqueAcrossAllFolders)
{
    std::map<std::string, std::string> seen;
    for (const Template& t : Catalogue()) {
        if (!t.recipe) continue;
        auto [it, fresh] = seen.emplace(t.recipe->name, t.folder);
        EXPECT_TRUE(fresh) << t.recipe->name << " is in " << it->second << " and " << t.folder;
    }
}

TEST(Catalogue, EveryFolderTheGameLoadsIsThereAndFull)
{
    auto folders = ByFolder();
    struct Need { std::string folder; size_t atLeast, atMost; };
    std::vector<Need> needs = {{"Pack00", 60, 1000},       {"Butterflies", 1, 1000},  {"PackEggs", 1, 1000},
                               {"PackHalloween", 1, 1000}, {"PackChristmas", 1, 1000}, {"SpecialPack0", 12, 1000},
                               {"SpecialPack1", 12, 1000}, {"SpecialPack2", 12, 1000}, {"SpecialPack3", 12, 1000},
                               {"SpecialPack4", 12, 1000}, {"SpecialPack5", 1, 1000},  {"Tutorial", 4, 4}};
    // A new pack joins the first eight pair indices of a level only when it holds exactly eight.
    for (int i = 1; i <= 75; ++i) needs.push_back({Log::Format(i < 10 ? "Pack0" : "Pack", i), 8, 8});
    for (const Need& n : needs) {
        size_t count = folders.count(n.folder) ? folders[n.folder].size() : 0;
        EXPECT_GE(count, n.atLeast) << n.folder;
        EXPECT_LE(count, n.atMost) << n.folder;
    }
    // The heart pair uses the first template of special pack 5, in the loader's (name) order.
    ASSERT_FALSE(folders["SpecialPack5"].empty());
    EXPECT_EQ(folders["SpecialPack5"].front()->file, "Heart");
}

TEST(Catalogue, TemplatesOfOneFolderDifferInColourNotOnlyInShade)
{
    for (const auto& [folder, templates] : ByFolder()) {
        if (folder == "Pack00") continue;  // larger than the palette; checked with the shapes below
        for (size_t i = 0; i < templates.size(); ++i)
            for (size_t j = i + 1; j < templates.size(); ++j) {
                Color a = Dominant(*templates[i]), b = Dominant(*templates[j]);
                EXPECT_GE(ColourDistance(a, b), 15.0f)
                    << folder << ": " << templates[i]->file << " and " << templates[j]->file << " share a colour";
            }
    }
}

TEST(Catalogue, BaseTemplatesOfOneColourHaveDifferentShapes)
{
    auto folders = ByFolder();
    const auto& base = folders["Pack00"];
    std::vector<ThreeViews> views;
    for (const Template* t : base) views.push_back(Views(t->mesh));
    for (size_t i = 0; i < base.size(); ++i)
        for (size_t j = i + 1; j < base.size(); ++j) {
            if (ColourDistance(Dominant(*base[i]), Dominant(*base[j])) >= 15.0f) continue;
            EXPECT_LT(Overlap(views[i], views[j]), 0.8f)
                << base[i]->file << " and " << base[j]->file << " share a colour and a silhouette";
        }
}

// Levels draw runs of consecutive templates from the main catalogue (the base pack, the new packs in
// unlock order, then the seasonal packs once their event is over), so templates close together in
// that order meet on one board: no two of them may be copies of each other in another name.
TEST(Catalogue, NeighboursInTheLevelOrderAreNeverLookAlikes)
{
    std::vector<std::string> order = {"Pack00"};
    for (int k = 1; k <= 75; ++k) order.push_back(Log::Format(k < 10 ? "Pack0" : "Pack", k));
    std::swap(order[23], order[24]);  // pack 24 unlocks before pack 23
    order.push_back("PackHalloween");
    order.push_back("PackChristmas");
    auto folders = ByFolder();
    std::vector<const Template*> all;
    for (const std::string& f : order)
        for (const Template* t : folders[f]) all.push_back(t);
    std::vector<ThreeViews> views;
    std::vector<Color> colours;
    for (const Template* t : all) {
        views.push_back(Views(t->mesh));
        colours.push_back(Dominant(*t));
    }
    const size_t n = all.size(), window = 100;  // about the largest board, wrapping round the end
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (std::min(j - i, n - (j - i)) > window) continue;
            if (ColourDistance(colours[i], colours[j]) >= 15.0f) continue;
            EXPECT_LT(Overlap(views[i], views[j]), 0.95f)
                << all[i]->folder << "/" << all[i]->file << " and " << all[j]->folder << "/" << all[j]->file;
        }
}
