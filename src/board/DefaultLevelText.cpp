#include "board/DefaultLevelText.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace Project::Scripts::Manager {

std::string LoadDefaultLevelText()
{
    const char* root = std::getenv("DUO_ASSETS");
    std::string path = std::string(root && *root ? root : "assets") + "/text/DefaultLevel.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Warning("Custom level: cannot read the text resource " + path);
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace Project::Scripts::Manager
