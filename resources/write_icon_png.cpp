// Build step: writes the program icon as PNG files with transparency (32 x 32 and 16 x 16)
// for installation.
#include <png.h>

#include <cstdio>
#include <cstring>

#include "resources/app_resources.h"

namespace {

// Shifting the channels out of each 0xAARRGGBB value gives R, G, B, A whatever the host's byte
// order: 0x80FF0000 becomes FF 00 00 80.
bool writeRgbaPng(const char* file, const platform::IconImage& image) {
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t p : image.pixels) {
        rgba.push_back(static_cast<std::uint8_t>(p >> 16));
        rgba.push_back(static_cast<std::uint8_t>(p >> 8));
        rgba.push_back(static_cast<std::uint8_t>(p));
        rgba.push_back(static_cast<std::uint8_t>(p >> 24));
    }
    png_image png;
    // libpng's simplified interface needs the structure zeroed and its version set before the
    // first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // The stride counts components, four per pixel, so a 32-pixel row is 128; being positive, it
    // puts the first row at the top.
    return png_image_write_to_file(&png, file, 0, rgba.data(), image.width * 4, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_icon_png LARGE.png SMALL.png\n");
        return 1;
    }
    const auto images = quillo::iconImages();
    // Image 0 must be the large one; if it fails, the small one is not attempted.
    if (!writeRgbaPng(argv[1], images[0]) || !writeRgbaPng(argv[2], images[1])) {
        std::fprintf(stderr, "write_icon_png: cannot write the icon files\n");
        return 1;
    }
    return 0;
}
