// The shell of the program: the handles and records alive for the whole run, the entry,
// the main window procedure and the About box.
#pragma once

#include "base/core_context.h"
#include "engine/calculator.h"
#include "platform/winapi.h"
#include "screen/painting.h"

namespace quillo {

// The core's message boxes, owned by the main window (no owner while it is being created).
class WindowMessageSink final : public MessageSink {
  public:
    void showMessage(const wchar_t* title, const wchar_t* text) override;
};

struct AppShell {
    HINSTANCE appInstance = nullptr;
    HWND mainWindow = nullptr;
    HWND menuBar = nullptr;
    SIPINFO sipInfo = {};
    Calculator calc;
    Screen screen;
    WindowMessageSink messages;
    CoreContext core;
};

// The one shell of the run.
AppShell& app();
// Starts a fresh run state with the data folder (clears the calculator and the screen).
void resetApp(const std::filesystem::path& dataFolder);

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand);
bool initInstance(HINSTANCE instance, int showCommand);
void registerMainClass(HINSTANCE instance, LPCWSTR className);
LRESULT mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Display = current value, the preferences written, the window destroyed.
void runExitSequence(HWND window);
// A menu command (low 16 bits of a WM_COMMAND's wParam). False for an id of no command.
bool runCommand(HWND window, int id);
// Sets the text of the first menu-bar button.
void setCategoryButtonText(HWND window, const wchar_t* text);

}  // namespace quillo
