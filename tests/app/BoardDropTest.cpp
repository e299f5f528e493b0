// The pile of a level on the real main scene, headless: it pours in from beyond the top of the
// view at about its resting size, and comes to rest spread over the whole tray, inside its walls
// and clear of every piece of the in-level display, as the real camera shows it. With
// DUO_SHOTS_DIR=dir (and an offscreen OpenGL ES context) BoardSheet also writes pictures of each
// level there: mid-drop, at rest, holding an object, and at a match's contact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Profile.h"
#include "app/ScreenshotCapture.h"
#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "board/ObjectTemplates.h"
#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/PointerScript.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ExtensionMethods.h"
#include "harness/TempDir.h"
#include "scenes/GameScenes.h"
#include "screens/Constant.h"
#include "screens/SceneLoader.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::ui::Rect;

/// One start of the game on a fresh data folder, with the profile of a player at `level`, up to
/// the level's board in play.
struct LevelRun {
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::PointerScript> pointer;
    GameManager* gm = nullptr;
    StateManager* sm = nullptr;

    LevelRun(int level, std::uint64_t seed, int width = 540, int height = 960)
    {
        engine::Screen::SetSize(width, height);
        engine::EngineOptions o;
        o.dataDir = dir.path();
        o.seed = seed;
        engine = std::make_unique<engine::Engine>(o);
        AFramework::ExtensionMethods::SeedRng(seed);
        pointer = std::make_unique<engine::PointerScript>(*engine);
        app::StartProfileAtLevel(level);
        scenes::RegisterGameScenes();
        engine->scenes().LoadScene(Constant::SplashSceneIndex);
        // The first launch's welcome panel, then the home screen (the tutorial level starts by
        // itself).
        engine->RunUntil([&] {
            if (auto* loader = engine->scene().FindObjectOfType<SceneLoader>())
                if (loader->firstSplashPanel && loader->firstSplashPanel->activeInHierarchy()) loader->AcceptClicked();
            sm = engine->scene().FindObjectOfType<StateManager>();
            gm = engine->scene().FindObjectOfType<GameManager>();
            if (!sm || !gm || sm->IsBusy()) return false;
            return sm->CurrentStateName() == "Home" || (gm->isStarted && gm->currentLevel == 0);
        }, 30);
    }
    ~LevelRun()
    {
        pointer.reset();
        engine.reset();
        engine::PreferenceStore::Close();
        engine::Screen::SetSize(540, 960);
    }
    bool Ready() const { return gm && sm; }
    /// Presses Play as the home screen does (nothing to press on the tutorial level).
    void StartLevel()
    {
        if (gm->isStarted && gm->currentLevel == 0) return;
        // A popup the home screen opened for a returning player (an offer) would stay over the
        // board and take the presses.
        sm->ExitPopUpAll();
        sm->LoadState("Game");
        gm->OnPlayClicked();
    }
    bool Dropped() const { return gm->currentState == GameManager::GamePlayState::play && !gm->isSpawning; }
    /// Until the drop is over and the whole pile sleeps; the game seconds from the drop's end
    /// until it slept.
    double RunToRest()
    {
        engine->RunUntil([&] { return Dropped(); }, 30);
        const double dropped = engine->time().time;
        engine->RunUntil([] { return engine::physics::PhysicsWorld::Current().awakeBodyCount() == 0; }, 10);
        return engine->time().time - dropped;
    }
    engine::Camera& Camera() const { return *gm->CameraMain; }
};

engine::MeshRenderer* RendererOf(const DragableObject* d)
{
    auto* r = d->GetComponent<engine::MeshRenderer>();
    return r ? r : d->gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
}

/// Where an object is: its world box and its silhouette's box on screen (every vertex projected).
struct Footprint {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    Vec2 screenLo{1e9f, 1e9f}, screenHi{-1e9f, -1e9f};
};

