#include "app/AppOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>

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
    return "usage: duomira3d [--headless] [--fast] [--seed N] [--data DIR] [--level N] [--autoplay N]\n"
           "                 [--dump-prefs] [--screenshot FILE.png --at SECONDS] [--size WxH] [--show-fps]\n";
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
        else if (a == "--show-fps") o.showFps = true;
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
            int w = 0, h = 0;
            if (!v || std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                if (error.empty()) error = "--size needs WxH, e.g. 540x960";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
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
