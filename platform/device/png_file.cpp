// Writing and reading PNG screenshots with libpng's simplified interface.
#include "platform/device/png_file.h"

#include <png.h>

#include <cstring>

namespace platform {

// Converts between packed pixels, with red in the lowest byte, then green and blue, and RGB
// picture files. The top byte is dropped on writing and zero after reading.
bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint32_t>& pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height)
        return false;
    std::vector<std::uint8_t> rgb(pixels.size() * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // 0x00332211 becomes the bytes 0x11, 0x22, 0x33.
        rgb[i * 3] = pixels[i] & 0xFF;
        rgb[i * 3 + 1] = (pixels[i] >> 8) & 0xFF;
        rgb[i * 3 + 2] = (pixels[i] >> 16) & 0xFF;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    int ok = png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), width * 3, nullptr);
    return ok != 0;
}

// The outputs are set only once the whole picture is decoded, so a failed read leaves them as they
// were.
bool readPng(const std::filesystem::path& file, int& width, int& height,
             std::vector<std::uint32_t>& pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
    // Set between the two libpng calls: the buffer size below and the decoding both follow this
    // format, whatever the file holds.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // With no background colour given, transparent parts blend onto the zeroed buffer, that is,
    // onto black.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = rgb[i * 3] | (rgb[i * 3 + 1] << 8) | (rgb[i * 3 + 2] << 16);
    return true;
}

}  // namespace platform