Footprint FootprintOf(const DragableObject* d, const engine::Camera& camera)
{
    Footprint f;
    engine::MeshRenderer* r = RendererOf(d);
    if (!r || !r->mesh) return f;
    const engine::Mat4 m = r->gameObject()->transform().localToWorldMatrix();
    for (const Vec3& p : r->mesh->positions) {
        Vec3 w = m.MultiplyPoint(p);
        f.lo = {std::min(f.lo.x, w.x), std::min(f.lo.y, w.y), std::min(f.lo.z, w.z)};
        f.hi = {std::max(f.hi.x, w.x), std::max(f.hi.y, w.y), std::max(f.hi.z, w.z)};
        Vec3 s = camera.WorldToScreenPoint(w);
        f.screenLo = {std::min(f.screenLo.x, s.x), std::min(f.screenLo.y, s.y)};
        f.screenHi = {std::max(f.screenHi.x, s.x), std::max(f.screenHi.y, s.y)};
    }
    return f;
}

/// Every piece of the in-level display the player sees over the board: its visible images, as
/// they stand on screen (the tutorial's pointing hand is meant to lie over the pile).
std::vector<std::pair<std::string, Rect>> DisplayOnScreen(const StateManager& sm)
{
    std::vector<std::pair<std::string, Rect>> out;
    if (!sm.StateGame) return out;
    std::vector<engine::ui::Image*> images;
    sm.StateGame->gameObject()->GetComponentsInChildren<engine::ui::Image>(images);
    const float h = static_cast<float>(engine::Screen::height);
    for (engine::ui::Image* img : images) {
        if (!img->gameObject()->activeInHierarchy() || !img->enabled() || img->DrawColor().a < 0.02f) continue;
        if (img->gameObject()->name() == "Hand") continue;
        auto* rect = img->GetComponent<engine::ui::RectTransform>();
        if (!rect) continue;
        Rect r = rect->ScreenRect();
        if (r.height > h * 0.5f) continue;  // full-screen overlays (the freeze's frost) are effects
        out.emplace_back(img->gameObject()->name(), r);
    }
    return out;
}

bool Overlaps(const Footprint& f, const Rect& r)
{
    return f.screenLo.x < r.x + r.width && f.screenHi.x > r.x && f.screenLo.y < r.y + r.height && f.screenHi.y > r.y;
}

// [SECTION] At rest

struct Case {
    int level;
    std::uint64_t seed;
    int width = 540, height = 960;
};

class PileAtRest : public testing::TestWithParam<Case> {};

