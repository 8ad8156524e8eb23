// The texts of the About box that say what the program is; change them here.
#pragma once

namespace quillo {

inline constexpr wchar_t aboutDescription[] = L"Calculator, unit converter\nand currency converter";
inline constexpr wchar_t aboutLicence[] = L"Free software under\nthe MIT licence";

}  // namespace quillo
