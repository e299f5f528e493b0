// The player's persistent data folder: preference store, save files, service settings and logs.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class DataFolder {
public:
    /// Chooses the folder (the app's `--data DIR`). An empty path restores the default:
    /// $XDG_DATA_HOME/duomira3d, else ~/.local/share/duomira3d. Relative paths are made absolute
    /// at once, so a later change of working directory does not move the data.
    static void Set(const std::string& path);
    /// The folder, without a trailing slash; created (with its parents) on first use. A folder
    /// that cannot be created is logged and still returned: writes into it then fail and log.
    static std::string Path();
    /// Path() + "/" + name.
    static std::string File(const std::string& name);
    /// Changes each time Set() moves the folder, so holders of files inside it know to reopen.
    static std::uint64_t Generation();
};

}  // namespace engine
