// The handheld's shell: the menu bar, the input panel, full-screen dialogs and the program's
// wide entry, which desktop Windows lacks. Records, constants and calls with the handheld's
// names, shapes and values, declared once for both hosts: on Linux the stand-in implements them
// (platform/shell/), on desktop Windows win32/handheld_shell.cpp does on the desktop's own
// services. Included through platform/winapi.h, after the types and constants it builds on.
#pragma once

// ---- Window styles --------------------------------------------------------------------------

// An OK button in the caption of a dialog (a full-screen dialog of the handheld).
inline constexpr DWORD WS_EX_CAPTIONOKBTN = 0x80000000;

// ---- Menu bar -------------------------------------------------------------------------------

// SHCreateMenuBar's request; cbSize must be sizeof(SHMENUBARINFO). The bar's window comes back
// in hwndMB.
struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;
    COLORREF clrBk;
};

// To a menu bar: the sub-menu of the button whose command id is lParam.
inline constexpr UINT SHCMBM_GETSUBMENU = WM_USER + 401;

// The activation state SHHandleWMSettingChange keeps for a window; cbSize must be its size.
struct SHACTIVATEINFO {
    DWORD cbSize;
    HWND hwndLastFocus;
    UINT fSipUp : 1;
    UINT fSipOnDeactivation : 1;
    UINT fActive : 1;
    UINT fReserved : 29;
};

// ---- Dialogs --------------------------------------------------------------------------------

inline constexpr DWORD SHIDIM_FLAGS = 0x0001;
inline constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
inline constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
inline constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
inline constexpr DWORD SHIDIF_SIPDOWN = 0x0008;

// SHInitDialog's request, made in WM_INITDIALOG: which of the fields count (SHIDIM_FLAGS) and
// the SHIDIF_ flags.
struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};

// ---- Input panel ----------------------------------------------------------------------------

inline constexpr UINT SPI_SETSIPINFO = 224;
inline constexpr UINT SPI_GETSIPINFO = 225;
inline constexpr DWORD SIPF_OFF = 0x00000000;
inline constexpr DWORD SIPF_ON = 0x00000001;

// The input panel and the desktop it leaves visible; cbSize must be sizeof(SIPINFO).
struct SIPINFO {
    DWORD cbSize;
    DWORD fdwFlags;
    RECT rcVisibleDesktop;
    RECT rcSipRect;
    DWORD dwImDataSize;
    void* pvImData;
};

// ---- Calls ----------------------------------------------------------------------------------

// C calls, as the handheld's shell library exports them.
extern "C" {

BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* info);
HWND WINAPI SHFindMenuBar(HWND window);
BOOL WINAPI SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam,
                                    SHACTIVATEINFO* info);
BOOL WINAPI SHInitDialog(SHINITDLGINFO* info);
BOOL WINAPI SHSipInfo(UINT action, UINT param, PVOID info, UINT winIni);
BOOL WINAPI SipGetInfo(SIPINFO* info);
BOOL WINAPI SipSetInfo(SIPINFO* info);
}

// ---- The entry ------------------------------------------------------------------------------

// The handheld starts a program at WinMain with a wide command line, defined by the program and
// called by its host with the instance, no previous instance, the command line and the
// ShowWindow command for the main window; its result is the process's exit code. The desktop's
// WinMain takes a narrow one, and the desktop's wide entry (wWinMain, linked with -municode)
// belongs to the Windows host, which reads the command line and prepares the data folder first
// (as the Linux driver does before it calls WinMain). There the program's WinMain is therefore
// a function of its own name that the host calls.
#if defined(_WIN32)
#define WinMain handheldWinMain
int WINAPI handheldWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine,
                           int showCommand);
#else
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine,
                   int showCommand);
#endif
