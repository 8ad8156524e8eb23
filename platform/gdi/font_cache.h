// The font files found for the device's faces, kept between runs so that a start opens them by
// path: fontconfig, whose configuration costs more to read than the rest of a short run, is asked
// only when an entry is missing or its file has changed, or fontconfig's settings have. The file
// is text, a header line, the settings' stamp (fontConfigStamp) and one line per face asked
// for, fields between tabs, the path last (it may hold a tab):
//     font files 1
//     config	-;-;-;2160,1690000000.0;-;4096,1690000000.0;
//     400	sans-serif	0	757076	1700000000123456789
//     /usr/share/fonts/.../DejaVuSans.ttf
// weight, family, face index in the file, the file's size in bytes and its modification time in
// nanoseconds since 1970, and the path. A line that is not such an entry is ignored; a file with
// another header is ignored whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/device_record.h"

namespace platform {

// The size and modification time of the regular file at `path` (links followed, as FreeType
// opens it); nothing when there is none.
std::optional<FileStamp> fileStampOf(const std::string& path);

FontCacheEntries parseFontCache(std::string_view text);
std::string fontCacheText(const FontCacheEntries& entries);

// The size and time of each fontconfig settings file that can change its answers (the user's
// fonts.conf and conf.d, the system's): the entries of a cache made under other settings are
// stale.
std::string fontConfigStamp();

// The entries of the cache file; none when it is missing, unreadable, was made under other
// fontconfig settings, or is not a regular file of at most 64 KiB (then with a line for the
// user in `problem` when given).
FontCacheEntries readFontCache(const std::filesystem::path& file, std::string* problem = nullptr);
// Replaces the cache file with the entries when it does not hold them already, making its folder
// (for the user alone) when missing. A cache that cannot be written is left as it is, silently:
// the run goes on, and the next one asks fontconfig again.
void writeFontCache(const std::filesystem::path& file, const FontCacheEntries& entries);

}  // namespace platform
