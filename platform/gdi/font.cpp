// Fonts: CreateFontIndirectW on the system's default sans-serif face as fontconfig chooses
// it (its file remembered between runs: font_cache.h). A positive lfHeight is the cell height
// (ascent + descent), a negative one the em height; lfWidth is the average character width (0 keeps
// the face's own proportions, other values scale it horizontally); lfWeight picks one of the two
// weights the device's face has, regular below 550 and bold from 550 on. The device draws
// everything in one face, except that a face name of the handheld's own (kDeviceFaces) is drawn in
// the installed family standing in for it, so that a dialog naming Tahoma gets Tahoma's narrow
// widths and with them its dialog units. Glyphs are rendered anti-aliased by FreeType and kept.
#include "platform/gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cwchar>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/device/device_record.h"
#include "platform/device/output_scale.h"
#include "platform/gdi/font_cache.h"
#include "platform/gdi/font_lookup.h"
#include "platform/gdi/gdi_state.h"

namespace platform {

namespace {

// The em height of lfHeight 0.
constexpr double kDefaultEmHeight = 13.0;

// The device's face, and the handheld's face names with the family drawn for each.
constexpr char kDeviceFamily[] = "sans-serif";
struct DeviceFace {
    const wchar_t* faceName;
    const char* family;
};
constexpr DeviceFace kDeviceFaces[] = {
    {L"Tahoma", "DejaVu Sans Condensed"},  // the handheld's narrow system face
};

std::string familyFor(const LOGFONTW& logFont) {
    const std::wstring_view name(logFont.lfFaceName, wcsnlen(logFont.lfFaceName, LF_FACESIZE));
    for (const DeviceFace& face : kDeviceFaces)
        if (name == face.faceName) return face.family;
    return kDeviceFamily;
}

// A file from the cache when it is there unchanged (`fromCache` then true), else fontconfig's
// answer, which then goes into the cache for the next start.
bool findFontFile(int weight, const std::string& family, FontFile& file, bool& fromCache) {
    FontState& state = device().fonts;
    const FileKey key{weight, family};
    fromCache = false;
    if (auto known = state.files.find(key); known != state.files.end()) {
        file = known->second;
        return true;
    }
    const std::filesystem::path& cacheFile = device().options.fontCacheFile;
    if (!state.cacheRead) {
        std::string problem;
        state.cached = readFontCache(cacheFile, &problem);
        state.cacheRead = true;
        if (!problem.empty() && device().options.warn) device().options.warn(problem);
    }
    auto cached = state.cached.find(key);
    if (cached != state.cached.end() &&
        fileStampOf(cached->second.file.path) == cached->second.stamp) {
        file = state.files[key] = cached->second.file;
        fromCache = true;
        return true;
    }
    std::optional<FontFile> found = lookUpFontFile(state, weight, family);
    if (!found) return false;
    file = state.files[key] = *found;
    if (std::optional<FileStamp> stamp = fileStampOf(found->path)) {
        state.cached[key] = CachedFontFile{*found, *stamp};
        writeFontCache(cacheFile, state.cached);
    }
    return true;
}

// The font file's one FreeType face, opened at its first use.
FT_Face sharedFace(const FontFile& file) {
    FontState& state = device().fonts;
    const auto key = std::make_pair(file.path, file.index);
    if (auto known = state.fileFaces.find(key); known != state.fileFaces.end())
        return static_cast<FT_Face>(known->second);
    FT_Face ft = nullptr;
    if (FT_New_Face(state.library, file.path.c_str(), file.index, &ft) != 0) ft = nullptr;
    // A file that is no font is remembered as such: it is not opened again for every text.
    state.fileFaces[key] = ft;
    return ft;
}

// A cached file that does not open as a font (replaced in place, a tampered cache) loses its
// entry, in the cache file too, and fontconfig is asked once for the face.
FT_Face faceOfCachedFile(int weight, const std::string& family, FontFile& file) {
    FontState& state = device().fonts;
    const FileKey key{weight, family};
    state.files.erase(key);
    state.cached.erase(key);
    writeFontCache(device().options.fontCacheFile, state.cached);
    bool fromCache = false;
    if (!findFontFile(weight, family, file, fromCache)) return nullptr;
    return sharedFace(file);
}

std::unique_ptr<FontFace> openFace(LONG height, LONG width, int weight, const std::string& family) {
    FontState& state = device().fonts;
    if (!state.library && FT_Init_FreeType(&state.library) != 0) return nullptr;
    FontFile file;
    bool fromCache = false;
    if (!findFontFile(weight, family, file, fromCache)) return nullptr;
    FT_Face ft = sharedFace(file);
    if (ft == nullptr && fromCache) ft = faceOfCachedFile(weight, family, file);
    FT_Size size = nullptr;
    if (ft == nullptr || FT_New_Size(ft, &size) != 0) return nullptr;
    FT_Activate_Size(size);

    double upem = ft->units_per_EM ? ft->units_per_EM : 2048;
    double winAscent = ft->ascender, winDescent = -ft->descender, avgUnits = upem / 2;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2))) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            winAscent = os2->usWinAscent;
            winDescent = os2->usWinDescent;
        }
        if (os2->xAvgCharWidth > 0) avgUnits = os2->xAvgCharWidth;
    }
    double cellUnits = winAscent + winDescent;
    double ppem = 0;
    int cell = 0;
    if (height > 0) {
        cell = height;
        ppem = height * upem / cellUnits;
    } else {
        ppem = height < 0 ? -height : kDefaultEmHeight;
        cell = static_cast<int>(std::lround(ppem * cellUnits / upem));
    }
    auto face = std::make_unique<FontFace>();
    face->ftFace = ft;
    face->ftSize = size;
    face->cellHeight = cell;
    face->ascent = static_cast<int>(std::lround(winAscent * ppem / upem));
    face->descent = cell - face->ascent;
    double naturalAverage = avgUnits * ppem / upem;
    double xppem = ppem;
    if (width > 0) {
        xppem = ppem * width / naturalAverage;
        face->averageWidth = width;
    } else {
        face->averageWidth = std::max(1, static_cast<int>(std::lround(naturalAverage)));
    }
    FT_Set_Char_Size(ft, std::lround(xppem * 64), std::lround(ppem * 64), 72, 72);
    return face;
}

