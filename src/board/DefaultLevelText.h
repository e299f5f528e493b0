// The custom-level document shipped with the game (text resource "DefaultLevel").
#pragma once

#include <string>

namespace Project::Scripts::Manager {

/// The text of the "DefaultLevel" resource; empty (with a warning) when it cannot be read.
std::string LoadDefaultLevelText();

}  // namespace Project::Scripts::Manager
