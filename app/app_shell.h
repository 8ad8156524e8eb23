// The shell of the program: the handles and records alive for the whole run, the entry,
// the main window procedure and the About box.
#pragma once

#include "app/painted_parts.h"
#include "base/core_context.h"
#include "engine/calculator.h"
#include "engine/undo_steps.h"
#include "platform/winapi.h"
#include "screen/painting.h"

namespace quillo {

// The core's message boxes, owned by the main window (no owner while it is being created).
class WindowMessageSink final : public MessageSink {
  public:
    void showMessage(MessageKind kind, const wchar_t* title, const wchar_t* text) override;
};

// A message box with an OK button and the icon of its kind, whose sound the system plays.
void showBox(HWND owner, MessageKind kind, const wchar_t* title, const wchar_t* text);

struct AppShell {
    HINSTANCE appInstance = nullptr;
    HWND mainWindow = nullptr;
    HWND menuBar = nullptr;
    SIPINFO sipInfo = {};
    Calculator calc;
    UndoSteps undo;
    Screen screen;
    HeardResults heard;  // what assistive tools were last told of the results
    WindowMessageSink messages;
    CoreContext core;
    // Set when the exit sequence could not write the settings or the history: the run then
    // ends with a status that says so.
    bool settingsNotSaved = false;
    bool historyNotSaved = false;
};

// The one shell of the run.
AppShell& app();
// Starts a fresh run state with the data folder (clears the calculator and the screen).
void resetApp(const std::filesystem::path& dataFolder);

// The start of a run, from the entry (the global WinMain, app/win_main.cpp): a first copy
// makes its window and returns true; a second one brings the first to the front and returns
// false.
bool initInstance(HINSTANCE instance, int showCommand);
void registerMainClass(HINSTANCE instance, LPCWSTR className);
LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Display = current value, the preferences written, the window destroyed.
void runExitSequence(HWND window);
// A menu command (low 16 bits of a WM_COMMAND's wParam). False for an id of no command.
bool runCommand(HWND window, int id);
// After a load of the rates: in Currency the value converted anew, both unit labels, the
// values, the expression line and the rates date redrawn; nothing in another category.
void showReloadedRates(HWND window);
// Sets the text of the first menu-bar button.
void setCategoryButtonText(HWND window, const wchar_t* text);
// Checks the category's item in the first button's menu, and only that one.
void checkCategoryItem(HWND window, int category);

}  // namespace quillo
