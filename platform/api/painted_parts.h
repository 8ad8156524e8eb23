// The project's own extension, not part of the Windows API: a window that paints its own parts
// (no child controls) describes them when asked, so that assistive tools can see and press them.
// The platform sends WM_GETOBJECT with the object id kPaintedPartsObjectId and a PaintedParts
// record in wParam; the window fills the record and returns TRUE. The roles are the documented
// accessibility roles (ROLE_SYSTEM_*). The same record serves every host: on Windows it is
// answered beside the system's own accessibility.
#pragma once

#ifndef ROLE_SYSTEM_STATICTEXT
#define ROLE_SYSTEM_STATICTEXT 0x29
#endif
#ifndef ROLE_SYSTEM_TEXT
#define ROLE_SYSTEM_TEXT 0x2A
#endif
#ifndef ROLE_SYSTEM_PUSHBUTTON
#define ROLE_SYSTEM_PUSHBUTTON 0x2B
#endif

// A custom object id (custom ids are positive): the painted parts of a window's client area.
inline constexpr long kPaintedPartsObjectId = 0x5041;

inline constexpr int kPaintedPartTextCapacity = 64;
inline constexpr int kPaintedPartCapacity = 48;
inline constexpr int kPaintedPartKeysCapacity = 24;

struct PaintedPart {
    RECT rcPart;  // in client pixels
    DWORD role;   // ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_TEXT, ROLE_SYSTEM_STATICTEXT
    WCHAR name[kPaintedPartTextCapacity];
    WCHAR value[kPaintedPartTextCapacity];  // the text shown: a text part's, a value's
    BOOL pressable;                         // a tap at its centre does what it is for
    BOOL focused;                           // it has the window's keyboard focus
    WCHAR keys[kPaintedPartKeysCapacity];   // the key that does what pressing it does ("7")
};

struct PaintedParts {
    UINT cbSize;
    UINT count;
    PaintedPart parts[kPaintedPartCapacity];
    // What a screen reader is to say once, politely: a new text each time `heardCount` grows.
    UINT heardCount;
    WCHAR heard[kPaintedPartTextCapacity];
    // The name of the pop-up menu the window has open (or is opening); empty for none.
    WCHAR menuName[kPaintedPartTextCapacity];
};
