// Whole-file access for save files and settings. Failures are logged and reported by the return
// value; nothing here throws.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
public:
    /// The whole file, or nullopt when it is missing (logged at debug level: a first run has no
    /// save files) or unreadable (logged as an error).
    static std::optional<std::string> Read(const std::string& path);
    /// Replaces the file atomically: a temporary file in the same folder is written, flushed to
    /// disk and renamed over the target, so a crash leaves either the old or the new content.
    /// Missing parent folders are created.
    static bool Write(const std::string& path, std::string_view content);
    /// Keeps a damaged file for inspection: renames it to <path>.corrupt-<UTC time stamp> (with a
    /// counter if that exists), never over another file. The new path, or empty when it failed.
    static std::string MoveAside(const std::string& path);
    /// Moves a file, replacing `to` if it exists.
    static bool Rename(const std::string& from, const std::string& to);
    /// True when the file is gone afterwards (deleting a missing file succeeds).
    static bool Delete(const std::string& path);
    static bool Exists(const std::string& path);
    /// Names (not paths) of the entries of a folder, sorted; empty when the folder is missing.
    static std::vector<std::string> List(const std::string& folder);
    static bool CreateFolder(const std::string& path);
};

}  // namespace engine
