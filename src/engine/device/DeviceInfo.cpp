#include "engine/device/DeviceInfo.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>

namespace engine {
namespace {

std::string Trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

std::string DeviceInfo::DeviceModel()
{
    std::ifstream product("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    if (product && std::getline(product, name) && !Trimmed(name).empty()) return Trimmed(name);
    utsname u{};
    if (uname(&u) == 0) return u.machine;
    return "unknown";
}

std::string DeviceInfo::OperatingSystem()
{
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.release;
}

std::string DeviceInfo::SystemLanguage()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s = v;
        // "en_US.UTF-8" or "de_DE@euro": the language and region only.
        s = s.substr(0, s.find_first_of(".@"));
        if (s == "C" || s == "POSIX" || s.empty()) continue;
        return s;
    }
    return "en";
}

}  // namespace engine
