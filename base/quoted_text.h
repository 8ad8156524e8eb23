// Text from outside the program (a server's answer, the clipboard) made safe to put into a
// message box or a line on a terminal. Every message that shows such text goes through here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillo {

// The most characters of outside text a message shows; a longer text is cut and "..." put
// after it.
inline constexpr std::size_t kQuotedTextLength = 40;

// The text in double quotes, each control character (C0, DEL, C1, the line and paragraph
// separators and the bidirectional controls) replaced by "?", cut to kQuotedTextLength.
std::wstring quotedText(std::wstring_view text);
// The same for UTF-8 text; a byte that starts no valid sequence counts as one character and
// is replaced like a control character.
std::string quotedText(std::string_view utf8Text);
// A message of another program's making that may carry outside text (a transfer library's
// error line): kept whole, its control characters replaced by "?".
std::string withoutControlCharacters(std::string_view utf8Text);

}  // namespace quillo
