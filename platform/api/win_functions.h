// Declarations of the handheld's service calls the program makes, grouped by area, with the
// platform's names and argument lists. Each area is implemented in a file of platform/ named
// for it, in the folder of the library that has it (user/, gdi/, shell/).
#pragma once

#include "platform/api/win_constants.h"

// Windows (user/window.cpp)
ATOM WINAPI RegisterClassW(const WNDCLASSW* windowClass);
HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID createParam);
BOOL WINAPI ShowWindow(HWND window, int command);
BOOL WINAPI UpdateWindow(HWND window);
BOOL WINAPI DestroyWindow(HWND window);
LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
BOOL WINAPI ClientToScreen(HWND window, LPPOINT point);
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL WINAPI IsWindow(HWND window);

// System parameters and colours (user/system_colours.cpp): SPI_GETHIGHCONTRAST only.
BOOL WINAPI SystemParametersInfoW(UINT action, UINT param, PVOID value, UINT winIni);
DWORD WINAPI GetSysColor(int index);

// Messages and input (user/message.cpp, user/input.cpp)
BOOL WINAPI GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessageW(const MSG* msg);
void WINAPI PostQuitMessage(int exitCode);
BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HWND WINAPI SetCapture(HWND window);
HWND WINAPI GetCapture();
BOOL WINAPI ReleaseCapture();
// Negative (high bit set) while the key is held, as of the key message being handled.
SHORT WINAPI GetKeyState(int virtualKey);

// Clipboard (user/clipboard.cpp): text as CF_UNICODETEXT in LMEM_FIXED local memory. After
// SetClipboardData the block belongs to the clipboard; GetClipboardData's block stays the
// clipboard's and is valid until the clipboard is closed.
BOOL WINAPI OpenClipboard(HWND owner);
BOOL WINAPI CloseClipboard();
BOOL WINAPI EmptyClipboard();
HANDLE WINAPI SetClipboardData(UINT format, HANDLE data);
HANDLE WINAPI GetClipboardData(UINT format);
BOOL WINAPI IsClipboardFormatAvailable(UINT format);

// Local memory (user/clipboard.cpp): fixed blocks only.
HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes);
HLOCAL WINAPI LocalFree(HLOCAL memory);

// Painting (user/paint.cpp) and drawing contexts (gdi/dc.cpp)
HDC WINAPI BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);
BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL WINAPI ValidateRect(HWND window, const RECT* rect);
HDC WINAPI GetDC(HWND window);
int WINAPI ReleaseDC(HWND window, HDC dc);
int WINAPI SetBkMode(HDC dc, int mode);
COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour);
COLORREF WINAPI SetBkColor(HDC dc, COLORREF colour);
BOOL WINAPI LPtoDP(HDC dc, LPPOINT points, int count);

// Drawing objects (gdi/gdi_objects.cpp) and shapes (gdi/shapes.cpp)
HGDIOBJ WINAPI GetStockObject(int object);
HBRUSH WINAPI CreateSolidBrush(COLORREF colour);
HPEN WINAPI CreatePen(int style, int width, COLORREF colour);
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
BOOL WINAPI DeleteObject(HGDIOBJ object);
int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);

// Fonts and text (gdi/font.cpp, gdi/text.cpp)
HFONT WINAPI CreateFontIndirectW(const LOGFONTW* logFont);
int WINAPI DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);

// Resources (user/resource.cpp)
int WINAPI LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);
HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name);
HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
LPVOID WINAPI LockResource(HGLOBAL data);
DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);

// Pop-up menus (user/menu.cpp)
HMENU WINAPI CreatePopupMenu();
BOOL WINAPI AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
// Inserts an item before the item `position`: by command id (MF_BYCOMMAND) or by position
// (MF_BYPOSITION, where -1 appends); FALSE for no such menu or item.
BOOL WINAPI InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text);
BOOL WINAPI DestroyMenu(HMENU menu);
// Sets or clears the check mark of the item with command id `id` (MF_BYCOMMAND); the item's
// previous MF_CHECKED state, or -1 when the menu has no such item.
DWORD WINAPI CheckMenuItem(HMENU menu, UINT id, UINT check);
// The number of items (separators included); -1 for no such menu.
int WINAPI GetMenuItemCount(HMENU menu);
// The flags of an item (MF_CHECKED, MF_HILITE, MF_SEPARATOR, ...), by command id or, with
// MF_BYPOSITION, by position; -1 for no such item.
UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags);
BOOL WINAPI TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);

// Menu bar (shell/menubar.cpp)
BOOL WINAPI DrawMenuBar(HWND window);

// Boxes (user/msgbox.cpp, user/dialog.cpp)
int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate,
                                       HWND owner, DLGPROC dialogProc, LPARAM initParam);
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result);

// Shell (shell/shell.cpp). CreateProcessW starts one program, the help viewer "peghelp.exe", with
// "file:NAME#ANCHOR"; as on the desktop it needs a STARTUPINFOW whose cb is its size and a
// PROCESS_INFORMATION, which it fills on success with two handles for CloseHandle.
HWND WINAPI FindWindowW(LPCWSTR className, LPCWSTR title);
BOOL WINAPI SetForegroundWindow(HWND window);
BOOL WINAPI CreateProcessW(LPCWSTR application, LPWSTR commandLine,
                           LPSECURITY_ATTRIBUTES processAttributes,
                           LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                           DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory,
                           LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION processInfo);
// False for a handle that is not open (never given, or closed already). Closing the process
// handle of a viewer whose verdict has not come waits for it (about a second at most).
BOOL WINAPI CloseHandle(HANDLE object);
// The viewer's process handle is signalled once its launch has a verdict: the exit code is then
// 0 when the page is shown and 1 when no viewer could show it; STILL_ACTIVE before. Any thread
// may wait; WAIT_FAILED (and FALSE) for a handle that is not a process handle.
DWORD WINAPI WaitForSingleObject(HANDLE object, DWORD milliseconds);
BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
