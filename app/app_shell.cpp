// The run's shell record and the core's message boxes.
#include "app/app_shell.h"

#include "app/help_viewer.h"
#include "app/rates_download.h"

namespace quillo {

AppShell& app() {
    static AppShell* shell = new AppShell();  // lives for the whole process
    return *shell;
}

void resetApp(const std::filesystem::path& dataFolder) {
    AppShell& a = app();
    stopRatesDownload();  // a download of an earlier run reports to nobody
    stopHelpViewers();
    // Must come before the screen record is replaced below, while that record still holds the font
    // to release.
    releaseScreenFont(a.screen);
    a.appInstance = nullptr;
    a.mainWindow = nullptr;
    a.menuBar = nullptr;
    a.sipInfo = SIPINFO{};
    a.calc = Calculator{};
    a.undo = UndoSteps{};
    // Fills the units of the calculator assigned just above; run any earlier, its work would be
    // overwritten.
    initUnitCatalog(a.calc.units);
    a.screen = Screen{};
    a.heard = HeardResults{};
    // Set after the fresh Screen is assigned, which would otherwise wipe the pointer; it stays
    // valid because the shell is never moved or freed.
    a.screen.calc = &a.calc;
    a.core.dataFolder = dataFolder;
    a.core.messages = &a.messages;
    a.core.ratesAddress = shownRatesAddress();
}

void showBox(HWND owner, MessageKind kind, const wchar_t* title, const wchar_t* text) {
    // Any kind other than error or warning gets the information icon.
    const UINT icon = kind == MessageKind::error     ? MB_ICONERROR
                      : kind == MessageKind::warning ? MB_ICONWARNING
                                                     : MB_ICONINFORMATION;
    MessageBoxW(owner, text, title, MB_OK | icon);
}

void WindowMessageSink::showMessage(MessageKind kind, const wchar_t* title, const wchar_t* text) {
    showBox(app().mainWindow, kind, title, text);
}

}  // namespace quillo
