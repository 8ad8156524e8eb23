// The Windows program without its window for a user: script mode and --fetch-rates, and the
// standard streams they write to.
#pragma once

#include <windows.h>

#include "linux/options.h"

namespace quillo {

// Connects standard input, output and error to the handles the program was given; those it
// was not given (a program of the GUI subsystem started from a console) to its parent's
// console, when it has one. All three carry bytes as they are (no CR before LF). False when
// standard error leads nowhere.
bool connectStandardStreams();

// A script run against the real window, kept out of sight: the exit code of the run.
int runWindowsScript(HINSTANCE instance, const Options& options);

// For a script run on the user's own desktop: its window (shown, so that it paints as it
// would for a user) is moved off the desktop as soon as it is made.
void keepScriptWindowOffScreen();

// `--fetch-rates`: as on Linux, one line on standard output, or what failed on standard error
// with exit code 1.
int runWindowsFetchRates(const Options& options);

}  // namespace quillo
