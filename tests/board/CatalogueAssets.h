// A throw-away asset folder holding small template recipes, made the asset root while it lives, so
// catalogue tests choose exactly which folders and templates exist.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/ObjectTemplates.h"
#include "engine/resources/Resources.h"
#include "harness/TempDir.h"

namespace board_tests {

class CatalogueAssets {
public:
    CatalogueAssets()
    {
        engine::Resources::SetRoot(_dir.path());
        ObjectTemplates::ClearCache();
    }
    ~CatalogueAssets()
    {
        ObjectTemplates::ClearCache();
        engine::Resources::SetRoot("");
    }
    CatalogueAssets(const CatalogueAssets&) = delete;
    CatalogueAssets& operator=(const CatalogueAssets&) = delete;

    /// A small, valid recipe named `name`.
    static std::string Recipe(const std::string& name)
    {
        return "{\"name\": \"" + name + "\", \"parts\": [{\"shape\": \"box\", \"size\": [1, 0.6, 0.8], \"color\": \"#E04030\"}]}";
    }
    /// objects/<folder>/<name>.json for every name, each a valid recipe of that name.
    void AddFolder(const std::string& folder, const std::vector<std::string>& names)
    {
        for (const std::string& n : names) AddFile(folder, n + ".json", Recipe(n));
    }
    /// A folder of `count` recipes named prefix0, prefix1, ... (zero-padded so file order is numeric).
    void AddNumberedFolder(const std::string& folder, const std::string& prefix, int count)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(prefix + (i < 10 ? "0" : "") + std::to_string(i));
        AddFolder(folder, names);
    }
    void AddFile(const std::string& folder, const std::string& file, const std::string& content)
    {
        std::filesystem::path dir = std::filesystem::path(_dir.path()) / "objects" / folder;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / file) << content;
    }

private:
    testing_support::TempDir _dir;
};

/// The names of a list of templates, in order.
inline std::vector<std::string> Names(const std::vector<engine::GameObject*>& list)
{
    std::vector<std::string> out;
    for (auto* g : list) out.push_back(g ? g->name() : "<null>");
    return out;
}

}  // namespace board_tests
