#include "engine/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::mutex g_mutex;
std::optional<std::string> g_root;  // unset: not looked for yet

bool IsFolder(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::string Clean(const fs::path& p)
{
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return (ec ? p.lexically_normal() : c).string();
}

std::string Discover()
{
    if (const char* env = std::getenv("DUO_ASSETS"); env && *env) {
        if (IsFolder(env)) return Clean(env);
        Log::Error(Log::Format("Resources: DUO_ASSETS=", env, " is not a folder; looking elsewhere"));
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (IsFolder(dir / "assets")) return Clean(dir / "assets");
            if (dir == dir.root_path()) break;
        }
    }
    // Tools run from elsewhere (a build folder outside the tree) still find the tree they came from.
    fs::path source = fs::path(__FILE__);
    if (source.is_absolute()) {
        fs::path tree = source.parent_path().parent_path().parent_path().parent_path();
        if (IsFolder(tree / "assets")) return Clean(tree / "assets");
    }
    Log::Error("Resources: no asset folder found; set DUO_ASSETS");
    return {};
}

// Only plain relative paths inside the asset folder: no "..", no absolute paths.
bool IsSafe(std::string_view relative)
{
    fs::path p{std::string(relative)};
    if (p.is_absolute()) return false;
    for (const fs::path& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::string Resources::Root()
{
    std::lock_guard lock(g_mutex);
    if (!g_root) {
        g_root = Discover();
        if (!g_root->empty()) Log::Debug(Log::Format("Resources: assets in ", *g_root));
    }
    return *g_root;
}

void Resources::SetRoot(const std::string& path)
{
    std::lock_guard lock(g_mutex);
    if (path.empty()) {
        g_root.reset();
        return;
    }
    if (!IsFolder(path)) Log::Warning(Log::Format("Resources: asset folder ", path, " does not exist"));
    std::string root = path;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    g_root = root;
}

std::string Resources::PathOf(std::string_view relativePath)
{
    if (!IsSafe(relativePath)) {
        Log::Error(Log::Format("Resources: ", relativePath, " points outside the asset folder"));
        return {};
    }
    std::string root = Root();
    if (root.empty()) return {};
    if (relativePath.empty()) return root;
    return root + "/" + std::string(relativePath);
}

bool Resources::Exists(std::string_view relativePath)
{
    std::string path = PathOf(relativePath);
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

std::vector<Resources::Entry> Resources::ListFolder(std::string_view folder)
{
    std::vector<Entry> entries;
    std::string path = PathOf(folder);
    if (path.empty()) return entries;
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) {
        Log::Warning(Log::Format("Resources: no folder ", folder, " in the assets (", ec.message(), ")"));
        return entries;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string file = it->path().filename().string();
        if (file.empty() || file[0] == '.') continue;  // editor and OS droppings
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        entries.push_back({it->path().stem().string(), it->path().string()});
    }
    if (ec) Log::Error(Log::Format("Resources: listing ", folder, " stopped: ", ec.message()));
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name != b.name ? a.name < b.name : a.path < b.path; });
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].name == entries[i - 1].name)
            Log::Warning(Log::Format("Resources: two files named ", entries[i].name, " in ", folder));
    return entries;
}

std::optional<std::string> Resources::LoadFile(std::string_view relativePath)
{
    std::string path = PathOf(relativePath);
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        Log::Warning(Log::Format("Resources: missing ", relativePath, " (", path, ")"));
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in.good() && !in.eof()) {
        Log::Error(Log::Format("Resources: cannot read ", path));
        return std::nullopt;
    }
    return content.str();
}

std::optional<std::string> Resources::LoadText(std::string_view name)
{
    std::string base = "text/" + std::string(name);
    std::vector<std::string> candidates;
    if (fs::path(base).has_extension()) candidates.push_back(base);
    candidates.push_back(base + ".txt");
    candidates.push_back(base + ".json");
    for (const std::string& candidate : candidates) {
        std::string path = PathOf(candidate);
        std::error_code ec;
        if (!path.empty() && fs::is_regular_file(path, ec)) return LoadFile(candidate);
        if (path.empty() && !Root().empty()) return std::nullopt;  // unsafe name, already logged
    }
    Log::Warning(Log::Format("Resources: no text resource ", name, " (looked for ", base, ".txt and .json)"));
    return std::nullopt;
}

}  // namespace engine
