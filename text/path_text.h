// How a path shows in a message: the one rule for every box and every line on standard error
// that names a file or a folder, whatever the host's path characters are.
#pragma once

#include <filesystem>
#include <string>
#include <type_traits>

#include "text/utf8.h"

namespace utf8 {

// The path as the user finds it: absolute (the current folder in front of a relative path;
// nothing is looked up on disk), without "." and ".." steps. A POSIX path is bytes read as
// UTF-8, a Windows path UTF-16; a byte that starts no valid sequence, or a surrogate without
// its pair, shows as U+FFFD, as file managers show such a name, never as a guessed character
// of another encoding (the path's wide form would throw on it). A path from outside may be
// long (an environment variable may be 100 000 characters long): one longer than 1024 bytes
// shows as its start and its end around "...", each cut before a character, never inside one.
std::wstring shownPath(const std::filesystem::path& path);

// The same text in UTF-8, for a narrow message.
std::string shownPathUtf8(const std::filesystem::path& path);

// Makes messages name a folder the user cannot see by its path (a web page's data folder, kept
// in the browser's storage) in `words` instead: the folder itself shows as the words, a path in
// it as its name within the folder, " in ", and the words ("Currencies.txt in this browser's
// storage for this site"). A host without such a folder never calls it; one that has it calls
// it once at its start, before any other thread runs (an empty folder names none again).
void nameFolderInMessages(const std::filesystem::path& folder, const std::string& words);

// A path named in UTF-8 (a command line's, a script's): a POSIX path takes the bytes as they
// are; a Windows path the characters they encode (path's own narrow constructor would read
// them in the ANSI code page).
inline std::filesystem::path pathFromUtf8(const std::string& text) {
    if constexpr (std::is_same_v<std::filesystem::path::value_type, wchar_t>) {
        return std::filesystem::path(decode(text));
    } else {
        return std::filesystem::path(text);
    }
}

}  // namespace utf8
