// A download address as it may be shown or written: in a message, a box, standard error or a
// file's comment. A password in it ("https://user:secret@host/...") is shown as "***".
#pragma once

#include <string>
#include <string_view>

namespace quillo {

inline constexpr char kHiddenPassword[] = "***";

// `address` with the password of its user part replaced by "***"; everything else as it is.
std::string shownAddress(std::string_view address);

}  // namespace quillo
