// The handheld's shell on desktop Windows: the menu bar, the input panel, full-screen dialogs
// and the entry's wide command line, which <windows.h> does not declare. Records, constants and
// declarations with the handheld's names, shapes and values; the calls are implemented by the
// Windows build on top of the desktop's own services. Included through platform/winapi.h,
// after <windows.h> and <commctrl.h>.
#pragma once

// ---- Window styles --------------------------------------------------------------------------

// An OK button in the caption of a dialog (a full-screen dialog of the handheld).
#define WS_EX_CAPTIONOKBTN 0x80000000L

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
#define SHCMBM_GETSUBMENU (WM_USER + 401)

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

#define SHIDIM_FLAGS 0x0001
#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008

// SHInitDialog's request, made in WM_INITDIALOG: which of the fields count (SHIDIM_FLAGS) and
// the SHIDIF_ flags.
struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};

// ---- Input panel ----------------------------------------------------------------------------

#define SPI_SETSIPINFO 224
#define SPI_GETSIPINFO 225
#define SIPF_OFF 0x00000000
#define SIPF_ON 0x00000001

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

// The handheld starts a program at WinMain with a wide command line. The desktop's WinMain takes
// a narrow one, and the desktop's wide entry (wWinMain, linked with -municode) belongs to the
// Windows host, which reads the command line and prepares the data folder first (as the Linux
// driver does before it calls WinMain). The program's WinMain, as the handheld declares it, is
// therefore a function of its own name that the host calls.
#define WinMain handheldWinMain
int WINAPI handheldWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine,
                           int showCommand);
