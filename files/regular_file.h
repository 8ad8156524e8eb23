// Opening a file the program reads at start (settings, rates, history, window state, font
// cache, help page) so that no file can stop or bloat the start: a pipe never blocks the open,
// only a regular file is read, and only up to a size that fits its kind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace quillo {

enum class FileProblem {
    none,        // open, a regular file within its limit
    missing,     // nothing at the name (a dangling link, a folder above that is none)
    notRegular,  // a folder, a pipe, a device, a socket
    tooLarge,    // larger than the limit of its kind
    unreadable,  // there, but it cannot be opened (no read permission, an I/O error)
};

struct OpenedFile {
    std::FILE* stream = nullptr;  // null unless `problem` is none; the caller closes it
    FileProblem problem = FileProblem::missing;
    std::string reason;  // a few words for a message, empty for none and missing
};

// Opens `file` for reading in binary mode when it is a regular file (a link to one is followed)
// of at most `limit` bytes. The check is made on the opened file itself, so nothing swapped in
// at the name between a check and the open is ever read.
OpenedFile openRegularFile(const std::filesystem::path& file, std::uintmax_t limit);

// "it is larger than 256 KiB" and the like: the limit as a message says it.
std::string sizeLimitText(std::uintmax_t limit);

// The box text for a file that is there but is not read: "FILE is not read: REASON.\nOUTCOME".
std::wstring notReadText(const std::filesystem::path& file, const std::string& reason,
                         std::wstring_view outcome);

}  // namespace quillo
