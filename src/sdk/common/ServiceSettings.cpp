#include "sdk/common/ServiceSettings.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

using engine::Log;

namespace sdk {
namespace {

struct Cache {
    std::mutex mutex;
    bool loaded = false;
    std::string path;
    std::optional<std::string> text;  // nullopt: the file was missing
    nlohmann::json root = nlohmann::json::object();
    std::set<std::string> warned;  // each bad value is reported once, not at every read
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

}  // namespace

std::string ServiceSettings::FilePath() { return engine::DataFolder::File(std::string(FILE_NAME)); }

nlohmann::json ServiceSettings::Section(std::string_view name)
{
    Cache& cache = TheCache();
    std::string path = FilePath();
    // The file is small and read only when a service starts or answers, so it is simply read
    // again each time; it is parsed again only when its text has changed.
    std::optional<std::string> text = engine::Files::Exists(path) ? engine::Files::Read(path) : std::nullopt;
    std::lock_guard lock(cache.mutex);
    if (!cache.loaded || cache.path != path || cache.text != text) {
        cache.loaded = true;
        cache.path = path;
        cache.text = text;
        cache.root = nlohmann::json::object();
        cache.warned.clear();
        if (text) {
            nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
            if (parsed.is_object()) {
                cache.root = std::move(parsed);
            } else {
                Log::Error("Service settings: " + path + " is not a JSON object; every service keeps its defaults");
            }
        }
    }
    auto it = cache.root.find(std::string(name));
    if (it == cache.root.end()) return nlohmann::json::object();
    if (!it->is_object()) {
        if (cache.warned.insert(std::string(name)).second)
            Log::Warning(Log::Format("Service settings: section \"", name, "\" is not an object; ignored"));
        return nlohmann::json::object();
    }
    return *it;
}

const nlohmann::json* ServiceSettings::Member(const nlohmann::json& section, std::string_view key)
{
    if (!section.is_object()) return nullptr;
    auto it = section.find(std::string(key));
    return it == section.end() || it->is_null() ? nullptr : &*it;
}

void ServiceSettings::WarnType(std::string_view key, std::string_view expected, const nlohmann::json& value)
{
    Cache& cache = TheCache();
    std::string id = Log::Format(key, "=", value.dump());
    {
        std::lock_guard lock(cache.mutex);
        if (!cache.warned.insert(id).second) return;
    }
    Log::Warning(Log::Format("Service settings: \"", key, "\" should be ", expected, ", not ", value.dump(),
                             "; the default is used"));
}

std::string ServiceSettings::String(const nlohmann::json& section, std::string_view key, std::string_view fallback)
{
    const nlohmann::json* v = Member(section, key);
    if (!v) return std::string(fallback);
    if (v->is_string()) return v->get<std::string>();
    WarnType(key, "text", *v);
    return std::string(fallback);
}

bool ServiceSettings::Bool(const nlohmann::json& section, std::string_view key, bool fallback)
{
    const nlohmann::json* v = Member(section, key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    WarnType(key, "true or false", *v);
    return fallback;
}

double ServiceSettings::Number(const nlohmann::json& section, std::string_view key, double fallback)
{
    const nlohmann::json* v = Member(section, key);
    if (!v) return fallback;
    if (v->is_number()) {
        double d = v->get<double>();
        if (std::isfinite(d)) return d;
    }
    WarnType(key, "a number", *v);
    return fallback;
}

std::int64_t ServiceSettings::Integer(const nlohmann::json& section, std::string_view key, std::int64_t fallback)
{
    const nlohmann::json* v = Member(section, key);
    if (!v) return fallback;
    if (v->is_number_integer()) return v->get<std::int64_t>();
    if (v->is_number_float()) {
        double d = v->get<double>();
        if (std::isfinite(d) && std::abs(d) < 9.0e18) return static_cast<std::int64_t>(d);
    }
    WarnType(key, "a whole number", *v);
    return fallback;
}

bool ServiceSettings::IsInsideName(std::string_view name)
{
    if (name.empty()) return false;
    // A control character (a NUL, a line break) has no place in a file name and would garble the log.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    const std::filesystem::path path{std::string(name)};
    if (path.has_root_name() || path.has_root_directory()) return false;
    bool hasFile = false;
    for (const std::filesystem::path& part : path) {
        if (part == "..") return false;
        if (!part.empty() && part != ".") hasFile = true;
    }
    return hasFile && path.has_filename();
}

std::string ServiceSettings::DataFile(const nlohmann::json& section, std::string_view key, std::string_view fallback)
{
    std::string name = String(section, key, fallback);
    if (!IsInsideName(name)) {
        // A settings file may come from anywhere: its names must not reach outside the data folder.
        Cache& cache = TheCache();
        bool first = false;
        {
            std::lock_guard lock(cache.mutex);
            first = cache.warned.insert(Log::Format(key, "=", name)).second;
        }
        if (first)
            Log::Warning(Log::Format("Service settings: \"", key, "\" names \"", name,
                                     "\", which is not a file inside the data folder; \"", fallback, "\" is used"));
        name = std::string(fallback);
    }
    return engine::DataFolder::File(name);
}

double ServiceSettings::Seconds(const nlohmann::json& section, std::string_view key, double fallback)
{
    const nlohmann::json* v = Member(section, key);
    if (!v) return fallback;
    if (v->is_number()) {
        double d = v->get<double>();
        if (std::isfinite(d) && d >= 0) return d;
    }
    WarnType(key, "a number of seconds, 0 or more", *v);
    return fallback;
}

}  // namespace sdk
