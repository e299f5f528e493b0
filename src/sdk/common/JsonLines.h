// The stand-ins' record of what was sent to a service: one JSON object per line, appended to a file
// per channel in the data folder, so a session's analytics can be read back (by tests, by the
// studio) exactly as the service would have received them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sdk {

class JsonLines {
public:
    /// Appends `record` as one compact line to the file at `path` (folders are created). A failure
    /// is logged and the record dropped, as a lost analytics hit would be. Any thread; lines from
    /// concurrent callers never interleave. With `root` given, the record is dropped quietly when
    /// that folder no longer exists: a late write must not bring back a data folder that was
    /// removed meanwhile (a finished test's, a reset profile's).
    static bool Append(const std::string& path, const nlohmann::json& record, const std::string& root = {});
    /// Every line of the file that parses as JSON, in order (tests, tools). A line that does not
    /// parse is skipped with a warning.
    static std::vector<nlohmann::json> ReadAll(const std::string& path);
    /// The current UTC time as "2024-03-05T14:07:09.123Z", the stamp of each record.
    static std::string UtcStamp();
};

}  // namespace sdk
