// DrawTextW: lines at "\n" (unless DT_SINGLELINE), word breaks with DT_WORDBREAK, left, centred
// or right alignment, vertical centring and bottom alignment on a single line only, tabs
// expanded to stops of 8 average widths only with DT_EXPANDTABS (otherwise a tab is as wide
// as a space), clipping to the rectangle unless DT_NOCLIP. "&" is drawn as itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/device/output_scale.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_state.h"

namespace platform {

namespace {

struct TextRun {
    FontFace* face;
    bool expandTabs;
};

bool invisible(wchar_t c) {
    return c == L'\r' || c == L'\n';
}

// Calls `visit(glyph, pen)` for each drawn character of `line`, with the pen position in 26.6
// units from the line start; returns the pen position after the last one. Tabs move to the
// next stop of 8 average widths with DT_EXPANDTABS and are blanks without it.
template <typename Visit>
long forEachGlyph(const TextRun& run, std::wstring_view line, Visit visit) {
    long pen = 0;
    const long tabStop = 8L * run.face->averageWidth * 64;
    for (wchar_t c : line) {
        if (invisible(c)) continue;
        if (c == L'\t') {
            if (run.expandTabs && tabStop > 0) {
                pen = (pen / tabStop + 1) * tabStop;
                continue;
            }
            c = L' ';
        }
        const Glyph& glyph = glyphOf(*run.face, static_cast<char32_t>(c));
        visit(glyph, pen);
        pen += glyph.advance;
    }
    return pen;
}

// Width in 26.6 units of the characters of `line`, measured from a line start.
long runAdvance(const TextRun& run, std::wstring_view line) {
    return forEachGlyph(run, line, [](const Glyph&, long) {});
}

int runWidth(const TextRun& run, std::wstring_view line) {
    return static_cast<int>((runAdvance(run, line) + 32) >> 6);
}

// n / 255 in each 16-bit half of `n`: for a half of at most 65152 (255 * 255 + 127, the most a
// blend sums to), (n + 1 + (n >> 8)) >> 8 is the quotient exactly, and no half carries into the
// other.
constexpr std::uint32_t byTwoFiftyFive(std::uint32_t n) {
    return ((n + 0x00010001u + ((n >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Blends the glyph's coverage over the surface in `colour`, within `clip`: the clipped rows
// and columns are worked out once, full coverage is a plain store and none is skipped. Red and
// blue are blended together, one in each half of a word, as (ink * a + old * (255 - a) + 127)
// / 255 each.
void blendGlyph(Surface& surface, const RECT& clip, const Glyph& glyph, int x, int y,
                COLORREF colour) {
    const std::uint32_t inkRedBlue = colour & 0x00FF00FFu;
    const std::uint32_t inkGreen = (colour >> 8) & 0xFFu;
    const std::uint32_t solid = colour & 0x00FFFFFFu;
    const int firstRow = std::max(0, static_cast<int>(clip.top) - y);
    const int endRow = std::min(glyph.rows, static_cast<int>(clip.bottom) - y);
    const int firstColumn = std::max(0, static_cast<int>(clip.left) - x);
    const int endColumn = std::min(glyph.width, static_cast<int>(clip.right) - x);
    if (firstColumn >= endColumn) return;
    for (int row = firstRow; row < endRow; ++row) {
        std::uint32_t* line =
            surface.pixels.data() + static_cast<std::ptrdiff_t>(y + row) * surface.width + x;
        const std::uint8_t* coverage = glyph.coverage.data() + row * glyph.width;
        for (int column = firstColumn; column < endColumn; ++column) {
            const std::uint32_t a = coverage[column];
            if (a == 0) continue;
            if (a == 255) {
                line[column] = solid;
                continue;
            }
            const std::uint32_t old = line[column];
            const std::uint32_t keep = 255 - a;
            const std::uint32_t redBlue =
                byTwoFiftyFive(inkRedBlue * a + (old & 0x00FF00FFu) * keep + 0x007F007Fu);
            const std::uint32_t green =
                byTwoFiftyFive(inkGreen * a + ((old >> 8) & 0xFFu) * keep + 0x7Fu);
            line[column] = redBlue | (green << 8);
        }
    }
}

// Draws one line with its left edge at x and its cell top at y (surface coordinates).
void drawRun(const TextRun& run, Surface& surface, const RECT& clip, std::wstring_view line, int x,
             int y, COLORREF colour) {
    const int baseline = y + run.face->ascent;
    forEachGlyph(run, line, [&](const Glyph& glyph, long pen) {
        const int gx = x + static_cast<int>((pen + 32) >> 6) + glyph.left;
        blendGlyph(surface, clip, glyph, gx, baseline - glyph.top, colour);
    });
}

// Splits `text` into lines: at line feeds, and at blanks where a line is wider than `width`
// when wrapping. Calls `emit` for each line in order.
template <typename Emit>
void forEachLine(const TextRun& run, std::wstring_view text, UINT format, int width, Emit emit) {
    if (format & DT_SINGLELINE) {
        emit(text);
        return;
    }
    while (true) {
        std::size_t end = text.find(L'\n');
        std::wstring_view line = text.substr(0, end);
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        while ((format & DT_WORDBREAK) && runWidth(run, line) > width) {
            std::size_t cut = line.size();
            while (cut > 0) {
                std::size_t blank = line.rfind(L' ', cut - 1);
                if (blank == std::wstring_view::npos || blank == 0) {
                    cut = 0;
                    break;
                }
                cut = blank;
                if (runWidth(run, line.substr(0, cut)) <= width) break;
            }
            if (cut == 0) break;
            emit(line.substr(0, cut));
            line = line.substr(cut + 1);
        }
        emit(line);
        if (end == std::wstring_view::npos) return;
        text = text.substr(end + 1);
    }
}

FontFace* dcFace(const DeviceContext& dc) {
    const GdiObject* font = findGdiObject(dc.font);
    if (font && font->face) return font->face;
    return defaultFontFace();
}

// The context's font at the output scale: rasterised at the scaled height, not magnified.
FontFace* dcOutputFace(const DeviceContext& dc) {
    const GdiObject* font = findGdiObject(dc.font);
    if (!font || font->kind != GdiKind::font) return scaledFontFace(defaultLogFont());
    return scaledFontFace(font->logFont);
}

// One surface the text goes to: the device surface or the output one, with the text's box,
// its clip and the face in that surface's pixels.
struct TextLayer {
    Surface* surface;
    FontFace* face;
    RECT box;
    RECT clip;
};

// Draws line `index` of the text on one layer: aligned in the layer's box with its own face,
// so that at the output scale it is laid out at full resolution.
void drawLine(const TextLayer& layer, const DeviceContext& dc, std::wstring_view line, UINT format,
              int index) {
    const TextRun run{layer.face, (format & DT_EXPANDTABS) != 0};
    const RECT& box = layer.box;
    const int cell = layer.face->cellHeight;
    int y = box.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = box.top + (box.bottom - box.top - cell) / 2;
        else if (format & DT_BOTTOM)
            y = box.bottom - cell;
    }
    const int width = runWidth(run, line);
    int x = box.left;
    if (format & DT_CENTER)
        x = box.left + (box.right - box.left - width) / 2;
    else if (format & DT_RIGHT)
        x = box.right - width;
    const int top = y + index * cell;
    if (dc.bkMode == OPAQUE)
        fillSurfaceRect(*layer.surface, RECT{x, top, x + width, top + cell}, layer.clip,
                        dc.bkColour);
    drawRun(run, *layer.surface, layer.clip, line, x, top, dc.textColour);
}

}  // namespace

int textWidth(HDC handle, std::wstring_view text) {
    DeviceContext* dc = findDc(handle);
    FontFace* face = dc ? dcFace(*dc) : nullptr;
    return face ? runWidth(TextRun{face, true}, text) : 0;
}

int fontCellHeight(HDC handle) {
    DeviceContext* dc = findDc(handle);
    FontFace* face = dc ? dcFace(*dc) : nullptr;
    return face ? face->cellHeight : 0;
}

}  // namespace platform

using namespace platform;

int DrawTextW(HDC handle, LPCWSTR text, int count, LPRECT rect, UINT format) {
    DeviceContext* dc = findDc(handle);
    if (!dc || !text || !rect) return 0;
    Window* window = dcWindow(*dc);
    FontFace* face = dcFace(*dc);
    if (!window || !face) return 0;
    std::wstring_view all = count < 0 ? std::wstring_view(text) : std::wstring_view(text, count);

    RECT box = offsetRect(*rect, dc->origin.x, dc->origin.y);
    RECT clip = (format & DT_NOCLIP) ? dc->clip : intersect(dc->clip, box);
    const TextLayer onDevice{&window->surface, face, box, clip};
    FontFace* outputFace = outputScaled() ? dcOutputFace(*dc) : nullptr;
    const TextLayer onOutput{&window->output, outputFace, outputRectOf(*window, box),
                             outputRectOf(*window, clip)};
    // Lines break where they do on the device, so both layers show the same lines.
    int lines = 0;
    forEachLine(TextRun{face, (format & DT_EXPANDTABS) != 0}, all, format, box.right - box.left,
                [&](std::wstring_view line) {
                    drawLine(onDevice, *dc, line, format, lines);
                    if (outputFace) drawLine(onOutput, *dc, line, format, lines);
                    ++lines;
                });
    markWindowAreaStale(*window, clip);
    return lines * face->cellHeight;
}

// The width of the first `count` characters in the selected font, the measure DrawTextW lays
// a line out with, and the font's cell height. FALSE for an unknown context or a negative count.
BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int count, LPSIZE size) {
    platform::DeviceContext* dc = platform::findDc(handle);
    if (dc == nullptr || text == nullptr || size == nullptr || count < 0) return FALSE;
    const std::wstring_view run(text, static_cast<std::size_t>(count));
    size->cx = platform::textWidth(handle, run);
    size->cy = platform::fontCellHeight(handle);
    return TRUE;
}
