// Writing a picture as a PNG file (screenshots, render test failures).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

/// RGBA bytes, rows from the top down. False (logged) when the size does not match or the file
/// cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine::render
