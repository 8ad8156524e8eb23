// PNG files of device screens (libpng): pixels as 0x00BBGGRR, row by row, written as 8-bit RGB.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint32_t>& pixels);
bool readPng(const std::filesystem::path& file, int& width, int& height,
             std::vector<std::uint32_t>& pixels);

}  // namespace platform
