// Writing a checked rates list as the data folder's rates file, replacing the old file only
// when the new text reads back as written and is complete on disk.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "fetch/rates_list.h"

namespace quillo {

// Earlier versions checked a download in a private folder of this prefix followed by digits,
// which a fetch killed part way left behind; the next start still removes such folders.
inline constexpr char kTrialFolderPrefix[] = ".Currencies.download.";
// True for the name of such a folder.
bool isTrialFolderLeftover(std::string_view name);

// The text of the rates file: the comment line "; " + `note`, the date line, then one line
// "CODE RATE" per currency in the list's order, each rate in the fewest digits that read back
// to the same double: below 1 in the fixed form (a negative exponent's "-" is a separator to
// the loader), from 1 on in the fixed or the scientific form ("2.5e+300"), whichever is shorter.
std::string ratesFileText(const RatesList& list, const std::string& note);

// Reads the text back in memory with the program's own loader (same date, same codes, same
// rates, no message); only then replaces `folder`/Currencies.txt whole, as every file of the
// data folder is written (one temporary file, synced, renamed over the old one, the folder
// synced). Returns an empty text on success, else one line saying what failed; the old file is
// then untouched.
std::string writeRatesFile(const std::filesystem::path& folder, const RatesList& list,
                           const std::string& note);

}  // namespace quillo
