#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::mutex g_mutex;
std::string g_path;          // empty: not chosen yet
bool g_created = false;
std::uint64_t g_generation = 1;

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

std::string DefaultPath()
{
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/duomira3d";
    std::string home = HomeFolder();
    if (!home.empty()) return home + "/.local/share/duomira3d";
    std::string fallback = "/tmp/duomira3d-" + std::to_string(getuid());
    Log::Warning(Log::Format("DataFolder: no home folder; using ", fallback));
    return fallback;
}

std::string Normalise(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec) p = path;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

void DataFolder::Set(const std::string& path)
{
    std::lock_guard lock(g_mutex);
    std::string next = path.empty() ? std::string() : Normalise(path);
    if (next == g_path && !next.empty()) return;
    g_path = next;
    g_created = false;
    ++g_generation;
}

std::string DataFolder::Path()
{
    std::lock_guard lock(g_mutex);
    if (g_path.empty()) g_path = Normalise(DefaultPath());
    if (!g_created) {
        std::error_code ec;
        std::filesystem::create_directories(g_path, ec);
        if (ec || !std::filesystem::is_directory(g_path, ec))
            Log::Error(Log::Format("DataFolder: cannot create ", g_path, ": ", ec ? ec.message() : "not a folder"));
        g_created = true;  // tried once; failures show up again on each write into it
    }
    return g_path;
}

std::string DataFolder::File(const std::string& name) { return Path() + "/" + name; }

std::uint64_t DataFolder::Generation()
{
    std::lock_guard lock(g_mutex);
    return g_generation;
}

}  // namespace engine
