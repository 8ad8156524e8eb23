// The FreeType functions the font code calls, handed on to libfreetype, which is opened at the
// first of them (device/lazy_library.h). Without the library each one fails as FreeType would
// for a library handle that is not there, and no text is drawn.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include "platform/device/lazy_library.h"

namespace {

// Defines functions under FreeType's own names, so callers written against its header link with
// these and reach the real library through a pointer. Each wrapper resolves its pointer on its
// first call and keeps it in a local static, null included, so that wrapper does not repeat a
// failed lookup. With a null pointer it returns a failure value and leaves output arguments
// unwritten.
constexpr char kFreetypeFile[] = "libfreetype.so.6";

// The pointer type comes from the header's declaration but the name is a separate string, so the
// two must be kept naming the same function.
template <typename Function>
Function freetype(const char* name) {
    return platform::lazyFunction<Function>(kFreetypeFile, name);
}

}  // namespace

extern "C" {

FT_Error FT_Init_FreeType(FT_Library* library) {
    static const auto call = freetype<decltype(&FT_Init_FreeType)>("FT_Init_FreeType");
    // Not a handle error as in the calls below: no handle exists yet at this point.
    return call ? call(library) : FT_Err_Cannot_Open_Resource;
}

FT_Error FT_Done_FreeType(FT_Library library) {
    static const auto call = freetype<decltype(&FT_Done_FreeType)>("FT_Done_FreeType");
    return call ? call(library) : FT_Err_Invalid_Library_Handle;
}

FT_Error FT_New_Face(FT_Library library, const char* path, FT_Long index, FT_Face* face) {
    static const auto call = freetype<decltype(&FT_New_Face)>("FT_New_Face");
    return call ? call(library, path, index, face) : FT_Err_Invalid_Library_Handle;
}

FT_Error FT_Done_Face(FT_Face face) {
    static const auto call = freetype<decltype(&FT_Done_Face)>("FT_Done_Face");
    return call ? call(face) : FT_Err_Invalid_Face_Handle;
}

FT_Error FT_New_Size(FT_Face face, FT_Size* size) {
    static const auto call = freetype<decltype(&FT_New_Size)>("FT_New_Size");
    return call ? call(face, size) : FT_Err_Invalid_Face_Handle;
}

FT_Error FT_Activate_Size(FT_Size size) {
    static const auto call = freetype<decltype(&FT_Activate_Size)>("FT_Activate_Size");
    return call ? call(size) : FT_Err_Invalid_Size_Handle;
}

FT_Error FT_Set_Char_Size(FT_Face face, FT_F26Dot6 width, FT_F26Dot6 height, FT_UInt xDpi,
                          FT_UInt yDpi) {
    static const auto call = freetype<decltype(&FT_Set_Char_Size)>("FT_Set_Char_Size");
    // Width and height are in 1/64 point: 12 points are 768, which at 72 dpi makes 12 pixels.
    return call ? call(face, width, height, xDpi, yDpi) : FT_Err_Invalid_Face_Handle;
}

void* FT_Get_Sfnt_Table(FT_Face face, FT_Sfnt_Tag tag) {
    static const auto call = freetype<decltype(&FT_Get_Sfnt_Table)>("FT_Get_Sfnt_Table");
    // Null is also FreeType's answer for a face without the table, so one check covers both cases.
    return call ? call(face, tag) : nullptr;
}

FT_UInt FT_Get_Char_Index(FT_Face face, FT_ULong character) {
    static const auto call = freetype<decltype(&FT_Get_Char_Index)>("FT_Get_Char_Index");
    // Index 0 is the font's missing-character glyph, so this reads like a character the face
    // lacks.
    return call ? call(face, character) : 0;
}

FT_Error FT_Load_Glyph(FT_Face face, FT_UInt index, FT_Int32 flags) {
    static const auto call = freetype<decltype(&FT_Load_Glyph)>("FT_Load_Glyph");
    return call ? call(face, index, flags) : FT_Err_Invalid_Face_Handle;
}

FT_Error FT_Render_Glyph(FT_GlyphSlot slot, FT_Render_Mode mode) {
    static const auto call = freetype<decltype(&FT_Render_Glyph)>("FT_Render_Glyph");
    return call ? call(slot, mode) : FT_Err_Invalid_Slot_Handle;
}

}  // extern "C"
