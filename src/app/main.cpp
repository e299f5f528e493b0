// duomira3d: the game. Without flags it opens the window; --headless runs the same game with no
// window (on the simulated clock with --fast), for the built-in player, tools and CI; --screenshot
// runs on the simulated clock and writes the frame shown at the given time as a PNG.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "app/AppOptions.h"
#include "app/AutoPlayer.h"
#include "app/GameWindow.h"
#include "app/Profile.h"
#include "app/ScreenshotCapture.h"
#include "app/Simulate.h"
#include "board/GameManager.h"
#include "board/ObjectLoader.h"
#include "data/SaveGameManager.h"
#include "economy/NewPackController.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/PointerScript.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/ExtensionMethods.h"
#include "scenes/GameScenes.h"
#include "screens/StateLoading.h"
#include "tools/ConfigCheck.h"

namespace {
volatile std::sig_atomic_t g_quit = 0;
void OnSignal(int) { g_quit = 1; }
}  // namespace

int main(int argc, char** argv)
{
    // The studio's tools, before anything of the game starts: the simulator forks its runs from here.
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "simulate") return app::RunSimulate(argc - 2, argv + 2);
    if (command == "config" && argc > 2 && std::string_view(argv[2]) == "check") return tools::RunConfigCheck(argc - 3, argv + 3);
    std::string error;
    auto parsed = app::ParseArgs(argc, argv, error);
    if (!parsed) {
        std::fprintf(error.empty() ? stdout : stderr, "%s%s%s", error.c_str(), error.empty() ? "" : "\n", app::Usage());
        return error.empty() ? 0 : 2;
    }
    app::AppOptions o = *parsed;
    const bool screenshot = !o.screenshot.empty();
    const bool windowed = !o.headless && !screenshot;

    engine::EngineOptions eo;
    // A screenshot is of a moment of simulated time, whatever the machine's speed.
    eo.simulatedClock = o.fast || screenshot;
    eo.seed = o.seedGiven ? o.seed
                          : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    eo.dataDir = o.dataDir;
    engine::Screen::SetSize(o.width, o.height);
    engine::Engine engine(eo);
    AFramework::ExtensionMethods::SeedRng(eo.seed);  // the pile's shuffle: reproducible with --seed

    // Only the store is needed to print it.
    if ((o.dumpPrefs || o.dumpRecords) && o.autoplay == 0 && o.level == 0 && !windowed && !screenshot) {
        if (o.dumpPrefs) std::printf("%s\n", engine::PreferenceStore::Current().DumpJson().c_str());
        if (o.dumpRecords) std::printf("%s\n", SaveGameManager::DumpJson().c_str());
        return 0;
    }
    // The profile is built from the level tables, which the remote values may change: it waits
    // until they are in, just before the main scene is built.
    if (o.level > 0) scenes::beforeMainScene = [level = o.level] { app::StartProfileAtLevel(level); };

    // The picture comes first: without a window or an offscreen context there is nothing to run.
    std::unique_ptr<app::GameWindow> window;
    std::unique_ptr<app::ScreenshotCapture> capture;
    if (windowed) {
        window = std::make_unique<app::GameWindow>();
        if (!window->Open(engine, o.width, o.height)) {
            std::fprintf(stderr, "duomira3d: no window can be opened here; --headless runs without one.\n");
            return 1;
        }
    } else if (screenshot) {
        capture = std::make_unique<app::ScreenshotCapture>();
        if (!capture->Open(o.width, o.height)) {
            std::fprintf(stderr, "duomira3d: no offscreen rendering here, so no screenshot.\n");
            return 1;
        }
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    StateLoading::playAtOnce = o.play;
    scenes::RegisterGameScenes();
    engine.scenes().LoadScene(0);

    engine::PointerScript pointer(engine);
    std::unique_ptr<app::AutoPlayer> player;
    if (o.autoplay > 0) {
        player = std::make_unique<app::AutoPlayer>(engine, pointer, o.autoplay, eo.seed);
        player->onLevelEnd = [](const app::AutoPlayer::LevelResult& r) {
            // A level drawn while a newly unlocked pack is kept apart mixes its objects in.
            std::string pack;
            const ObjectLoader* loader = ObjectLoader::Find();
            const int special = GameManager::SpecificPackIndexForLevel(r.level);
            if (loader && loader->tempPrefabs.size() == ObjectLoader::NEW_PACK_SIZE &&
                (special < 0 || special >= loader->SpecialPackCount()))
                pack = ", new pack " + loader->tempPackName;
            std::printf("level %d: %d pairs, %s, %.1f s, %d stars%s\n", r.level, r.pairs, r.won ? "won" : "lost",
                        r.seconds, r.stars, pack.c_str());
            std::fflush(stdout);
        };
        // What it pressed between levels, so a run shows the way it took through the screens.
        player->onPress = [](const std::string& state, const std::string& button) {
            std::printf("  tap %s/%s\n", state.c_str(), button.c_str());
            if (state == "NewPack")
                std::printf("  unlocked %s (%d packs)\n", std::string(NewPackController::LastUnlockedPackName()).c_str(),
                            NewPackController::GetTotalPackUnlocked());
        };
    }
    // A built-in player that stops making progress is stuck: give up after generous game time.
    const double limit = o.autoplay > 0 ? 900.0 * o.autoplay + 60.0 : 0;
    const double frameTime = engine.simulatedClock() ? engine.simulatedClock()->FrameTime() : 0;
    auto next = std::chrono::steady_clock::now();
    int status = 0;
    // Headless on the simulated clock, a run is the same game every time, as simulate's runs are.
    const bool holdForRemote = !window && engine.simulatedClock();
    double remoteWaited = 0;
    while (!g_quit) {
        if (holdForRemote) app::HoldForRemoteValues(engine, remoteWaited);
        if (window) {
            if (!window->BeginFrame()) break;
            if (window->paused()) continue;  // in the background: no frames
        }
        if (player && !player->Done()) {
            player->Tick();
            if (player->Done() && !screenshot) break;
            if (engine.time().unscaledTime > limit) {
                std::fprintf(stderr, "the built-in player made no progress for too long\n");
                status = 1;
                break;
            }
        }
        if (capture && engine.clock().Now() + frameTime >= o.screenshotAt - 1e-9) {
            if (!capture->CaptureFrame(engine, o.screenshot)) status = 1;
            break;
        }
        engine.RunFrame();
        if (window) {
            window->EndFrame();
            if (o.showFps && window->TakeMeasurement()) {
                const auto& s = window->renderer().stats();
                std::printf("%.1f fps, render %.2f ms, %d + %d draw calls (3D + interface), %d objects, %d of them at rest\n",
                            window->framesPerSecond(), window->renderMilliseconds(), s.drawCalls,
                            window->renderer().uiStats().drawCalls, s.instances, s.stillInstances);
                std::fflush(stdout);
            }
        } else if (!o.fast && !screenshot) {
            next += std::chrono::microseconds(1000000 / std::max(1, engine::Application::targetFrameRate));
            std::this_thread::sleep_until(next);
        }
    }
    // Leaving is the background step first, so nothing of a level in progress is lost.
    engine.renderHook = nullptr;
    if (!window || !window->paused()) engine.SetApplicationPaused(true);  // a paused window already did
    engine.RunFrame();

    if (player) std::printf("levels won: %d, lost: %d\n", player->won(), player->lost());
    if (o.dumpPrefs) std::printf("%s\n", engine::PreferenceStore::Current().DumpJson().c_str());
    if (o.dumpRecords) std::printf("%s\n", SaveGameManager::DumpJson().c_str());
    return status;
}
