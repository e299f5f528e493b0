// The settings file of the outside-service stand-ins: services.json in the data folder, one JSON
// object with a section per service. The studio and the tests use it to make a service slow, fail
// or answer particular values; keys that a real service would hold as secrets (app keys, dev keys)
// live here too, never in code. A missing file, section or key gives the built-in default; a file
// that is not a JSON object, or a value of the wrong type, is logged once and ignored.
#pragma once

#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace sdk {

class ServiceSettings {
public:
    static constexpr std::string_view FILE_NAME = "services.json";

    /// The named section (a JSON object), or an empty object. Re-read when the file changes or the
    /// data folder moves. Any thread.
    static nlohmann::json Section(std::string_view name);

    /// A member of a section, or `fallback` when it is missing or of another type (logged).
    static std::string String(const nlohmann::json& section, std::string_view key, std::string_view fallback);
    static bool Bool(const nlohmann::json& section, std::string_view key, bool fallback);
    static double Number(const nlohmann::json& section, std::string_view key, double fallback);
    /// A whole number; a fraction is cut off.
    static std::int64_t Integer(const nlohmann::json& section, std::string_view key, std::int64_t fallback);
    /// A delay in seconds: a number ≥ 0, else `fallback`.
    static double Seconds(const nlohmann::json& section, std::string_view key, double fallback);

    /// A file of the data folder named by a member: the full path of a relative name that stays
    /// inside the folder. A name that would leave it (absolute, "..", a NUL) is refused, logged
    /// once, and `fallback` (a name of the game's own) is used instead.
    static std::string DataFile(const nlohmann::json& section, std::string_view key, std::string_view fallback);
    /// Whether `name` is a relative file name that stays inside the folder it is joined to.
    static bool IsInsideName(std::string_view name);

    /// The settings file path in the current data folder.
    static std::string FilePath();

private:
    static const nlohmann::json* Member(const nlohmann::json& section, std::string_view key);
    static void WarnType(std::string_view key, std::string_view expected, const nlohmann::json& value);
};

}  // namespace sdk
