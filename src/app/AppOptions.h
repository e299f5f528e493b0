// The command line of duomira3d.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
    bool headless = false;
    bool fast = false;              ///< simulated clock, as fast as the CPU allows
    std::uint64_t seed = 0;         ///< 0: seeded from the clock
    bool seedGiven = false;
    std::string dataDir;            ///< empty: the XDG data home
    int level = 0;                  ///< > 0: start a profile at this level number
    bool play = false;              ///< open the next level at once, past the home screen
    int autoplay = 0;               ///< levels the built-in player plays
    bool dumpPrefs = false;
    bool dumpRecords = false;
    std::string screenshot;         ///< PNG path
    double screenshotAt = 0;        ///< simulated seconds
    int width = 540, height = 960;
    bool showFps = false;           ///< the window prints its frame rate about once a second
};

/// Parses argv; on bad input returns nullopt and fills `error` with what was wrong.
std::optional<AppOptions> ParseArgs(int argc, char** argv, std::string& error);
const char* Usage();

}  // namespace app
