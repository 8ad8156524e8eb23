// The window icon: a desktop shows the icon of the program's window class, as the handheld's
// shell shows it in its task list. The largest image of the icon goes to SDL, which hands it
// to the window manager (_NET_WM_ICON on X11) and scales it there as it needs.
#include "platform/device/sdl/sdl_window_icon.h"

#include "platform/device/device_record.h"
#include "platform/user/resources.h"

namespace platform {

namespace {

HICON classIconOf(const Window& window) {
    for (const WindowClassRecord& record : device().windowManager.classes)
        if (record.name == window.className) return record.icon;
    return nullptr;
}

const IconImage* largestImage(const std::vector<IconImage>& images) {
    const IconImage* largest = nullptr;
    for (const IconImage& image : images) {
        bool whole = image.width > 0 && image.height > 0 &&
                     image.pixels.size() == static_cast<std::size_t>(image.width) *
                                                static_cast<std::size_t>(image.height);
        if (whole && (!largest || image.width * image.height > largest->width * largest->height))
            largest = &image;
    }
    return largest;
}

}  // namespace

void showTopWindowIcon(SDL_Window* window, HICON& shown) {
    Window* top = topApplicationWindow();
    HICON icon = top ? classIconOf(*top) : nullptr;
    if (icon == shown) return;
    shown = icon;
    const std::vector<IconImage>* images = iconImagesOf(icon);
    const IconImage* image = images ? largestImage(*images) : nullptr;
    if (!image) return;
    // 0xAARRGGBB words, as the icon keeps them; SDL only reads them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(image->pixels.data()), image->width, image->height, 32,
        image->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace platform
