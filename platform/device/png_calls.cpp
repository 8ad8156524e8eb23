// The libpng functions the picture files use, handed on to libpng, which is opened at the first
// of them (lazy_library.h). Without the library each one fails as libpng does, with the reason in
// the image's message.
#include <png.h>

#include <cstdio>

#include "platform/device/lazy_library.h"

namespace {

constexpr char kPngFile[] = "libpng16.so.16";

template <typename Function>
Function libpng(const char* name) {
    return platform::lazyFunction<Function>(kPngFile, name);
}

int notLoaded(png_imagep image) {
    image->warning_or_error = PNG_IMAGE_ERROR;
    std::snprintf(image->message, sizeof image->message, "%s cannot be loaded", kPngFile);
    return 0;
}

}  // namespace

extern "C" {

int png_image_begin_read_from_file(png_imagep image, const char* file) {
    static const auto call =
        libpng<decltype(&png_image_begin_read_from_file)>("png_image_begin_read_from_file");
    return call ? call(image, file) : notLoaded(image);
}

int png_image_finish_read(png_imagep image, png_const_colorp background, void* buffer,
                          png_int_32 rowStride, void* colormap) {
    static const auto call = libpng<decltype(&png_image_finish_read)>("png_image_finish_read");
    return call ? call(image, background, buffer, rowStride, colormap) : notLoaded(image);
}

int png_image_write_to_file(png_imagep image, const char* file, int convertTo8Bit,
                            const void* buffer, png_int_32 rowStride, const void* colormap) {
    static const auto call = libpng<decltype(&png_image_write_to_file)>("png_image_write_to_file");
    return call ? call(image, file, convertTo8Bit, buffer, rowStride, colormap) : notLoaded(image);
}

}  // extern "C"
