// The history file "History.txt" in the data folder: the history of results, written whole at
// exit and read back at start. One result a line, the oldest first:
//     12+3x4 = 24
//     10/3 = 3.3333333333333335
// the expression as the line showed it, " = ", and the value in the shortest form that reads
// back as the same number. Lines starting with ";" and empty lines are skipped.
#pragma once

#include <cstdint>
#include <string>

#include "base/core_context.h"
#include "base/result_history.h"

namespace quillo {

inline constexpr char kHistoryFileName[] = "History.txt";
// 50 results of at most 127 characters each fit in a small part of this.
inline constexpr std::uintmax_t kHistoryFileLimit = 256 * 1024;

// Writes the file whole, unless it holds this history already. False, with the reason in
// `reason` when given, when the file could not be written; the previous file then stays.
bool writeHistory(const ResultHistory& history, const CoreContext& ctx,
                  std::string* reason = nullptr);

// Reads the file into an empty history; the newest 50 results are kept. A missing file is an
// empty history. A file with a line that is no result is not used at all: the history starts
// empty and a box says which line (once: the next exit writes the file anew). False then.
// A file that is there but cannot be read (see readPrefs) is said the same way.
bool readHistory(ResultHistory& history, const CoreContext& ctx);

}  // namespace quillo