TEST_P(PileAtRest, SpreadOverTheTrayInsideItsWallsAndClearOfTheDisplay)
{
    const Case c = GetParam();
    LevelRun run(c.level, c.seed, c.width, c.height);
    ASSERT_TRUE(run.Ready());
    run.StartLevel();
    const double settling = run.RunToRest();
    ASSERT_TRUE(run.Dropped());
    // Settling bodies must not keep waking their sleeping neighbours: the pile rests soon after
    // the last piece lands (it took over ten seconds when they did).
    EXPECT_EQ(engine::physics::PhysicsWorld::Current().awakeBodyCount(), 0);
    EXPECT_LT(settling, 4.0) << "the pile took that long to fall asleep";
    GameManager& gm = *run.gm;
    const auto& objects = gm.dragableObjects;
    ASSERT_FALSE(objects.empty());
    const float left = gm.LeftLimit(), right = gm.RightLimit(), bottom = gm.BotLimit(), top = gm.TopLimit();
    const auto display = DisplayOnScreen(*run.sm);
    ASSERT_GE(display.size(), 4u) << "caption, clock, star counter and boosters at least";
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);

    // Inside the walls, on screen, and clear of every piece of the display.
    constexpr float WALL_SLACK = 0.12f;  // a mesh may stand a little outside its hull
    std::vector<Footprint> feet;
    for (const DragableObject* d : objects) {
        Footprint f = FootprintOf(d, run.Camera());
        feet.push_back(f);
        SCOPED_TRACE(d->name());
        EXPECT_GE(f.lo.x, left - WALL_SLACK);
        EXPECT_LE(f.hi.x, right + WALL_SLACK);
        EXPECT_GE(f.lo.z, bottom - WALL_SLACK);
        EXPECT_LE(f.hi.z, top + WALL_SLACK);
        // The collider is the mesh's support points in 24 directions, so a thick part between two of
        // them (the watering can's spout) may dip a little into the floor; through it is far more.
        EXPECT_GE(f.lo.y, -0.2f) << "on the floor, not through it";
        EXPECT_GE(f.screenLo.x, 0);
        EXPECT_LE(f.screenHi.x, w);
        EXPECT_GE(f.screenLo.y, 0);
        EXPECT_LE(f.screenHi.y, h);
        for (const auto& [name, r] : display)
            EXPECT_FALSE(Overlaps(f, r)) << "under " << name << " at " << (f.screenLo.x + f.screenHi.x) / 2 << ", "
                                         << (f.screenLo.y + f.screenHi.y) / 2;
    }

    // A loose layer one to three objects deep: nothing stacked high.
    float highest = 0;
    for (const Footprint& f : feet) highest = std::max(highest, f.hi.y);
    EXPECT_LT(highest, 3.4f) << "a tower";

    // The tutorial board is not dropped: its eight places are fixed, two columns in the middle.
    if (gm.currentLevel == 0) return;

    // Evenly over the whole tray: a grid of about two-unit cells, each taking the objects whose
    // centre lies in it. Where there are enough objects to cover the tray, nearly every cell holds
    // one and no two-by-two block of cells is empty; with a few objects, every third of the tray
    // (across and along) holds about its share.
    const int cols = std::max(2, static_cast<int>(std::lround((right - left) / 2.2f)));
    const int rows = std::max(2, static_cast<int>(std::lround((top - bottom) / 2.2f)));
    std::vector<int> cell(static_cast<size_t>(cols * rows), 0);
    std::vector<int> thirdsX(3, 0), thirdsZ(3, 0);
    for (const Footprint& f : feet) {
        float u = ((f.lo.x + f.hi.x) / 2 - left) / (right - left), v = ((f.lo.z + f.hi.z) / 2 - bottom) / (top - bottom);
        u = std::clamp(u, 0.0f, 0.999f);
        v = std::clamp(v, 0.0f, 0.999f);
        cell[static_cast<size_t>(static_cast<int>(v * static_cast<float>(rows)) * cols + static_cast<int>(u * static_cast<float>(cols)))] += 1;
        thirdsX[static_cast<size_t>(u * 3)] += 1;
        thirdsZ[static_cast<size_t>(v * 3)] += 1;
    }
    const int n = static_cast<int>(feet.size());
    const int cells = cols * rows;
    int empty = 0, emptyBlocks = 0, crowded = 0;
    for (int i = 0; i < cells; ++i) empty += cell[static_cast<size_t>(i)] == 0;
    for (int r = 0; r + 1 < rows; ++r)
        for (int q = 0; q + 1 < cols; ++q) {
            auto at = [&](int rr, int qq) { return cell[static_cast<size_t>(rr * cols + qq)]; };
            emptyBlocks += at(r, q) == 0 && at(r + 1, q) == 0 && at(r, q + 1) == 0 && at(r + 1, q + 1) == 0;
        }
    const float share = static_cast<float>(n) / static_cast<float>(cells);
    for (int i = 0; i < cells; ++i) crowded += static_cast<float>(cell[static_cast<size_t>(i)]) > 2.5f * share + 2;
    std::string grid;
    for (int r = rows - 1; r >= 0; --r) {
        for (int q = 0; q < cols; ++q) grid += std::to_string(cell[static_cast<size_t>(r * cols + q)]) + " ";
        grid += "\n";
    }
    SCOPED_TRACE("objects per cell, top row first:\n" + grid);
    if (n >= 2 * cells) {
        EXPECT_LE(empty, cells / 20) << "empty cells";
        EXPECT_EQ(emptyBlocks, 0) << "an empty region";
    } else if (n >= cells) {
        EXPECT_LE(empty, cells / 5) << "empty cells";
        EXPECT_EQ(emptyBlocks, 0) << "an empty region";
    }
    EXPECT_EQ(crowded, 0) << "a clump";
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(thirdsX[static_cast<size_t>(i)], n / 6) << "third " << i << " across";
        EXPECT_GE(thirdsZ[static_cast<size_t>(i)], n / 6) << "third " << i << " along";
        EXPECT_LE(thirdsX[static_cast<size_t>(i)], n * 2 / 3 + 1) << "third " << i << " across";
        EXPECT_LE(thirdsZ[static_cast<size_t>(i)], n * 2 / 3 + 1) << "third " << i << " along";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, PileAtRest,
                         testing::Values(Case{1, 3}, Case{6, 3}, Case{6, 11}, Case{11, 3}, Case{40, 3}, Case{40, 8},
                                         Case{75, 3}, Case{75, 21}, Case{120, 3}, Case{120, 5}, Case{40, 4, 720, 1600},
                                         Case{75, 4, 1080, 2400}),
                         [](const testing::TestParamInfo<Case>& i) {
                             return "Level" + std::to_string(i.param.level) + "Seed" + std::to_string(i.param.seed) +
                                    (i.param.width != 540 ? "_" + std::to_string(i.param.width) + "x" +
                                                                std::to_string(i.param.height)
                                                          : std::string());
                         });

