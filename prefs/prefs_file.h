// The preferences file "Quillo.txt" in the data folder: the default settings, writing the
// settings at Exit and reading them back at start.
#pragma once

#include "base/calc_state.h"
#include "base/core_context.h"

namespace quillo {

inline constexpr char kPrefsFileName[] = "Quillo.txt";
// Written first and renamed over the preferences file once complete.
inline constexpr char kPrefsTempFileName[] = "Quillo.txt.tmp";

// Writes the 89 lines of the file. The previous file is replaced only when every line was
// written and the new file closed without error; otherwise it is left as it was and the
// result is false.
bool writePrefs(const CalcState& state, const CoreContext& ctx);

// Reads the file, storing each setting as its line is met. False when the file is missing
// or rejected (a wrong header or category section line); settings met before a rejection
// stay. Values out of range are ignored, the field keeping its value.
bool readPrefs(CalcState& state, const CoreContext& ctx);

// The settings at start: those of the file when it is read; otherwise the defaults over the
// state as it was, so that nothing of a refused file (a value met before its rejection) is
// used. False when the defaults were applied.
bool loadPrefs(CalcState& state, const CoreContext& ctx);

// Version 1, category Area, and in every category the first and the second unit. Memory,
// percent and display are left alone; the rates are loaded separately at start.
void applyDefaults(CalcState& state);

}  // namespace quillo
