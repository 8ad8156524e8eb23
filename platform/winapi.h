// The one platform header of the program (app/ and screen/): the types, constants, messages and
// calls of the handheld's Windows API, named and shaped as the real headers have them. On
// Windows it is the system's <windows.h> with the toolbar records of <commctrl.h>; on other hosts
// it is our stand-in. On both, the handheld's shell, which desktop Windows lacks, is declared
// once in api/handheld_shell.h.
#pragma once

#if defined(_WIN32)

// Every handheld program is a Unicode one: the generic names (RT_DIALOG, ...) are the wide ones.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
// The standard library's std::min and std::max, not the header's macros of the same names.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: commctrl.h builds on it.
#include <commctrl.h>

#else

#include "platform/api/win_constants.h"
#include "platform/api/win_functions.h"
#include "platform/api/win_types.h"

#endif

// Both hosts: the handheld's shell, declared once (after the types and constants it uses).
#include "platform/api/handheld_shell.h"

// Both hosts: how a window that paints its own parts describes them (after the types it uses).
#include "platform/api/painted_parts.h"

// Both hosts: the file picker that answers later, where a host has one.
#include "platform/api/file_picker.h"
