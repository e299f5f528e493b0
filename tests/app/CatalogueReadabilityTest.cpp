// The shipped catalogue as a player sees it on a 540 x 960 phone: every template large enough, every
// part that shows against the floor thick enough to see, every dominant colour clear of the floor,
// and within what one level can draw no two templates alike in both hue family and silhouette and
// no lean to one hue family. The generator (tools/objgen/readability.py) estimates the same before
// it writes the recipes; this measures the meshes the game builds from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "board/DragableObject.h"
#include "board/LevelManager.h"
#include "board/ObjectLoader.h"
#include "board/SpecialPack.h"
#include "boosters/TutorialManager.h"
#include "economy/NewPackController.h"
#include "engine/core/Log.h"
#include "engine/mesh/MeshFootprint.h"
#include "engine/mesh/MeshRecipe.h"
#include "engine/render/SceneRenderer.h"
#include "scenes/BoardLayout.h"

using engine::Color;
using engine::MeshFootprint;
using engine::Silhouette;
namespace fs = std::filesystem;

namespace {

// [SECTION] The board and the rules

constexpr float SCREEN_HEIGHT = 960;  // pixels of the reference phone's portrait height
constexpr float CELLS_PER_PIXEL = 4;  // measuring grid, fine enough for a 6-pixel rule

constexpr float MIN_ACROSS_PX = 45;   // the footprint's longest side
constexpr float MIN_BULK_PX = 30;     // diameter of a disc of the footprint's area
constexpr float MIN_PART_PX = 6;      // a part that shows against the floor...
constexpr float EXPOSED_RUN_PX = 4;   // ...over at least this long a stretch
constexpr float MIN_FLOOR_DISTANCE = 20;
constexpr float SAME_SILHOUETTE = 0.85f;
constexpr float SILHOUETTE_CELL_PX = 2;
constexpr float MAX_FAMILY_SHARE = 0.2f;
constexpr float MAX_FLOOR_FAMILY_SHARE = 0.08f;

/// Screen pixels per recipe unit for a piece at rest on the floor, seen by the board camera.
float PixelsPerUnit()
{
    using scenes::BoardLayout;
    const float halfFov = 0.5f * BoardLayout::CAMERA_FOV * engine::DEG2RAD;
    return SCREEN_HEIGHT / (2 * BoardLayout::CAMERA_HEIGHT * std::tan(halfFov)) * DragableObject::SCALE_FULL_SCREEN;
}

engine::Vec3 Lab(const Color& c)
{
    auto lin = [](float v) { return v > 0.04045f ? std::pow((v + 0.055f) / 1.055f, 2.4f) : v / 12.92f; };
    float r = lin(c.r), g = lin(c.g), b = lin(c.b);
    float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

float ColourDistance(const Color& a, const Color& b) { return engine::Vec3::Distance(Lab(a), Lab(b)); }

float FloorDistance(const Color& c)
{
    const engine::render::RenderSettings board;
    return std::min(ColourDistance(c, board.floorColor), ColourDistance(c, board.floorEdgeColor));
}

/// The names players give colours at a glance; lightness splits a hue only where they name the
/// result apart (brown from orange, beige from yellow). byHue names the hue of a near-neutral too.
std::string HueFamily(const Color& c, bool byHue = false)
{
    const engine::Vec3 lab = Lab(c);
    const float L = lab.x;
    float C = std::hypot(lab.y, lab.z);
    const float h = std::fmod(std::atan2(lab.z, lab.y) * engine::RAD2DEG + 360.0f, 360.0f);
    if (byHue && C >= 4) C = std::max(C, 45.0f);
    if (C < 12) return L >= 88 ? "white" : (L >= 35 ? "grey" : "black");
    if (C < 20 && L >= 88) return "white";
    if (h >= 345 || h < 15) return "pink";
    if (h < 45) return "red";
    if (h < 75) return L < 50 ? "brown" : (C < 45 ? "beige" : "orange");
    if (h < 105) return C < 45 ? "beige" : "yellow";
    if (h < 130) return "lime";
    if (h < 170) return "green";
    if (h < 215) return "teal";
    if (h < 265) return "cyan";
    if (h < 300) return "blue";
    if (h < 330) return "purple";
    return "magenta";
}

// [SECTION] The shipped templates, measured once

struct Shipped {
    std::string folder, name;
    engine::MeshRecipe recipe;
    MeshFootprint footprint;
    Silhouette silhouette;
    Color dominant;
    std::string family;
    std::string Id() const { return folder + "/" + name; }
};

const std::vector<Shipped>& Catalogue()
{
    static const std::vector<Shipped> all = [] {
        std::vector<Shipped> out;
        const char* assets = std::getenv("DUO_ASSETS");
        if (!assets) return out;
        const fs::path root = fs::path(assets) / "objects";
        if (!fs::is_directory(root)) return out;
        std::vector<fs::path> files;
        for (const auto& folder : fs::directory_iterator(root))
            if (folder.is_directory())
                for (const auto& e : fs::directory_iterator(folder.path()))
                    if (e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        const float px = PixelsPerUnit();
        for (const fs::path& f : files) {
            std::ifstream in(f);
            std::stringstream text;
            text << in.rdbuf();
            std::optional<engine::MeshRecipe> recipe = engine::ParseMeshRecipe(text.str(), f.string());
            if (!recipe) continue;  // the mesh catalogue test reports it
            Shipped s;
            s.folder = f.parent_path().filename().string();
            s.name = recipe->name;
            s.footprint = engine::MeasureFootprint(*recipe, px * CELLS_PER_PIXEL);
            s.silhouette = engine::SilhouetteOf(s.footprint, SILHOUETTE_CELL_PX / px);
            s.dominant = s.footprint.DominantColor();
            s.family = HueFamily(s.dominant);
            s.recipe = std::move(*recipe);
            out.push_back(std::move(s));
        }
        return out;
    }();
    return all;
}

std::map<std::string, std::vector<const Shipped*>> ByFolder()
{
    std::map<std::string, std::vector<const Shipped*>> out;
    for (const Shipped& s : Catalogue()) out[s.folder].push_back(&s);
    return out;
}

std::string Hex(const Color& c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return buf;
}

// [SECTION] What one level can draw

using Manager = Project::Scripts::Manager::LevelManager;

/// Pairs a level draws: the largest count, and the most common one from level 11 on.
int MaxPairs()
{
    int most = 0;
    for (int level = 2; level <= 1000; ++level) most = std::max(most, Manager::BuiltInObjectCount(level));
    return most;
}

int CommonPairs()
{
    std::map<int, int> seen;
    for (int level = 11; level <= 1000; ++level) ++seen[Manager::BuiltInObjectCount(level)];
    return std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

/// The main catalogue in the loader's order: the base folder, the packs in unlock order, then the
/// seasonal packs (taken to join after the last pack), with where the catalogue ended when each
/// template's folder joined it.
struct MainCatalogue {
    std::vector<const Shipped*> order;
    std::vector<size_t> end;
    std::vector<std::vector<const Shipped*>> packs;  ///< in unlock order
    size_t base = 0;
};

MainCatalogue Main()
{
    auto folders = ByFolder();
    MainCatalogue m;
    auto add = [&](const std::vector<std::string_view>& names) {
        const size_t begin = m.order.size();
        for (std::string_view f : names)
            for (const Shipped* s : folders[std::string(f)]) m.order.push_back(s);
        m.end.resize(m.order.size(), m.order.size());
        (void)begin;
    };
    add({ObjectLoader::BASE_PACK});
    m.base = m.order.size();
    for (std::string_view pack : NewPackController::packNames) {
        add({pack});
        m.packs.push_back(folders[std::string(pack)]);
    }
    add({ObjectLoader::HALLOWEEN_PACK, ObjectLoader::CHRISTMAS_PACK});
    return m;
}

}  // namespace

// [SECTION] Each template on its own

TEST(CatalogueReadability, EveryTemplateReadsOnTheBoard)
{
    ASSERT_GT(Catalogue().size(), 700u) << "the shipped catalogue (DUO_ASSETS) did not load";
    const float px = PixelsPerUnit();
    const float cellPx = 1.0f / CELLS_PER_PIXEL;
    struct Rule {
        const char* what;
        float minimum;
        std::function<float(const Shipped&, std::string&)> measure;  ///< may name the part at fault
    };
    const Rule rules[] = {
        {"px across on screen", MIN_ACROSS_PX,
         [&](const Shipped& s, std::string&) {
             engine::Vec2 e = s.footprint.Extent() * px;
             return std::max(e.x, e.y);
         }},
        {"px disc's worth of screen (a sliver of an object)", MIN_BULK_PX,
         [&](const Shipped& s, std::string&) {
             const float area = static_cast<float>(s.footprint.Cells()) * cellPx * cellPx;
             return 2 * std::sqrt(area / engine::PI);
         }},
        {"px thick where a part shows against the floor", MIN_PART_PX,
         [&](const Shipped& s, std::string& detail) {
             float thinnest = 1e9f;
             for (size_t i = 0; i < s.footprint.parts.size(); ++i) {
                 const engine::FootprintPart& p = s.footprint.parts[i];
                 const float thick = p.thickness * px;
                 const float exposed = static_cast<float>(p.exposedCells) * cellPx * cellPx;
                 if (exposed < EXPOSED_RUN_PX * std::max(thick, 0.5f) || thick >= thinnest) continue;
                 thinnest = thick;
                 detail = engine::Log::Format("part ", i, " (", engine::MeshShapeName(s.recipe.parts[i].shape), ")");
             }
             return thinnest;
         }},
        {"colour distance from the floor", MIN_FLOOR_DISTANCE,
         [](const Shipped& s, std::string& detail) {
             detail = "its colour " + Hex(s.dominant);
             return FloorDistance(s.dominant);
         }},
    };
    for (const Rule& rule : rules)
        for (const Shipped& s : Catalogue()) {
            std::string detail;
            const float value = rule.measure(s, detail);
            EXPECT_GE(value, rule.minimum) << s.Id() << (detail.empty() ? "" : ", " + detail) << ": " << value << " "
                                           << rule.what << ", needs " << rule.minimum;
        }
}

// [SECTION] Templates that meet

TEST(CatalogueReadability, TemplatesThatCanMeetInALevelNeverShareAHueFamilyAndASilhouette)
{
    ASSERT_FALSE(Catalogue().empty());
    const MainCatalogue m = Main();
    const size_t maxPairs = static_cast<size_t>(MaxPairs());
    auto folders = ByFolder();
    const Shipped* heart = folders[std::string(SpecialPack::SHIPPED_FOLDERS[SpecialPack::HEART_PACK_INDEX])].front();

    struct Group {
        std::string where;
        std::vector<const Shipped*> members;
        std::function<bool(size_t, size_t)> meet;  ///< for members a < b
    };
    std::vector<Group> groups;
    // A level draws a run of consecutive templates of the catalogue, wrapping round its end as it
    // stood (so each pack, while the last, meets the start of the base folder); a folder's
    // templates meet too; the heart pair may join any level.
    Group main{"the main catalogue", m.order, nullptr};
    main.members.push_back(heart);
    const size_t n = m.order.size();
    main.meet = [&, n](size_t a, size_t b) {
        if (b >= n) return true;
        return b - a < maxPairs || a + (m.end[b] - b) < maxPairs || m.order[a]->folder == m.order[b]->folder;
    };
    groups.push_back(main);
    // A special pack's level draws that pack alone.
    for (std::string_view f : SpecialPack::SHIPPED_FOLDERS) {
        Group g{std::string(f), folders[std::string(f)], [](size_t, size_t) { return true; }};
        if (f != SpecialPack::SHIPPED_FOLDERS[SpecialPack::HEART_PACK_INDEX]) g.members.push_back(heart);
        groups.push_back(g);
    }
    groups.push_back({"the tutorial", folders[std::string(TutorialManager::TUTORIAL_FOLDER)],
                      [](size_t, size_t) { return true; }});

    for (const Group& g : groups)
        for (size_t a = 0; a < g.members.size(); ++a)
            for (size_t b = a + 1; b < g.members.size(); ++b) {
                const Shipped& x = *g.members[a];
                const Shipped& y = *g.members[b];
                if (x.family != y.family || !g.meet(a, b)) continue;
                const float overlap = engine::SilhouetteOverlap(x.silhouette, y.silhouette);
                EXPECT_LT(overlap, SAME_SILHOUETTE) << g.where << ": " << x.Id() << " and " << y.Id() << " are both "
                                                    << x.family << " with one silhouette (overlap " << overlap << ")";
            }
}

TEST(CatalogueReadability, NoLevelLeansToOneHueFamily)
{
    ASSERT_FALSE(Catalogue().empty());
    const MainCatalogue m = Main();
    const size_t run = static_cast<size_t>(CommonPairs());
    const std::string floorFamily = HueFamily(engine::render::RenderSettings{}.floorColor, true);
    ASSERT_EQ(floorFamily, "purple") << "the floor's hue (the family it would drown)";

    // Every run a level can draw from the catalogue as it grows pack by pack, and in the levels
    // after an unlock the new pack's eight with any run of the catalogue before it.
    struct Draw {
        std::string where;
        std::vector<const Shipped*> fixed;
        size_t catalogueSize;
        size_t run;
    };
    std::vector<Draw> draws;
    size_t size = m.base;
    draws.push_back({"the base folder", {}, size, run});
    for (size_t k = 0; k < m.packs.size(); ++k) {
        if (m.packs[k].size() == static_cast<size_t>(ObjectLoader::NEW_PACK_SIZE))
            draws.push_back({"the new " + m.packs[k].front()->folder, m.packs[k], size, run - m.packs[k].size()});
        size += m.packs[k].size();
        draws.push_back({"the catalogue up to " + m.packs[k].front()->folder, {}, size, run});
    }
    draws.push_back({"the catalogue with the seasonal packs", {}, m.order.size(), run});

    std::map<std::string, std::string> worst;  // one failure per family is enough to act on
    std::map<std::string, size_t> worstCount;
    for (const Draw& d : draws) {
        const size_t length = std::min(d.run, d.catalogueSize);
        for (size_t start = 0; start < d.catalogueSize; ++start) {
            std::map<std::string, std::vector<std::string>> byFamily;
            for (const Shipped* s : d.fixed) byFamily[s->family].push_back(s->name);
            for (size_t i = 0; i < length; ++i) {
                const Shipped* s = m.order[(start + i) % d.catalogueSize];
                byFamily[s->family].push_back(s->name);
            }
            const size_t total = d.fixed.size() + length;
            for (const auto& [family, names] : byFamily) {
                const float limit = family == floorFamily ? MAX_FLOOR_FAMILY_SHARE : MAX_FAMILY_SHARE;
                if (static_cast<float>(names.size()) <= limit * static_cast<float>(total) ||
                    names.size() <= worstCount[family])
                    continue;
                worstCount[family] = names.size();
                std::string list;
                for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
                worst[family] = engine::Log::Format("a level of ", d.where, " from template ", start, " draws ",
                                                    names.size(), " ", family, " templates of ", total, ": ", list);
            }
        }
    }
    for (const auto& [family, message] : worst) ADD_FAILURE() << message;
}

TEST(CatalogueReadability, TheRulesSeeTheBoardAsItIs)
{
    // The measuring itself on the board's own numbers (the generator assumes the same): about 56 px
    // a unit at rest, and templates no longer than the 1.3 units the generator gives its largest.
    EXPECT_NEAR(PixelsPerUnit(), 55.9f, 0.5f);
    EXPECT_EQ(MaxPairs(), 90);
    EXPECT_EQ(CommonPairs(), 63);
    auto folders = ByFolder();
    ASSERT_FALSE(folders["Pack00"].empty());
    for (const Shipped* s : folders["Pack00"]) {
        engine::Vec2 e = s->footprint.Extent() * PixelsPerUnit();
        EXPECT_LE(std::max(e.x, e.y), 1.3f * 55.9f + 2) << s->Id();
    }
}
