// Libraries the layer needs only once it draws (FreeType for text, libpng for pictures), opened
// at their first call rather than at the program's start, so that a run that draws nothing
// (`quillo --fetch-rates`) neither maps nor relocates them. The layer defines the functions it
// calls under the libraries' own names (gdi/freetype_calls.cpp, device/png_calls.cpp); each
// hands the call on to the library's function, so the callers read as if linked with it.
#pragma once

namespace platform {

// The address of the function `name` in the shared library `file` (a soname), the library
// opened at its first lookup and never closed. Null when it cannot be opened or lacks the
// function; the device's warning line then says why, once for each library.
void* lazySymbol(const char* file, const char* name);

template <typename Function>
Function lazyFunction(const char* file, const char* name) {
    return reinterpret_cast<Function>(lazySymbol(file, name));
}

}  // namespace platform
