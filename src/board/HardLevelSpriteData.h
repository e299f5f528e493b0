// The pictures of the play button's hard-level look: a data asset the scenes fill with sprite
// names and hand to the play button.
#pragma once

#include <string>

namespace Project::Scripts::Manager {

struct HardLevelSpriteData {
    std::string tagHardSprite;
    std::string tagSuperHardSprite;
    std::string buttonHardSprite;
    std::string buttonSuperHardSprite;
};

}  // namespace Project::Scripts::Manager
