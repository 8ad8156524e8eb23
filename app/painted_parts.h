// The main window's painted parts as assistive tools see them: the two converter rows, the
// expression line (and the rates date in Currency) and the 30 keypad keys.
#pragma once

#include <string>

#include "platform/winapi.h"
#include "screen/painting.h"

namespace quillo {

// What a screen reader was last told of the results, so that each change is told once.
struct HeardResults {
    bool started = false;  // the first description only notes what is shown
    std::wstring rowNames[2];
    std::wstring line;
    unsigned count = 0;  // grows with each new announcement
    std::wstring text;   // the last announcement
};

// The spoken name of a keypad key ("seven", "memory recall"); null for a code of no key.
const wchar_t* spokenKeyName(char code);

// The rows' words and the line as now described: when they differ from what `heard` holds, a
// new announcement: "error" while the calculation fails, else the words of the first row that
// changed ("Metre, 1.52"), else the line when only it changed.
void noteHeardResults(HeardResults& heard, const std::wstring (&rowNames)[2],
                      const std::wstring& line, bool error);

// Fills `parts` from the screen's last layout and what it shows now, with the announcement
// due (noteHeardResults). False when the window has not been laid out yet (before its first
// paint).
bool describePaintedParts(Screen& screen, HeardResults& heard, HWND window, PaintedParts& parts);

}  // namespace quillo
