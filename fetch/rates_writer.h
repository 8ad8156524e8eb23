// Writing a checked rates list as the data folder's rates file, replacing the old file only
// when the new one is complete and reads back as written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "fetch/rates_list.h"

namespace quillo {

// The private folder of a write is this prefix followed by digits.
inline constexpr char kTrialFolderPrefix[] = ".Currencies.download.";
// True for a name `writeRatesFile` gives its private folder (what a fetch killed part way
// leaves behind).
bool isTrialFolderLeftover(std::string_view name);

// The text of the rates file: the comment line "; " + `note`, the date line, then one line
// "CODE RATE" per currency in the list's order, each rate in the fewest digits that read back
// to the same double: below 1 in the fixed form (a negative exponent's "-" is a separator to
// the loader), from 1 on in the fixed or the scientific form ("2.5e+300"), whichever is shorter.
std::string ratesFileText(const RatesList& list, const std::string& note);

// Writes the text as a trial file in a private folder made inside `folder` and reads it back
// with the program's own loader (same date, same codes, same rates); only then replaces
// `folder`/Currencies.txt whole, as every file of the data folder is written. Returns an empty text
// on success, else one line saying what failed; the old file is then untouched.
std::string writeRatesFile(const std::filesystem::path& folder, const RatesList& list,
                           const std::string& note);

}  // namespace quillo
