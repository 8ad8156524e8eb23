// Internal font faces: a FreeType face at one cell height and average width, chosen through
// fontconfig's "sans-serif" at the nearest weight (or the file the cache of font files gives
// for it), with its cache of rendered glyphs.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/api/win_types.h"

namespace platform {

// A glyph inked in one colour over one plain background (`paper`, a whole pixel): where the
// pixels under the glyph are that background, drawing it is a copy of these.
struct InkedGlyph {
    COLORREF ink = 0;
    std::uint32_t paper = 0;
    std::vector<std::uint32_t> pixels;  // width * rows; empty until made
};

struct Glyph {
    bool loaded = false;
    int left = 0;  // from the pen position to the bitmap's left column
    int top = 0;   // from the baseline up to the bitmap's top row
    int width = 0;
    int rows = 0;
    long advance = 0;                    // 26.6 fixed point
    std::vector<std::uint8_t> coverage;  // width * rows, 0..255
    // The pairs of ink and background drawn last (black on white, a key's label on its key),
    // replaced in turn.
    mutable std::array<InkedGlyph, 4> inked;
    mutable int nextInked = 0;
};

struct FontFace {
    void* ftFace = nullptr;  // FT_Face, shared by the faces of one font file
    void* ftSize = nullptr;  // FT_Size: this face's size of it, made active for each glyph
    int cellHeight = 0;
    int ascent = 0;
    int descent = 0;
    int averageWidth = 0;
    FontFace* fallback = nullptr;  // the regular weight, for characters this face lacks
    std::array<Glyph, 256> latin;
    std::unordered_map<char32_t, Glyph> others;
};

// The face for a font description (cached: equal descriptions share one face).
FontFace* fontFaceFor(const LOGFONTW& logFont);
// The glyph of a character, rendered on first use.
const Glyph& glyphOf(FontFace& face, char32_t character);

}  // namespace platform
