#pragma once
// Writes 8-bit RGBA pixels as a PNG file (the platform's picture files have
// no alpha channel, and theme icons need one).
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace tools
