// The preferences file "Quillo.txt" in the data folder: the default settings, writing the
// settings at Exit and reading them back at start.
#pragma once

#include <cstdint>
#include <string>

#include "base/calc_state.h"
#include "base/core_context.h"

namespace quillo {

inline constexpr char kPrefsFileName[] = "Quillo.txt";
// The file is 89 short lines; one far larger is not this program's and is not read.
inline constexpr std::uintmax_t kPrefsFileLimit = 256 * 1024;

// Writes the 89 lines of the file through a temporary file of its own, so another copy saving
// at the same time or a power loss leaves the old file or a whole new one. The previous file
// is replaced only when every line was written, synced and closed without error; otherwise it
// is left as it was, the result is false and `reason` (when given) says why.
bool writePrefs(const CalcState& state, const CoreContext& ctx, std::string* reason = nullptr);

// Reads the file: the defaults first (applyDefaults), then each setting as its line is met,
// so a setting the file does not name keeps its default. False when the file is missing
// (nothing changed) or rejected (a wrong header or category section line); settings met
// before a rejection stay. Values out of range are ignored, the field keeping its value.
// A file that is there but cannot be read (no read permission, not a regular file, larger than
// kPrefsFileLimit) is said in a box " Settings not read"; false then, nothing changed.
bool readPrefs(CalcState& state, const CoreContext& ctx);

// The settings at start: those of the file when it is read; otherwise the defaults over the
// state as it was, so that nothing of a refused file (a value met before its rejection) is
// used. False when the defaults were applied.
bool loadPrefs(CalcState& state, const CoreContext& ctx);

// Version 1, category Area, and in every category the first and the second unit. Memory,
// percent and display are left alone; the rates are loaded separately at start.
void applyDefaults(CalcState& state);

}  // namespace quillo
