// The user part is what stands between "//" and the last "@" before the path, query or
// fragment begins; the password is what follows its first ":".
#include "base/shown_address.h"

namespace quillo {

std::string shownAddress(std::string_view address) {
    const std::size_t slashes = address.find("//");
    if (slashes == std::string_view::npos) return std::string(address);
    const std::size_t start = slashes + 2;
    const std::size_t end = address.find_first_of("/?#", start);
    const std::string_view authority = address.substr(start, end - start);
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos) return std::string(address);
    const std::size_t colon = authority.find(':');
    if (colon == std::string_view::npos || colon > at) return std::string(address);
    std::string shown(address.substr(0, start + colon + 1));
    return shown.append(kHiddenPassword).append(address.substr(start + at));
}

}  // namespace quillo
