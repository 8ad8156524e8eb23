// DrawTextW: lines at "\n" (unless DT_SINGLELINE), word breaks with DT_WORDBREAK, left, centred
// or right alignment, vertical centring and bottom alignment on a single line only, tabs
// expanded to stops of 8 average widths only with DT_EXPANDTABS (otherwise a tab is as wide
// as a space), clipping to the rectangle unless DT_NOCLIP. "&" is a prefix unless DT_NOPREFIX.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/device/not_implemented.h"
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

// Calls `visit(glyph, pen, character)` for each drawn character of `line`, with the pen position
// in 26.6 units from the line start; returns the pen position after the last one. Tabs move to the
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
        visit(glyph, pen, static_cast<char32_t>(c));
        pen += glyph.advance;
    }
    return pen;
}

// Width in 26.6 units of the characters of `line`, measured from a line start.
long runAdvance(const TextRun& run, std::wstring_view line) {
    return forEachGlyph(run, line, [](const Glyph&, long, char32_t) {});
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

// One pixel: red and blue are blended together, one in each half of a word, as (ink * a + old *
// (255 - a) + 127) / 255 each; full coverage is a plain store, and none leaves the pixel as it is.
void blendPixel(std::uint32_t& pixel, std::uint32_t a, COLORREF colour) {
    if (a == 0) return;
    if (a == 255) {
        pixel = colour & 0x00FFFFFFu;
        return;
    }
    const std::uint32_t old = pixel;
    const std::uint32_t keep = 255 - a;
    const std::uint32_t redBlue =
        byTwoFiftyFive((colour & 0x00FF00FFu) * a + (old & 0x00FF00FFu) * keep + 0x007F007Fu);
    const std::uint32_t green =
        byTwoFiftyFive(((colour >> 8) & 0xFFu) * a + ((old >> 8) & 0xFFu) * keep + 0x7Fu);
    pixel = redBlue | (green << 8);
}

#ifdef __SSE2__
// Four pixels at once in 16-bit lanes, by the same formula and so to the same values: each sum
// is at most 65152, so no lane wraps. The fourth byte of a covered pixel becomes 0, as above.
void blendFour(std::uint32_t* pixels, const std::uint8_t* coverage, __m128i ink) {
    const __m128i zero = _mm_setzero_si128();
    std::int32_t packed = 0;
    std::memcpy(&packed, coverage, sizeof packed);
    const __m128i a16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(packed), zero);  // a0..a3
    const __m128i pairs = _mm_unpacklo_epi16(a16, a16);                      // a0 a0 a1 a1 ..
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i max = _mm_set1_epi16(255), round = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
    auto blendTwo = [&](__m128i was, __m128i a) {
        const __m128i n = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(ink, a), _mm_mullo_epi16(was, _mm_sub_epi16(max, a))),
            round);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(n, one), _mm_srli_epi16(n, 8)), 8);
    };
    const __m128i low = blendTwo(_mm_unpacklo_epi8(old, zero), _mm_unpacklo_epi32(pairs, pairs));
    const __m128i high = blendTwo(_mm_unpackhi_epi8(old, zero), _mm_unpackhi_epi32(pairs, pairs));
    const __m128i blended = _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0x00FFFFFF));
    const __m128i bare = _mm_cmpeq_epi32(_mm_unpacklo_epi16(a16, zero), zero);
    const __m128i result = _mm_or_si128(_mm_and_si128(bare, old), _mm_andnot_si128(bare, blended));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), result);
}
#endif

// The glyph inked in `colour` over `paper`, made on first use from the blend of each pixel: the
// same values a blend over a pixel of that background gives.
const std::uint32_t* inkedPixels(const Glyph& glyph, COLORREF colour, std::uint32_t paper) {
    for (const InkedGlyph& known : glyph.inked)
        if (!known.pixels.empty() && known.ink == colour && known.paper == paper)
            return known.pixels.data();
    InkedGlyph& made = glyph.inked[glyph.nextInked];
    glyph.nextInked = (glyph.nextInked + 1) % static_cast<int>(glyph.inked.size());
    made.ink = colour;
    made.paper = paper;
    made.pixels.assign(glyph.coverage.size(), paper);
    for (std::size_t i = 0; i < made.pixels.size(); ++i)
        blendPixel(made.pixels[i], glyph.coverage[i], colour);
    return made.pixels.data();
}

