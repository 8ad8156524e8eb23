// The icons of the message box kinds (MB_ICONERROR, MB_ICONWARNING, MB_ICONINFORMATION): small,
// plain pictures drawn as character art, one filled run of a row at a time.
#include <cstddef>
#include <string_view>

#include "platform/shell/shared_look.h"
#include "platform/user/boxes.h"

namespace platform {

namespace {

// "o" is the icon's colour, "w" its mark, "." shows the box behind it.
using IconArt = const char* const[kBoxIconSize];

// Each picture needs all kBoxIconSize rows: the array would fill a missing one with a null
// pointer, which drawBoxIcon would then turn into a string_view.
IconArt kErrorArt = {
    "......oooo......", "....oooooooo....", "..oooooooooooo..", "..oooooooooooo..",
    ".ooowoooooowooo.", ".oooowoooowoooo.", "oooooowoowoooooo", "ooooooowwooooooo",
    "ooooooowwooooooo", "oooooowoowoooooo", ".oooowoooowoooo.", ".ooowoooooowooo.",
    "..oooooooooooo..", "..oooooooooooo..", "....oooooooo....", "......oooo......",
};

IconArt kWarningArt = {
    "................", ".......oo.......", ".......oo.......", "......oooo......",
    "......oooo......", ".....oowwoo.....", ".....oowwoo.....", "....ooowwooo....",
    "...oooowwoooo...", "...oooowwoooo...", "..ooooowwooooo..", "..oooooooooooo..",
    ".oooooowwoooooo.", ".oooooowwoooooo.", "oooooooooooooooo", "................",
};

IconArt kInformationArt = {
    "......oooo......", "....oooooooo....", "..oooooooooooo..", "..ooooowwooooo..",
    ".oooooowwoooooo.", ".oooooooooooooo.", "oooooowwwooooooo", "ooooooowwooooooo",
    "ooooooowwooooooo", "ooooooowwooooooo", ".oooooowwoooooo.", ".oooooowwoooooo.",
    "..oooowwwwoooo..", "..oooooooooooo..", "....oooooooo....", "......oooo......",
};

struct IconLook {
    const IconArt* art;
    COLORREF fill;
    COLORREF mark;
};

// The masked value is compared as a whole, not bit by bit, because the kinds share bits:
// MB_ICONWARNING (0x30) contains MB_ICONERROR (0x10). Button flags fall outside the mask, and
// other icon values give null. The looks are static, so the returned pointer stays valid.
const IconLook* lookOf(UINT type) {
    static const IconLook error{&kErrorArt, RGB(196, 32, 32), RGB(255, 255, 255)};
    static const IconLook warning{&kWarningArt, RGB(240, 184, 0), RGB(0, 0, 0)};
    static const IconLook information{&kInformationArt, kHighlightColour, RGB(255, 255, 255)};
    switch (type & kBoxIconMask) {
        case MB_ICONERROR:
            return &error;
        case MB_ICONWARNING:
            return &warning;
        case MB_ICONINFORMATION:
            return &information;
        default:
            return nullptr;
    }
}

}  // namespace

// Asks the same lookup as drawBoxIcon, so a box that reserves room for an icon also gets one
// drawn.
bool boxHasIcon(UINT type) {
    return lookOf(type) != nullptr;
}

void drawBoxIcon(HDC dc, UINT type, int left, int top) {
    const IconLook* look = lookOf(type);
    if (look == nullptr) return;
    for (int y = 0; y < kBoxIconSize; ++y) {
        const std::string_view row = (*look->art)[y];
        std::size_t x = 0;
        // Each pass takes one run of equal characters, from x up to but not including end. The row
        // "..ooooowwooooo.." at left 10 fills 12 to 17 in the icon's colour, 17 to 19 in the
        // mark's and 19 to 24 in the icon's again.
        while (x < row.size()) {
            const char c = row[x];
            std::size_t end = x;
            while (end < row.size() && row[end] == c)
                ++end;
            // Dots are skipped rather than filled, which leaves the box's own background in the
            // corners.
            if (c != '.') {
                const int runLeft = left + static_cast<int>(x);
                fillSolid(dc, RECT{runLeft, top + y, left + static_cast<int>(end), top + y + 1},
                          c == 'w' ? look->mark : look->fill);
            }
            x = end;
        }
    }
}

}  // namespace platform
