// The file picker that answers later (platform/api/file_picker.h) on the desktop: none. The
// desktop's picker blocks, and the program's rates come from a file in its data folder or a
// download there, as on the handheld, so the menus stay the handheld's.
#include "platform/winapi.h"

BOOL WINAPI CanPickFileLater() {
    return FALSE;
}

BOOL WINAPI PickFileLaterW(HWND, UINT, LPCWSTR, DWORD) {
    return FALSE;
}