// Blends the glyph's coverage over the surface in `colour`, within `clip`: the clipped rows
// and columns are worked out once. Text is mostly drawn over a plain fill: pixels that show the
// background the glyph's first pixel shows are copied from the glyph inked over it, the others
// blended, four at a time where the processor allows. Returns the part of the surface it drew on.
RECT blendGlyph(Surface& surface, const RECT& clip, const Glyph& glyph, int x, int y,
                COLORREF colour) {
    const int firstRow = std::max(0, static_cast<int>(clip.top) - y);
    const int endRow = std::min(glyph.rows, static_cast<int>(clip.bottom) - y);
    const int firstColumn = std::max(0, static_cast<int>(clip.left) - x);
    const int endColumn = std::min(glyph.width, static_cast<int>(clip.right) - x);
    if (firstColumn >= endColumn || firstRow >= endRow) return RECT{};
    const auto lineAt = [&](int row) {
        return surface.pixels.data() + static_cast<std::ptrdiff_t>(y + row) * surface.width + x;
    };
    const std::uint32_t paper = lineAt(firstRow)[firstColumn];
    const std::uint32_t* inked = inkedPixels(glyph, colour, paper);
#ifdef __SSE2__
    const __m128i ink = _mm_setr_epi16(
        static_cast<short>(GetRValue(colour)), static_cast<short>(GetGValue(colour)),
        static_cast<short>(GetBValue(colour)), 0, static_cast<short>(GetRValue(colour)),
        static_cast<short>(GetGValue(colour)), static_cast<short>(GetBValue(colour)), 0);
    const __m128i paperFour = _mm_set1_epi32(static_cast<int>(paper));
#endif
    for (int row = firstRow; row < endRow; ++row) {
        std::uint32_t* line = lineAt(row);
        const std::size_t rowStart = static_cast<std::size_t>(row) * glyph.width;
        const std::uint8_t* coverage = glyph.coverage.data() + rowStart;
        const std::uint32_t* inkedRow = inked + rowStart;
        int column = firstColumn;
#ifdef __SSE2__
        for (; column + 4 <= endColumn; column += 4) {
            const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + column));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(old, paperFour)) == 0xFFFF)
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(line + column),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(inkedRow + column)));
            else
                blendFour(line + column, coverage + column, ink);
        }
#endif
        for (; column < endColumn; ++column) {
            if (line[column] == paper)
                line[column] = inkedRow[column];
            else
                blendPixel(line[column], coverage[column], colour);
        }
    }
    return RECT{x + firstColumn, y + firstRow, x + endColumn, y + endRow};
}

// Draws one line with its left edge at x and its cell top at y (surface coordinates); returns the
// part of the surface its glyphs drew on.
RECT drawRun(const TextRun& run, Surface& surface, const RECT& clip, std::wstring_view line, int x,
             int y, COLORREF colour) {
    const int baseline = y + run.face->ascent;
    RECT drawn{};
    forEachGlyph(run, line, [&](const Glyph& glyph, long pen, char32_t) {
        const int gx = x + static_cast<int>((pen + 32) >> 6) + glyph.left;
        drawn = unite(drawn, blendGlyph(surface, clip, glyph, gx, baseline - glyph.top, colour));
    });
    return drawn;
}

