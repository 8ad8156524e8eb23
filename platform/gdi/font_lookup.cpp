// fontconfig's functions are taken from the library with dlsym, typed by its installed header:
// the program is not linked with it.
#include "platform/gdi/font_lookup.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

namespace platform {

namespace {

// Turns a family and weight into a file path and face index by asking fontconfig, whose functions
// are resolved at run time into a table local to each lookup. The open handle and a failure mark
// live in FontState, so a later lookup reuses the handle, and a load that failed is neither tried
// nor warned about again. Closing frees fontconfig's own data before the handle is dropped.
constexpr char kLibraryFile[] = "libfontconfig.so.1";

struct Calls {
    decltype(&FcPatternCreate) patternCreate = nullptr;
    decltype(&FcPatternDestroy) patternDestroy = nullptr;
    decltype(&FcPatternAddString) patternAddString = nullptr;
    decltype(&FcPatternAddInteger) patternAddInteger = nullptr;
    decltype(&FcPatternGetString) patternGetString = nullptr;
    decltype(&FcPatternGetInteger) patternGetInteger = nullptr;
    decltype(&FcWeightFromOpenType) weightFromOpenType = nullptr;
    decltype(&FcConfigSubstitute) configSubstitute = nullptr;
    decltype(&FcDefaultSubstitute) defaultSubstitute = nullptr;
    decltype(&FcFontMatch) fontMatch = nullptr;
};

template <typename Function>
bool bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Stops at the first name that is missing and leaves the pointers after it null, so the table may
// be used only when this returns true.
bool bindCalls(void* library, Calls& c) {
    return bind(library, "FcPatternCreate", c.patternCreate) &&
           bind(library, "FcPatternDestroy", c.patternDestroy) &&
           bind(library, "FcPatternAddString", c.patternAddString) &&
           bind(library, "FcPatternAddInteger", c.patternAddInteger) &&
           bind(library, "FcPatternGetString", c.patternGetString) &&
           bind(library, "FcPatternGetInteger", c.patternGetInteger) &&
           bind(library, "FcWeightFromOpenType", c.weightFromOpenType) &&
           bind(library, "FcConfigSubstitute", c.configSubstitute) &&
           bind(library, "FcDefaultSubstitute", c.defaultSubstitute) &&
           bind(library, "FcFontMatch", c.fontMatch);
}

// The library, opened at the device's first lookup. It stays mapped after the device closes it
// (RTLD_NODELETE): unloading gains nothing for a later device, which opens it again.
bool openLibrary(FontState& fonts, Calls& calls) {
    // The table is new at each lookup, so it is filled again from the handle already open.
    if (fonts.fontconfig) return bindCalls(fonts.fontconfig, calls);
    if (fonts.fontconfigFailed) return false;
    std::string reason;
    if (void* library = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE); !library) {
        const char* error = dlerror();
        reason = error ? error : "cannot be loaded";
    } else if (bindCalls(library, calls)) {
        fonts.fontconfig = library;
        return true;
    } else {
        reason = std::string(kLibraryFile) + " lacks a function the device calls";
        dlclose(library);
    }
    fonts.fontconfigFailed = true;
    if (const auto& warn = device().options.warn) warn("fonts cannot be looked up: " + reason);
    return false;
}

}  // namespace

std::optional<FontFile> lookUpFontFile(FontState& fonts, int weight, const std::string& family) {
    Calls fc;
    if (!openLibrary(fonts, fc)) return std::nullopt;
    FcPattern* pattern = fc.patternCreate();
    fc.patternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // fontconfig has its own weight scale: OpenType 400 becomes 80 and 700 becomes 200.
    fc.patternAddInteger(pattern, FC_WEIGHT, fc.weightFromOpenType(weight));
    fc.patternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must come before the match: the configuration's rules edit the pattern
    // first, then the defaults fill what is still unset.
    fc.configSubstitute(nullptr, pattern, FcMatchPattern);
    fc.defaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc.fontMatch(nullptr, pattern, &result);
    fc.patternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FontFile> found;
    FcChar8* path = nullptr;
    if (fc.patternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // Stays 0, the file's first face, when the match names no index.
        int index = 0;
        fc.patternGetInteger(match, FC_INDEX, 0, &index);
        // The path's characters belong to the match, so they are read before it is destroyed.
        found = FontFile{reinterpret_cast<const char*>(path), index};
    }
    fc.patternDestroy(match);
    return found;
}

void closeFontLookup(FontState& fonts) {
    if (!fonts.fontconfig) return;
    // FcFini is not in the table, so a library without it still serves lookups. It has to run
    // before the handle is given up: the library stays mapped, and its data would stay with it.
    decltype(&FcFini) fini = nullptr;
    if (bind(fonts.fontconfig, "FcFini", fini)) fini();
    dlclose(fonts.fontconfig);
    fonts.fontconfig = nullptr;
}

}  // namespace platform
