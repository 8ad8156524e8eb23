// UTF-8 for the program's own input and output (script files, standard output).
#pragma once

#include <string>
#include <string_view>

namespace quillo {

std::string toUtf8(std::wstring_view text);
// Invalid bytes become U+FFFD.
std::wstring fromUtf8(std::string_view text);

}  // namespace quillo
