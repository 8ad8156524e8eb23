// Runs a script on the running program: one command each time the program's loops run dry,
// with the menus and boxes it opens. The same runner serves both hosts (script_host.h).
#pragma once

#include "linux/script.h"

namespace quillo {

// A line in error ends the run with this code, after "script:LINE: what" on standard error.
inline constexpr int kScriptErrorExitCode = 2;

// Installs the idle step and the box hook that run the script read from `fd` (which the
// caller keeps open for the run) on the running program. `wakeFd`, when not -1, ends a wait
// for more script once it is readable (a stop signal's pipe).
void startScript(int fd, int wakeFd = -1);

// The lines "category: ...", "unit1: ..." and so on that `show` prints, each ending in a
// line feed.
std::string showText();
// A text as `show` and the box lines print it: tab as \t, line feed as \n, in UTF-8.
std::string escapeText(std::wstring_view text);

}  // namespace quillo
