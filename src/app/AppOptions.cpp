#include "app/AppOptions.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

namespace app {
namespace {
bool ParseInt(const char* text, long long min, long long max, long long& out)
{
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}
bool ParseDouble(const char* text, double& out)
{
    if (!text || !*text) return false;
    char* end = nullptr;
    out = std::strtod(text, &end);
    return *end == '\0' && out >= 0 && out < 1e7;
}
}  // namespace

const char* Usage()
{
    return "usage: duomira3d [options]\n"
           "  (no options)          play in a portrait window, with the mouse or touch\n"
           "  --headless            run without a window (for the built-in player, tools and tests)\n"
           "  --fast                run on a simulated clock, as fast as the machine allows\n"
           "  --seed N              make the game's randomness reproducible\n"
           "  --data DIR            the player's data folder (default: the XDG data home)\n"
           "  --level N             start a profile at level N, as if levels 1 to N-1 were cleared\n"
           "  --play                open the next level at once, past the home screen (with --level N: level N)\n"
           "  --autoplay N          the built-in player plays N levels through the screens, one line each\n"
           "  --dump-prefs          print the player's stored progress as JSON (after the run, if any)\n"
           "  --dump-records        print the record files (the ads record...) as JSON (after the run, if any)\n"
           "  --screenshot FILE.png write the frame shown at --at SECONDS of simulated time, then exit\n"
           "  --at SECONDS          when --screenshot takes its picture\n"
           "  --size WxH            window or screenshot size in pixels (default 540x960)\n"
           "  --show-fps            print the window's frame rate and draw calls about once a second\n"
           "  --help                this list\n"
           "studio tools:\n"
           "  duomira3d simulate --levels A-B ...   play levels with simulated players (simulate --help)\n"
           "  duomira3d config check FILE           check a remote-configuration document\n";
}

std::optional<AppOptions> ParseArgs(int argc, char** argv, std::string& error)
{
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        long long n = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--fast") o.fast = true;
        else if (a == "--dump-prefs") o.dumpPrefs = true;
        else if (a == "--dump-records") o.dumpRecords = true;
        else if (a == "--show-fps") o.showFps = true;
        else if (a == "--play") o.play = true;
        else if (a == "--seed") {
            const char* v = value("a number");
            if (!v || !ParseInt(v, 0, (1LL << 62), n)) { if (error.empty()) error = "--seed needs a number"; return std::nullopt; }
            o.seed = static_cast<std::uint64_t>(n);
            o.seedGiven = true;
        } else if (a == "--data") {
            const char* v = value("a folder");
            if (!v || !*v) { if (error.empty()) error = "--data needs a folder"; return std::nullopt; }
            o.dataDir = v;
        } else if (a == "--level") {
            const char* v = value("a level number");
            if (!v || !ParseInt(v, 1, 100000, n)) { if (error.empty()) error = "--level needs a level number from 1"; return std::nullopt; }
            o.level = static_cast<int>(n);
        } else if (a == "--autoplay") {
            const char* v = value("a number of levels");
            if (!v || !ParseInt(v, 1, 100000, n)) { if (error.empty()) error = "--autoplay needs a number of levels from 1"; return std::nullopt; }
            o.autoplay = static_cast<int>(n);
        } else if (a == "--screenshot") {
            const char* v = value("a PNG file");
            if (!v || !*v) { if (error.empty()) error = "--screenshot needs a file"; return std::nullopt; }
            o.screenshot = v;
        } else if (a == "--at") {
            const char* v = value("seconds");
            if (!v || !ParseDouble(v, o.screenshotAt)) { if (error.empty()) error = "--at needs seconds"; return std::nullopt; }
        } else if (a == "--size") {
            const char* v = value("WxH");
            // Each number range-checked as a whole: sscanf's %d wraps a huge one silently
            // (4294967360 read as 64).
            long long w = 0, h = 0;
            const char* x = v ? std::strchr(v, 'x') : nullptr;
            const std::string width = x ? std::string(v, x) : std::string();
            if (!x || !ParseInt(width.c_str(), 64, 8192, w) || !ParseInt(x + 1, 64, 8192, h) ||
                !std::isdigit(static_cast<unsigned char>(*v)) || !std::isdigit(static_cast<unsigned char>(x[1]))) {
                if (error.empty()) error = "--size needs WxH, e.g. 540x960";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--help" || a == "-h") {
            error = "";
            return std::nullopt;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
