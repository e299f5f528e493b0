#include "sdk/common/JsonLines.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/device/DeviceClock.h"

using engine::Log;

namespace sdk {
namespace {
std::mutex g_appendMutex;
}

bool JsonLines::Append(const std::string& path, const nlohmann::json& record, const std::string& root)
{
    // Invalid UTF-8 in a value must not abort the dump: it is replaced, as a service would.
    std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(g_appendMutex);
    std::error_code ec;
    if (!root.empty() && !std::filesystem::is_directory(root, ec)) {
        Log::Debug("JsonLines: " + root + " is gone; record for " + path + " dropped");
        return false;
    }
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out) {
        Log::Error("JsonLines: cannot open " + path + " for appending; record dropped");
        return false;
    }
    out << line << '\n';
    out.flush();
    if (!out) {
        Log::Error("JsonLines: writing " + path + " failed; record dropped");
        return false;
    }
    return true;
}

std::vector<nlohmann::json> JsonLines::ReadAll(const std::string& path)
{
    std::vector<nlohmann::json> records;
    std::lock_guard lock(g_appendMutex);
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_discarded()) {
            Log::Warning(Log::Format("JsonLines: ", path, " line ", number, " is not JSON; skipped"));
            continue;
        }
        records.push_back(std::move(parsed));
    }
    return records;
}

std::string JsonLines::UtcStamp()
{
    auto now = engine::DeviceClock::UtcNow();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    if (ms < 0) ms += 1000;
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, ".%03dZ", static_cast<int>(ms));
    return engine::DeviceClock::FormatIso(now) + suffix;
}

}  // namespace sdk