// [SECTION] The drop

TEST(PileDrop, PoursInFromBeyondTheTopOfTheViewAtAboutItsRestingSize)
{
    LevelRun run(75, 3);
    ASSERT_TRUE(run.Ready());
    run.StartLevel();
    GameManager& gm = *run.gm;
    const float camY = run.Camera().transform().position().y;
    const float h = static_cast<float>(engine::Screen::height);
    std::vector<const DragableObject*> seen;
    float highest = 0;
    int frames = 0;
    while (!run.Dropped() && frames++ < 1200) {
        run.engine->RunFrame();
        for (const DragableObject* d : gm.dragableObjects) {
            if (!d->gameObject()->activeSelf()) continue;
            const Vec3 p = d->transform().position();
            if (std::find(seen.begin(), seen.end(), d) == seen.end()) {
                seen.push_back(d);
                EXPECT_GT(run.Camera().WorldToScreenPoint(p).y, h) << d->name() << " first shows beyond the top edge";
            }
            highest = std::max(highest, p.y);
        }
    }
    EXPECT_EQ(seen.size(), gm.dragableObjects.size());
    // An object this high shows at most a third bigger than on the floor.
    EXPECT_LT(highest, camY * 0.25f) << "objects fall from between the camera and the floor";
}

TEST(PileDrop, TheLevelsTemplatesAreBuiltWhileTheChainComesDownNotWhenThePileSpawns)
{
    ObjectTemplates::ClearCache();  // meshes are kept per process: start with none built
    LevelRun run(75, 3);
    ASSERT_TRUE(run.Ready());
    run.StartLevel();
    GameManager& gm = *run.gm;
    const int atStart = ObjectTemplates::BuiltMeshCount();
    int frames = 0, mostInAFrame = 0, inSpawnFrame = -1;
    while (gm.dragableObjects.empty() && frames++ < 600) {
        const int before = ObjectTemplates::BuiltMeshCount();
        run.engine->RunFrame();
        const int built = ObjectTemplates::BuiltMeshCount() - before;
        if (!gm.dragableObjects.empty()) inSpawnFrame = built;
        else mostInAFrame = std::max(mostInAFrame, built);
    }
    ASSERT_FALSE(gm.dragableObjects.empty()) << "the pile never spawned";
    const int beforeSpawn = ObjectTemplates::BuiltMeshCount() - inSpawnFrame;
    EXPECT_GT(beforeSpawn, atStart) << "the templates were built ahead";
    EXPECT_EQ(inSpawnFrame, 0) << "the spawn found every template built";
    EXPECT_LE(mostInAFrame, 2) << "a few a frame";
    run.RunToRest();
    EXPECT_EQ(ObjectTemplates::BuiltMeshCount(), beforeSpawn) << "the pile needed no other template";
}

