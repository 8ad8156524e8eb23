// One line per resource item in a fixed text form, written by the resource script's generator
// from the records and by the Windows check from the resources it loads out of its own
// executable: the two listings are equal exactly when the executable carries the records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "text/utf8.h"

namespace quillo::listing {

// 64-bit FNV-1a: a short stand-in for a block of bytes that differs when any byte does.
inline std::uint64_t hashBytes(const void* data, std::size_t size) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3u;
    }
    return hash;
}

inline std::string number(std::uint64_t value) {
    return std::to_string(value);
}

// The parts one after the other (appended, never "text" + string: GCC 12 warns wrongly on that).
template <typename... Parts>
std::string concat(const Parts&... parts) {
    std::string out;
    ((out += parts), ...);
    return out;
}

inline std::string hexHash(const void* data, std::size_t size) {
    char text[32];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(hashBytes(data, size)));
    return text;
}

inline std::string stringLine(unsigned id, std::wstring_view text) {
    return concat("string ", number(id), " ", utf8::encode(text), "\n");
}
inline std::string menuLine(unsigned id) {
    return concat("menu ", number(id), "\n");
}
inline std::string popupLine(std::wstring_view text) {
    return concat("popup ", utf8::encode(text), "\n");
}
inline std::string itemLine(unsigned id, std::wstring_view text) {
    return concat("item ", number(id), " ", utf8::encode(text), "\n");
}
inline std::string separatorLine() {
    return "separator\n";
}
inline std::string endLine() {
    return "end\n";
}
inline std::string buttonsLine(unsigned id, const std::vector<unsigned>& commandIds) {
    std::string line = concat("buttons ", number(id));
    for (const unsigned commandId : commandIds)
        line += concat(" ", number(commandId));
    return line + "\n";
}
inline std::string dialogLine(unsigned id, const void* data, std::size_t size) {
    return concat("dialog ", number(id), " ", number(size), " ", hexHash(data, size), "\n");
}
inline std::string iconLine(unsigned id, int width, int height, const void* data,
                            std::size_t size) {
    return concat("icon ", number(id), " ", number(static_cast<std::uint64_t>(width)), "x",
                  number(static_cast<std::uint64_t>(height)), " ", number(size), " ",
                  hexHash(data, size), "\n");
}

// A value of the version information's strings.
inline std::string versionLine(std::string_view name, std::wstring_view text) {
    return concat("version ", std::string(name), " ", utf8::encode(text), "\n");
}
// The version information's fixed part: file and product versions as four numbers each.
inline std::string versionNumbersLine(const unsigned (&numbers)[4]) {
    return concat("version numbers ", number(numbers[0]), ".", number(numbers[1]), ".",
                  number(numbers[2]), ".", number(numbers[3]), "\n");
}

}  // namespace quillo::listing