// The device's face comes in a regular and a bold weight only, so a light weight such as 200
// is drawn regular rather than in the nearest light face installed here.
int deviceWeight(LONG weight) {
    return weight < 550 ? FW_NORMAL : FW_BOLD;
}

}  // namespace

FontFace* fontFaceFor(const LOGFONTW& logFont) {
    const int weight = deviceWeight(logFont.lfWeight);
    FaceKey key{logFont.lfHeight, std::max<LONG>(logFont.lfWidth, 0), weight, familyFor(logFont)};
    auto& faces = device().fonts.faces;
    auto found = faces.find(key);
    if (found != faces.end()) return found->second.get();
    std::unique_ptr<FontFace> face =
        openFace(logFont.lfHeight, std::get<1>(key), weight, std::get<3>(key));
    if (!face) return nullptr;
    FontFace* raw = face.get();
    faces[key] = std::move(face);
    if (weight != FW_NORMAL) {
        LOGFONTW regular = logFont;
        regular.lfWeight = FW_NORMAL;
        raw->fallback = fontFaceFor(regular);
    }
    return raw;
}

static void renderGlyph(FontFace& face, char32_t character, Glyph& glyph) {
    glyph.loaded = true;
    auto ft = static_cast<FT_Face>(face.ftFace);
    FT_Activate_Size(static_cast<FT_Size>(face.ftSize));
    FT_UInt index = FT_Get_Char_Index(ft, character);
    if (index == 0 && face.fallback) {
        glyph = glyphOf(*face.fallback, character);
        return;
    }
    if (FT_Load_Glyph(ft, index, FT_LOAD_TARGET_LIGHT) != 0) return;
    if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bitmap = ft->glyph->bitmap;
    glyph.left = ft->glyph->bitmap_left;
    glyph.top = ft->glyph->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.advance = ft->glyph->advance.x;
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    for (int row = 0; row < glyph.rows; ++row)
        for (int column = 0; column < glyph.width; ++column)
            glyph.coverage[static_cast<std::size_t>(row) * glyph.width + column] =
                bitmap.buffer[row * bitmap.pitch + column];
}

const Glyph& glyphOf(FontFace& face, char32_t character) {
    Glyph* glyph = nullptr;
    if (character < face.latin.size()) {
        glyph = &face.latin[character];
    } else {
        auto found = face.others.find(character);
        glyph = found != face.others.end() ? &found->second : &face.others[character];
    }
    if (!glyph->loaded) renderGlyph(face, character, *glyph);
    return *glyph;
}

LOGFONTW defaultLogFont() {
    LOGFONTW logFont{};
    logFont.lfHeight = 16;
    logFont.lfWeight = FW_NORMAL;
    return logFont;
}

FontFace* defaultFontFace() {
    return fontFaceFor(defaultLogFont());
}

FontFace* scaledFontFace(const LOGFONTW& logFont) {
    const int tenths = outputScaleTenths();
    auto scaled = [tenths](LONG v) {
        constexpr long long steps = kScaleStepsPerUnit;
        long long twice = 2 * static_cast<long long>(v) * tenths;
        // Half away from zero.
        return static_cast<LONG>((twice + (twice < 0 ? -steps : steps)) / (2 * steps));
    };
    LOGFONTW big = logFont;
    big.lfHeight = logFont.lfHeight == 0
                       ? -static_cast<LONG>(std::lround(kDefaultEmHeight * tenths /
                                                        static_cast<double>(kScaleStepsPerUnit)))
                       : scaled(logFont.lfHeight);
    big.lfWidth = logFont.lfWidth > 0 ? scaled(logFont.lfWidth) : 0;
    return fontFaceFor(big);
}

HFONT systemUiFont(bool bold) {
    auto& fonts = device().fonts.uiFonts;
    auto found = fonts.find(bold);
    if (found != fonts.end() && findGdiObject(found->second)) return found->second;
    LOGFONTW logFont{};
    logFont.lfHeight = 16;
    logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    HFONT font = CreateFontIndirectW(&logFont);
    if (GdiObject* object = findGdiObject(font)) object->stock = true;  // never deleted
    fonts[bold] = font;
    return font;
}

FontState::~FontState() {
    closeFontLookup(*this);
    if (!library) return;  // FreeType was not used
    // A face's sizes go with it.
    for (auto& [key, face] : fileFaces)
        FT_Done_Face(static_cast<FT_Face>(face));
    FT_Done_FreeType(library);
}

}  // namespace platform

using namespace platform;

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
    if (!logFont) return nullptr;
    FontFace* face = fontFaceFor(*logFont);
    if (!face) return nullptr;
    GdiObject font;
    font.kind = GdiKind::font;
    font.logFont = *logFont;
    font.face = face;
    return static_cast<HFONT>(makeGdiObject(font));
}