// Draws one line at the output scale with the glyphs of `face`, rasterised at the larger size,
// each standing at its pen position in the device layout `layout`, scaled. The hinted advances
// of the larger size do not add up to the device advances scaled (a long line came out several
// device pixels wider than measured and was cut at its box's edge), so the device layout is the
// one both surfaces follow.
void drawScaledRun(const TextRun& layout, FontFace& face, Surface& surface, const RECT& clip,
                   std::wstring_view line, int x, int y, COLORREF colour) {
    const long long tenths = outputScaleTenths();
    const int baseline = y + face.ascent;
    forEachGlyph(layout, line, [&](const Glyph&, long pen, char32_t character) {
        const long long scaledPen = pen * tenths / kScaleStepsPerUnit;
        const Glyph& glyph = glyphOf(face, character);
        const int gx = x + static_cast<int>((scaledPen + 32) >> 6) + glyph.left;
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

// The cell top of line `index` in `box` for cells `cell` pixels high: a single line may be
// centred or put at the bottom.
int lineTop(const RECT& box, int cell, UINT format, int index) {
    int y = box.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = box.top + (box.bottom - box.top - cell) / 2;
        else if (format & DT_BOTTOM)
            y = box.bottom - cell;
    }
    return y + index * cell;
}

// The left edge of a line `width` pixels wide in `box`.
int lineLeft(const RECT& box, int width, UINT format) {
    if (format & DT_CENTER) return box.left + (box.right - box.left - width) / 2;
    if (format & DT_RIGHT) return box.right - width;
    return box.left;
}

// Where a line stands on the device: its left edge, cell top and width, device pixels, and the
// part of the device surface its drawing changed.
struct LinePlace {
    int x;
    int top;
    int width;
    RECT changed;
};

// Draws line `index` of the text on the device surface and returns where it stands.
LinePlace drawDeviceLine(const TextLayer& layer, const DeviceContext& dc, const TextRun& run,
                         std::wstring_view line, UINT format, int index) {
    const int cell = run.face->cellHeight;
    const int width = runWidth(run, line);
    LinePlace place{lineLeft(layer.box, width, format), lineTop(layer.box, cell, format, index),
                    width, RECT{}};
    if (dc.bkMode == OPAQUE)
        place.changed = fillSurfaceRect(*layer.surface,
                                        RECT{place.x, place.top, place.x + width, place.top + cell},
                                        layer.clip, dc.bkColour);
    place.changed = unite(place.changed, drawRun(run, *layer.surface, layer.clip, line, place.x,
                                                 place.top, dc.textColour));
    return place;
}

// Draws line `index` on the output surface where the device layout `run` put it (`place`),
// scaled: across, glyph by glyph at the device pens; down, the first line sits in the output
// face's own cell as the device line sits in its cell, and the lines after it follow the device
// lines' spacing, so that text measured on the device fits its place at every scale.
void drawOutputLine(const TextLayer& layer, const Window& window, const DeviceContext& dc,
                    const TextRun& run, std::wstring_view line, UINT format, int index,
                    const LinePlace& place) {
    const int cell = run.face->cellHeight;
    const RECT span = outputRectOf(
        window, RECT{place.x, place.top - index * cell, place.x + place.width, place.top});
    const int outputCell = layer.face->cellHeight;
    const int top = lineTop(layer.box, outputCell, format, 0) + (span.bottom - span.top);
    if (dc.bkMode == OPAQUE)
        fillSurfaceRect(*layer.surface, RECT{span.left, top, span.right, top + outputCell},
                        layer.clip, dc.bkColour);
    drawScaledRun(run, *layer.face, *layer.surface, layer.clip, line, span.left, top,
                  dc.textColour);
}

// DrawTextW's prefixes, unless DT_NOPREFIX: "&&" is one "&", a lone "&" marks the letter after
// it as an access key and is not drawn (the real call underlines the letter; the stand-in draws
// it plain), and a "&" at the very end stays.
std::wstring withoutPrefixes(std::wstring_view text) {
    std::wstring shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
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
    checkImplementedFlags("DrawTextW", format,
                          DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK |
                              DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP | DT_NOPREFIX);
    // Only a text with a prefix is copied without it.
    const bool prefixed = !(format & DT_NOPREFIX) && all.find(L'&') != std::wstring_view::npos;
    const std::wstring shown = prefixed ? withoutPrefixes(all) : std::wstring();
    if (prefixed) all = shown;

    RECT box = offsetRect(*rect, dc->origin.x, dc->origin.y);
    RECT clip = (format & DT_NOCLIP) ? dc->clip : intersect(dc->clip, box);
    const TextLayer onDevice{&window->surface, face, box, clip};
    FontFace* outputFace = outputScaled() ? dcOutputFace(*dc) : nullptr;
    const TextLayer onOutput{&window->output, outputFace, outputRectOf(*window, box),
                             outputRectOf(*window, clip)};
    // Lines break where they do on the device, and stand where they do there, so both layers
    // show the same lines in the same places.
    const TextRun run{face, (format & DT_EXPANDTABS) != 0};
    int lines = 0;
    RECT changed{};
    forEachLine(run, all, format, box.right - box.left, [&](std::wstring_view line) {
        const LinePlace place = drawDeviceLine(onDevice, *dc, run, line, format, lines);
        changed = unite(changed, place.changed);
        if (outputFace) drawOutputLine(onOutput, *window, *dc, run, line, format, lines, place);
        ++lines;
    });
    // At an output scale the text there reaches pixels the device's does not: all of the clip
    // is composed again.
    markWindowAreaStale(*window, outputFace ? clip : changed);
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