TEST(PileDrop, TheSameSeedDropsTheSamePile)
{
    std::vector<Vec3> first;
    for (int round = 0; round < 2; ++round) {
        LevelRun run(40, 7);
        ASSERT_TRUE(run.Ready());
        run.StartLevel();
        run.RunToRest();
        std::vector<Vec3> at;
        for (const DragableObject* d : run.gm->dragableObjects) at.push_back(d->transform().position());
        if (round == 0) {
            first = at;
            continue;
        }
        ASSERT_EQ(at.size(), first.size());
        for (size_t i = 0; i < at.size(); ++i) EXPECT_EQ(at[i], first[i]) << "object " << i;
    }
}

// [SECTION] Pictures

/// Pictures for judging the board by eye: written only when DUO_SHOTS_DIR names a folder.
TEST(BoardSheet, PicturesOfEachLevel)
{
    const char* dir = std::getenv("DUO_SHOTS_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "set DUO_SHOTS_DIR to write the pictures";
    for (int level : {1, 6, 11, 40, 75, 120}) {
        SCOPED_TRACE(level);
        LevelRun run(level, 3);
        ASSERT_TRUE(run.Ready());
        app::ScreenshotCapture shot;
        if (!shot.Open(engine::Screen::width, engine::Screen::height)) GTEST_SKIP() << "no offscreen context";
        const std::string name = std::string(dir) + "/drop-l" + std::to_string(level);
        GameManager& gm = *run.gm;
        run.StartLevel();
        if (level != 1) {
            // The drop's middle: half of the objects shown.
            run.engine->RunUntil([&] {
                int shown = 0;
                for (const DragableObject* d : gm.dragableObjects) shown += d->gameObject()->activeSelf();
                return shown * 2 >= static_cast<int>(gm.dragableObjects.size()) && shown > 0;
            }, 20);
            shot.CaptureFrame(*run.engine, name + "-mid.png");
        }
        run.RunToRest();
        shot.CaptureFrame(*run.engine, name + "-rest.png");

        // The object nearest the middle whose twin lies uncovered.
        auto screenOf = [&](const DragableObject* d) {
            Vec3 s = run.Camera().WorldToScreenPoint(d->transform().position());
            return Vec2{s.x, s.y};
        };
        auto onTop = [&](const DragableObject* d) {
            engine::physics::RaycastHit hit;
            return engine::physics::Physics::Raycast(run.Camera().ScreenPointToRay(screenOf(d)), hit, 40, gm.layerMask) &&
                   hit.gameObject() == d->gameObject();
        };
        const Vec2 middle{static_cast<float>(engine::Screen::width) / 2, static_cast<float>(engine::Screen::height) / 2};
        DragableObject *pick = nullptr, *twin = nullptr;
        for (DragableObject* d : gm.dragableObjects) {
            if (!onTop(d) || (pick && (screenOf(d) - middle).Length() >= (screenOf(pick) - middle).Length())) continue;
            for (DragableObject* t : gm.dragableObjects)
                if (t != d && t->name() == d->name() && onTop(t)) {
                    pick = d;
                    twin = t;
                }
        }
        ASSERT_NE(pick, nullptr) << "a pair lying uncovered";

        // Carried over the pile to its twin; the twin's outline pulses under it, and resting there
        // makes the pair (on levels where templates repeat, a copy on the way may make it first).
        run.pointer->Press(screenOf(pick)).MoveTo(screenOf(twin), 40).Rest(600);
        int hovered = -1, matching = -1;
        for (int frame = 0; frame < 300 && matching < 0; ++frame) {
            run.engine->RunFrame();
            if (frame == 14) shot.CaptureFrame(*run.engine, name + "-held.png");
            if (hovered < 0 && gm.CurrentSelectedObject() == twin) hovered = frame;
            if (hovered >= 0 && frame == hovered + 6 && !twin->IsMatching()) shot.CaptureFrame(*run.engine, name + "-twin.png");
            if (pick->IsMatching()) matching = frame;
        }
        ASSERT_GE(matching, 0) << "resting on the twin makes the pair";
        run.engine->RunFor(0.45);
        shot.CaptureFrame(*run.engine, name + "-match.png");
        run.engine->RunFor(0.08);
        shot.CaptureFrame(*run.engine, name + "-pop.png");
        run.pointer->Clear();
        run.pointer->Release();
    }
}

}  // namespace
