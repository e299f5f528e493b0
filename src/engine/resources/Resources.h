// Read-only game data under the asset folder: object templates, text resources, sounds, fonts.
// A missing resource is logged and gives an empty result; nothing here throws.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    /// The asset folder, found once: $DUO_ASSETS when it names a folder; else the first `assets`
    /// folder beside the executable or in one of its parent folders (so build/<preset>/src/app/
    /// finds the source tree's assets); else the assets folder of the source tree this library
    /// was built from. Empty, with an error logged, when none exists.
    static std::string Root();
    /// Uses `path` as the asset folder from now on (tests, tools); empty goes back to discovery.
    static void SetRoot(const std::string& path);

    struct Entry {
        std::string name;  ///< the file name without its last extension: "Apple" for Apple.json
        std::string path;  ///< full path
    };
    /// The files of assets/<folder>/ (which may be nested: "objects/Fruits"), sorted by name.
    /// Subfolders and hidden files are left out. A missing folder is logged and lists nothing.
    static std::vector<Entry> ListFolder(std::string_view folder);
    /// A named text resource: assets/text/<name>.txt, else assets/text/<name>.json. A name that
    /// carries its own extension ("credits.md") is also looked up as given, first.
    static std::optional<std::string> LoadText(std::string_view name);
    /// The whole file at assets/<relativePath>.
    static std::optional<std::string> LoadFile(std::string_view relativePath);
    /// The full path of assets/<relativePath>, for libraries that open files themselves (sounds,
    /// fonts). Empty, logged, for a path that would leave the asset folder.
    static std::string PathOf(std::string_view relativePath);
    static bool Exists(std::string_view relativePath);
};

}  // namespace engine
