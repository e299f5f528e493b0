// duomira3d: the game. Without --headless it opens the window; --headless runs the same game with
// no window (on the simulated clock with --fast), for the built-in player, tools and CI.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/AppOptions.h"
#include "app/AutoPlayer.h"
#include "app/Profile.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/PointerScript.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/ExtensionMethods.h"
#include "scenes/GameScenes.h"

namespace {
volatile std::sig_atomic_t g_quit = 0;
void OnSignal(int) { g_quit = 1; }
}  // namespace

int main(int argc, char** argv)
{
    std::string error;
    auto parsed = app::ParseArgs(argc, argv, error);
    if (!parsed) {
        std::fprintf(error.empty() ? stdout : stderr, "%s%s%s", error.c_str(), error.empty() ? "" : "\n", app::Usage());
        return error.empty() ? 0 : 2;
    }
    app::AppOptions o = *parsed;
    if (!o.headless) {
        std::fprintf(stderr, "This build has no window yet: run with --headless.\n%s", app::Usage());
        return 2;
    }

    engine::EngineOptions eo;
    eo.simulatedClock = o.fast;
    eo.seed = o.seedGiven ? o.seed
                          : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    eo.dataDir = o.dataDir;
    engine::Screen::SetSize(o.width, o.height);
    engine::Engine engine(eo);
    AFramework::ExtensionMethods::SeedRng(eo.seed);  // the pile's shuffle: reproducible with --seed

    // Only the store is needed to print it.
    if (o.dumpPrefs && o.autoplay == 0 && o.level == 0) {
        std::printf("%s\n", engine::PreferenceStore::Current().DumpJson().c_str());
        return 0;
    }
    if (o.level > 0) app::StartProfileAtLevel(o.level);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    scenes::RegisterGameScenes();
    engine.scenes().LoadScene(0);

    engine::PointerScript pointer(engine);
    std::unique_ptr<app::AutoPlayer> player;
    if (o.autoplay > 0) {
        player = std::make_unique<app::AutoPlayer>(engine, pointer, o.autoplay, eo.seed);
        player->onLevelEnd = [](const app::AutoPlayer::LevelResult& r) {
            std::printf("level %d: %d pairs, %s, %.1f s, %d stars\n", r.level, r.pairs, r.won ? "won" : "lost", r.seconds,
                        r.stars);
            std::fflush(stdout);
        };
    }

    // A built-in player that stops making progress is stuck: give up after generous game time.
    const double limit = o.autoplay > 0 ? 900.0 * o.autoplay + 60.0 : 0;
    auto next = std::chrono::steady_clock::now();
    int status = 0;
    while (!g_quit) {
        if (player) {
            player->Tick();
            if (player->Done()) break;
            if (engine.time().unscaledTime > limit) {
                std::fprintf(stderr, "the built-in player made no progress for too long\n");
                status = 1;
                break;
            }
        }
        engine.RunFrame();
        if (!o.fast) {
            next += std::chrono::microseconds(1000000 / std::max(1, engine::Application::targetFrameRate));
            std::this_thread::sleep_until(next);
        }
    }
    // Leaving is the background step first, so nothing of a level in progress is lost.
    engine.SetApplicationPaused(true);
    engine.RunFrame();

    if (player) std::printf("levels won: %d, lost: %d\n", player->won(), player->lost());
    if (o.dumpPrefs) std::printf("%s\n", engine::PreferenceStore::Current().DumpJson().c_str());
    return status;
}
