// A PNG file of 8-bit RGB pixels, written without a library: the image data in stored
// (uncompressed) deflate blocks, which every PNG reader takes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace quillo {

// Pixels row by row as 0x00BBGGRR (COLORREF). False when the file cannot be written.
bool writeRgbPng(const std::filesystem::path& file, int width, int height,
                 const std::vector<std::uint32_t>& pixels);

}  // namespace quillo
