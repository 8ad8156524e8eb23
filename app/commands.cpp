// The menu commands: category changes, swap units, view memory, history, copy, paste, undo,
// redo, update rates, download rates (started here, run by app/rates_download), import rates
// (app/rates_import), About, Help, Exit, and the items of the unit picker and the history list.
#include <cwchar>
#include <string>

#include "app/app_shell.h"
#include "app/clipboard_keys.h"
#include "app/edit_steps.h"
#include "app/help_viewer.h"
#include "app/rates_download.h"
#include "app/rates_import.h"
#include "base/fixed_text.h"
#include "base/value_text.h"
#include "convert/rates_file.h"
#include "engine/calculator_commands.h"
#include "engine/refresh.h"
#include "resources/resource_ids.h"
#include "screen/history_list.h"
#include "screen/painting.h"
#include "screen/unit_picker.h"

namespace quillo {

namespace {

constexpr int kBoxTextCapacity = 1024;

int categoryOfCommand(int id) {
    for (int c = 0; c < kCategoryCount; ++c)
        if (categoryCommands[c] == id) return c;
    return -1;
}

// The new category is shown at once: its unit labels and the current value converted into it.
void changeCategory(HWND window, int category) {
    AppShell& a = app();
    if (category == a.calc.state.category) return;
    setCategoryButtonText(window, categoryNames[category]);
    checkCategoryItem(window, category);
    DrawMenuBar(a.menuBar);
    selectCategory(a.calc, category);
    redrawUnitLabels(a.screen, window, 0, 1);
    redrawResults(a.screen, window);
}

void swapUnits(HWND window) {
    AppShell& a = app();
    quillo::swapUnits(a.calc);
    redrawUnitLabels(a.screen, window, 0, 1);
    redrawResults(a.screen, window);
}

// A register as the box shows it: with four decimals where they show every digit that
// matters (2.5000), else as a row would show it (0.00001, 0.333, 1.881676372e+24).
void registerText(HWND window, double value, wchar_t (&text)[kValueTextCapacity]) {
    rowTextOf(app().screen, window, value, text);
    char fourDecimals[kDecimalTextCapacity];
    if (std::wcschr(text, L'e') == nullptr && writeFourDecimalText(fourDecimals, value) &&
        textLength(fourDecimals) < kValueTextCapacity) {
        assignText(text, fourDecimals);
    }
}

void viewMemory(HWND window) {
    const CalcState& s = app().calc.state;
    wchar_t memory[kValueTextCapacity];
    wchar_t percent[kValueTextCapacity];
    registerText(window, s.memory[s.category], memory);
    registerText(window, s.percent[s.category], percent);
    wchar_t text[kBoxTextCapacity];
    std::swprintf(text, kBoxTextCapacity, L"Memory:\t%ls\nPercent:\t%ls", memory, percent);
    showBox(window, MessageKind::information, L"Memory, Percent registers", text);
}

void updateRatesCommand(HWND window) {
    AppShell& a = app();
    // The report box is shown by the core, and only after a load that completed.
    updateRates(a.calc.state, a.calc.units, a.core);
    showReloadedRates(window);
}

void showAbout(HWND window) {
    AppShell& a = app();
    HRSRC resource = FindResourceW(a.appInstance, MAKEINTRESOURCEW(IDD_ABOUTBOX), RT_DIALOG);
    if (resource == nullptr) return;
    HGLOBAL loaded = LoadResource(a.appInstance, resource);
    const void* dialogTemplate = loaded == nullptr ? nullptr : LockResource(loaded);
    if (dialogTemplate == nullptr) return;
    DialogBoxIndirectParamW(a.appInstance, static_cast<LPCDLGTEMPLATEW>(dialogTemplate), window,
                            aboutDialogProc, 0);
}

}  // namespace

void showReloadedRates(HWND window) {
    AppShell& a = app();
    if (a.calc.state.category != kCurrencyCategory) return;
    refresh(a.calc, true);
    // The chosen currencies may stand at other places now: both labels are drawn anew.
    redrawUnitLabels(a.screen, window, 0, 1);
    // The rates date is drawn once, with the expression line, as in every other redraw.
    redrawResults(a.screen, window);
}

bool runCommand(HWND window, int id) {
    AppShell& a = app();
    if (const int category = categoryOfCommand(id); category >= 0) {
        changeCategory(window, category);
        return true;
    }
    switch (id) {
        case IDM_SWAP_UNITS:
            swapUnits(window);
            return true;
        case IDM_VIEW_MEMORY:
            viewMemory(window);
            return true;
        case IDM_HISTORY:
            showHistoryList(a.screen, window);
            return true;
        case IDM_COPY:
        case IDM_PASTE:
            // As Ctrl+C and Ctrl+V; a paste is one step to undo.
            runInputStep([&] { runClipboardShortcut(window, id == IDM_COPY ? 'C' : 'V', false); });
            return true;
        case IDM_UNDO:
        case IDM_REDO:
            runEditShortcut(window, id == IDM_UNDO ? 'Z' : 'Y', false);
            return true;
        case IDM_UPDATE_RATES:
            updateRatesCommand(window);
            return true;
        case IDM_DOWNLOAD_RATES:
            startRatesDownload(window);
            return true;
        case IDM_IMPORT_RATES:
            startRatesImport(window);
            return true;
        case IDM_ABOUT:
            showAbout(window);
            return true;
        case IDM_HELP:
            startHelp(window);
            return true;
        case IDM_EXIT:
            runExitSequence(a.mainWindow);
            return true;
        default:
            break;
    }
    if (const int entry = id - kHistoryFirstCommand; entry >= 0 && entry < a.calc.history.count) {
        runInputStep([&] { onHistoryPicked(a.screen, window, entry); });
        return true;
    }
    const int unit = id - kPickerFirstCommand;
    if (unit >= 0 && unit < a.calc.units.unitCount[a.calc.state.category]) {
        onUnitPicked(a.screen, window, unit);
        return true;
    }
    return false;
}

INT_PTR CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        SHINITDLGINFO info{};
        info.dwMask = SHIDIM_FLAGS;
        info.hDlg = dialog;
        info.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
        SHInitDialog(&info);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        if (id == IDOK || id == IDCANCEL) {
            EndDialog(dialog, id);
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace quillo
