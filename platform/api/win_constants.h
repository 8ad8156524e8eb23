// Numeric constants of the handheld's services: messages, styles, flags, stock objects and
// resource types, with the platform's documented values, and the small packing macros.
#pragma once

#include "platform/api/win_types.h"

// Gives the program one set of numbers and packing helpers to share with the message, window,
// drawing, menu and resource calls. A message's two integer parameters often carry a pair of
// 16-bit values: the MAKE helpers join them on the sending side and LOWORD and HIWORD split them
// again in the handler. Colours are packed into one integer and unpacked in the same manner. Small
// resource numbers travel in pointer parameters, and a test tells them from real text. The header
// keeps no state, so the order of calls does not matter.
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Messages
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUERYENDSESSION = 0x0011;
// GetMessageW returns 0 when it takes this message, which ends the usual message loop; it is not
// dispatched to a window procedure.
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_ENDSESSION = 0x0016;
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_GETOBJECT = 0x003D;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;  // the first of the messages private to a program
inline constexpr UINT TB_SETBUTTONINFO = WM_USER + 64;  // 0x0440
// WM_USER + 63 is 0x043F, just below the set message.
inline constexpr UINT TB_GETBUTTONINFO = WM_USER + 63;

// Dialog and message box results and types
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_ICONERROR = 0x0010;
// The icon values form a field, not separate bits: 0x30 contains the 0x10 of MB_ICONERROR, so
// compare the whole field (type & 0xF0) instead of testing one bit.
inline constexpr UINT MB_ICONWARNING = 0x0030;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;

// System parameters and colours
inline constexpr UINT SPI_GETHIGHCONTRAST = 0x0042;
inline constexpr UINT SPI_SETHIGHCONTRAST = 0x0043;
inline constexpr DWORD HCF_HIGHCONTRASTON = 0x00000001;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;

// Window styles and class styles
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);
// As the bit pattern is the smallest int, -2147483648, it cannot be confused with a usable
// position or size.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
// WS_CAPTION holds two bits, this one included, so a bordered window has a caption only if (style
// & WS_CAPTION) == WS_CAPTION.
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;

// Dialog template styles and static control styles
inline constexpr DWORD DS_SETFONT = 0x00000040;
inline constexpr DWORD DS_MODALFRAME = 0x00000080;
inline constexpr DWORD DS_CENTER = 0x00000800;
inline constexpr DWORD SS_LEFT = 0x00000000;
inline constexpr DWORD SS_CENTER = 0x00000001;
inline constexpr DWORD SS_RIGHT = 0x00000002;
inline constexpr DWORD SS_ICON = 0x00000003;
// The four values before this one are numbers in a low field, where SS_ICON (3) equals SS_CENTER |
// SS_RIGHT; this one is a bit of its own that may be added to them.
inline constexpr DWORD SS_CENTERIMAGE = 0x00000200;

// ShowWindow commands
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

// Stock objects
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;

// Drawing
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_NULL = 5;
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
// DrawTextW honours this and DT_BOTTOM only together with DT_SINGLELINE.
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_EXPANDTABS = 0x0040;
inline constexpr UINT DT_NOCLIP = 0x0100;
// Without it DrawTextW takes "&" as the mark of an underlined letter and does not draw it, so text
// with a literal "&" needs this flag.
inline constexpr UINT DT_NOPREFIX = 0x0800;

// Menus
inline constexpr UINT MF_STRING = 0x0000;
// A zero flag cannot be tested with "&": lookup by command id is simply the absence of
// MF_BYPOSITION, as enabled is the absence of MF_GRAYED.
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
// With this flag the BOOL result of TrackPopupMenuEx is the chosen command id, 0 when nothing was
// chosen, so it must not be compared with TRUE.
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// Virtual-key codes; the letters and digits are their upper-case ASCII codes ('A', '0')
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;  // Alt
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;  // Page Up
inline constexpr UINT VK_NEXT = 0x22;   // Page Down
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_DELETE = 0x2E;
// Key codes from here on overlap the lower-case ASCII letters: 'p' is 0x70, the same as VK_F1.
// Compare key messages with upper-case letters only.
inline constexpr UINT VK_NUMPAD0 = 0x60;  // to VK_NUMPAD9 0x69
inline constexpr UINT VK_MULTIPLY = 0x6A;
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_DECIMAL = 0x6E;
inline constexpr UINT VK_DIVIDE = 0x6F;
inline constexpr UINT VK_F1 = 0x70;  // to VK_F12 0x7B
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F3 = 0x72;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F9 = 0x78;
inline constexpr UINT VK_F10 = 0x79;

// Mouse wheel: one notch turns by WHEEL_DELTA, positive away from the user
inline constexpr int WHEEL_DELTA = 120;

// Clipboard formats and local memory
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT LMEM_FIXED = 0x0000;
inline constexpr UINT LMEM_ZEROINIT = 0x0040;
inline constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// Toolbar button information mask
inline constexpr DWORD TBIF_TEXT = 0x00000002;
inline constexpr DWORD TBIF_COMMAND = 0x00000020;

// Waiting for a process and its exit code
inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102;
// The same value as INFINITE, but this one is a result of a wait and the other a timeout passed to
// it.
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
// This is 259 in decimal; a process that really exits with 259 looks as if it were still running.
inline constexpr DWORD STILL_ACTIVE = 0x00000103;

// Packing helpers
constexpr WORD LOWORD(std::uintptr_t value) {
    // The half comes back unsigned: a packed -5 reads as 0xFFFB, 65531, so signed coordinates must
    // be cast to short by the caller.
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t value) {
    // The mask after the shift drops whatever a 64-bit value holds above bit 31.
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
// The wheel's turn in a WM_MOUSEWHEEL wParam, signed.
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM wParam) {
    // The cast restores the sign that HIWORD loses: 0xFF880000 gives 0xFF88, which is -120, one
    // notch towards the user.
    return static_cast<short>(HIWORD(wParam));
}
constexpr LPARAM MAKELPARAM(int low, int high) {
    // Converting to unsigned before masking keeps a negative half from spilling into the other:
    // low -5 and high 10 give 0x000AFFFB.
    return static_cast<LPARAM>((static_cast<DWORD>(low) & 0xFFFF) |
                               ((static_cast<DWORD>(high) & 0xFFFF) << 16));
}
constexpr WPARAM MAKEWPARAM(int low, int high) {
    // The step through DWORD keeps a set top bit from being extended into the upper half of a
    // wider WPARAM.
    return static_cast<WPARAM>(static_cast<DWORD>(MAKELPARAM(low, high)));
}
constexpr COLORREF RGB(int red, int green, int blue) {
    // Red is the lowest byte, the reverse of the web's order: RGB(255, 128, 0) is 0x000080FF.
    // Values out of range wrap instead of saturating, so 256 becomes 0.
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF colour) {
    return static_cast<BYTE>(colour & 0xFF);
}
constexpr BYTE GetGValue(COLORREF colour) {
    return static_cast<BYTE>((colour >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF colour) {
    return static_cast<BYTE>((colour >> 16) & 0xFF);
}

// A resource id or a predefined resource type written where a text is expected.
inline LPWSTR MAKEINTRESOURCEW(WORD id) {
    // The result is a number in pointer form and must not be read as text; widening first leaves
    // the bits above 16 zero, which IS_INTRESOURCE relies on.
    return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(id));
}
inline bool IS_INTRESOURCE(LPCWSTR name) {
    // Null also passes, as id 0, so a true result does not mean that a usable id was given.
    return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0;
}
// These are macros because a reinterpret_cast is not allowed in a constant expression. Compare
// such types by pointer value, not as strings.
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
