// The texts of the About box that name this project; change them here.
#pragma once

namespace quillo {

inline constexpr wchar_t aboutDescription[] = L"Calculator and unit converter";
inline constexpr wchar_t aboutWebAddress[] = L"www.quillo.example";
inline constexpr wchar_t aboutSupportAddress[] = L"support@quillo.example";

}  // namespace quillo
