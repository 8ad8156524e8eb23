// Icons: the best-fitting image of an icon resource drawn with its alpha, pixel for pixel on
// the device surface and resampled bilinearly (in premultiplied alpha) at the output scale.
#include "platform/shell/icon.h"

#include <algorithm>
#include <cmath>

#include "platform/device/output_scale.h"
#include "platform/gdi/gdi_state.h"

namespace platform {

namespace {

const IconImage* bestImage(const std::vector<IconImage>& images, int width, int height) {
    const IconImage* best = nullptr;
    for (const IconImage& image : images) {
        if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) continue;
        bool fits = image.width <= width + 4 && image.height <= height + 4;
        if (!best || (fits && image.width > best->width) ||
            (!fits && image.width < best->width && best->width > width + 4))
            best = &image;
    }
    return best;
}

// A colour with its alpha: red, green and blue already multiplied by alpha, 0..255 each.
struct Premultiplied {
    double r = 0, g = 0, b = 0, a = 0;
};

Premultiplied premultiplied(std::uint32_t argb) {
    const double a = static_cast<double>(argb >> 24);
    return Premultiplied{((argb >> 16) & 0xFF) * a / 255, ((argb >> 8) & 0xFF) * a / 255,
                         (argb & 0xFF) * a / 255, a};
}

Premultiplied mix(const Premultiplied& p, const Premultiplied& q, double t) {
    return Premultiplied{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
                         p.a + (q.a - p.a) * t};
}

// The image at a point of its own pixel grid (pixel centres at whole numbers + 0.5),
// interpolated between the four nearest pixels; edges repeat.
Premultiplied sample(const IconImage& image, double x, double y) {
    x = std::clamp(x - 0.5, 0.0, image.width - 1.0);
    y = std::clamp(y - 0.5, 0.0, image.height - 1.0);
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, image.width - 1), y1 = std::min(y0 + 1, image.height - 1);
    auto at = [&image](int px, int py) {
        return premultiplied(image.pixels[static_cast<std::size_t>(py) * image.width + px]);
    };
    return mix(mix(at(x0, y0), at(x1, y0), x - x0), mix(at(x0, y1), at(x1, y1), x - x0), y - y0);
}

void blend(std::uint32_t& out, const Premultiplied& p) {
    const double keep = 1 - p.a / 255;
    const double source[3] = {p.r, p.g, p.b};  // COLORREF order: red lowest
    std::uint32_t mixed = 0;
    for (int c = 0; c < 3; ++c) {
        const double old = static_cast<double>((out >> (8 * c)) & 0xFF);
        const long value = std::lround(std::clamp(source[c] + old * keep, 0.0, 255.0));
        mixed |= static_cast<std::uint32_t>(value) << (8 * c);
    }
    out = mixed;
}

// Draws `image` stretched over `dest` (surface coordinates), clipped to `clip`.
void drawResampled(Surface& surface, const RECT& clip, const IconImage& image, const RECT& dest) {
    const int width = dest.right - dest.left, height = dest.bottom - dest.top;
    if (width <= 0 || height <= 0) return;
    RECT area = intersect(intersect(dest, clip), RECT{0, 0, surface.width, surface.height});
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const Premultiplied p = sample(image, (x - dest.left + 0.5) * image.width / width,
                                           (y - dest.top + 0.5) * image.height / height);
            if (p.a > 0) blend(surface.pixels[static_cast<std::size_t>(y) * surface.width + x], p);
        }
}

}  // namespace

void drawIcon(HDC handle, const std::vector<IconImage>& images, const RECT& area) {
    DeviceContext* dc = findDc(handle);
    Window* window = dc ? dcWindow(*dc) : nullptr;
    const IconImage* image =
        window ? bestImage(images, area.right - area.left, area.bottom - area.top) : nullptr;
    if (!image) return;
    const int left = (area.left + area.right - image->width) / 2;
    const int top = (area.top + area.bottom - image->height) / 2;
    const RECT place = offsetRect(RECT{left, top, left + image->width, top + image->height},
                                  dc->origin.x, dc->origin.y);
    // Whole pixels on the device: each image pixel is one screen pixel.
    drawResampled(window->surface, dc->clip, *image, place);
    if (outputScaled()) {
        const RECT dest = outputRectOf(*window, place);
        const IconImage* large = bestImage(images, dest.right - dest.left, dest.bottom - dest.top);
        drawResampled(window->output, outputRectOf(*window, dc->clip), *large, dest);
    }
    markWindowAreaStale(*window, intersect(place, dc->clip));
}

}  // namespace platform
