// Writes screenshots of the device's pieces (a window with text, the menu bar, an open menu
// with a second column and a check mark, a long scrolled menu, message boxes of each icon kind,
// one with columns, a dialog with an icon, the input panel) into a folder, for a person to look at.
// Usage: platform_look [FOLDER]   (default /tmp)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/device/device.h"
#include "platform/user/dialog_template.h"

namespace {

// Draws each piece by driving the device with scripted input and saving what it shows. main sets
// this folder before the first picture, and save puts each file name under it. Resources are
// registered before the window, menu bar and dialog that refer to them by number. Menus, message
// boxes and the dialog block in their own loops, so their picture is taken by an event source
// installed beforehand, which ends the input once it has saved.
std::filesystem::path folder = "/tmp";

void save(const char* name) {
    std::filesystem::path file = folder / name;
    // The outcome reaches only this printed line: after a failed save the run goes on, and main
    // still returns 0.
    std::printf("%s %s\n", platform::deviceSavePng(file) ? "wrote" : "FAILED", file.c_str());
}

// The caller owns the font and must delete it. A positive height means the height of the character
// cell; a negative one would mean that of the characters alone.
HFONT makeFont(int height, int width, int weight) {
    LOGFONTW logFont{};
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfWeight = weight;
    return CreateFontIndirectW(&logFont);
}

// The font stays selected in `dc` after the return, so a caller must select another before
// deleting it. `rect` is a copy, and the -1 makes DrawTextW count up to the terminating null.
void label(HDC dc, const wchar_t* text, RECT rect, UINT format, HFONT font) {
    SelectObject(dc, font);
    DrawTextW(dc, text, -1, &rect, format);
}

LRESULT lookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    // BeginPaint also marks the window as painted; without it and its EndPaint, WM_PAINT would
    // keep coming.
    HDC dc = BeginPaint(window, &paint);
    HFONT units = makeFont(12, 6, 200), values = makeFont(18, 8, 400), expr = makeFont(14, 8, 200);
    HFONT keys = makeFont(18, 8, 200), small = makeFont(10, 4, 200);
    // Otherwise each label would draw a box in the background colour behind its letters, visible
    // on the filled pad below.
    SetBkMode(dc, TRANSPARENT);
    label(dc, L"m\u00b2", {1, 1, 79, 27}, DT_VCENTER, units);
    label(dc, L"cm\u00b2", {1, 27, 79, 54}, DT_VCENTER, units);
    label(dc, L"12.50", {80, 1, 237, 27}, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, values);
    label(dc, L"125000", {80, 27, 237, 54}, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, values);
    HBRUSH line = CreateSolidBrush(RGB(42, 145, 211));
    // FillRect leaves out the right and bottom edges, so 54 to 55 is a line one pixel high.
    RECT separator{0, 54, 238, 55};
    FillRect(dc, &separator, line);
    label(dc, L"\u00ac2.5x5", {1, 56, 237, 81}, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, expr);
    label(dc, L"Rates updated\n2024-01-31", {1, 56, 79, 81}, 0, small);
    RECT pad{0, 81, 238, 266};
    FillRect(dc, &pad, line);
    DeleteObject(line);
    // Set only now, because the labels above stand on the white window background and these stand
    // on the blue pad.
    SetTextColor(dc, RGB(255, 255, 255));
    const wchar_t* names[] = {L"%",   L"Mr", L"M+", L"MC", L"C", L"<",
                              L"+p%", L"7",  L"8",  L"9",  L"+", L"x"};
    for (int i = 0; i < 12; ++i) {
        // Six keys to a row, each 39 wide and 37 high, from the pad's top at 81. For i = 8 the
        // column is 2 and the row 1, which gives left 78, top 118, right 117, bottom 155.
        RECT cell{(i % 6) * 39, 81 + (i / 6) * 37, (i % 6) * 39 + 39, 81 + (i / 6 + 1) * 37};
        label(dc, names[i], cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE, keys);
    }
    // A font still selected in a device context must not be deleted, so a stock font takes the
    // place of `keys` first.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    for (HFONT f : {units, values, expr, keys, small})
        DeleteObject(f);
    EndPaint(window, &paint);
    return 0;
}

// Saves a screenshot the first time the device runs out of input, then ends the input.
void screenshotWhenIdle(const char* name) {
    // `done` lives in the closure between calls, so a later idle moment does not overwrite the
    // picture. The source stays installed until the next setEventSource, and it keeps `name` as a
    // pointer, which suits string literals.
    platform::setEventSource([name, done = false]() mutable {
        if (!done) save(name);
        done = true;
        return false;
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) folder = argv[1];
    platform::DeviceOptions options;
    if (argc > 2) options.scale = std::atoi(argv[2]);  // the output scale of the pictures
    platform::deviceStart(options);
    platform::MenuBarResource bar;
    bar.buttons = {{40030, L"Category", 0}, {40027, L"Menu", 1}};
    bar.subMenus = {{{MF_STRING, 1, L"Temperature"},
                     {MF_STRING, 2, L"Length"},
                     {MF_SEPARATOR, 0, L""},
                     {MF_STRING, 3, L"Currency"}},
                    {{MF_STRING, 4, L"Swap units"}, {MF_STRING, 5, L"Exit"}}};
    platform::registerMenuBar(108, bar);
    std::vector<platform::IconImage> icon(1);
    icon[0].width = icon[0].height = 32;
    // The pixels go in row by row: a blue disc around (16, 16) on a transparent ground. (25, 26)
    // gives 81 + 100 = 181 and is filled; (26, 26) gives exactly 200 and is not.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            icon[0].pixels.push_back((x - 16) * (x - 16) + (y - 16) * (y - 16) < 200 ? 0xFF2A91D3
                                                                                     : 0x00000000);
    platform::registerIcon(101, icon);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = lookProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = L"Look";
    RegisterClassW(&windowClass);
    // 240 by 268 is two more each way than the 238 by 266 that lookProc paints, which leaves room
    // for the border.
    HWND window = CreateWindowExW(0, L"Look", L"Look", WS_VISIBLE | WS_BORDER, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 240, 268, nullptr, nullptr, nullptr, nullptr);
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = window;
    // The number under which `bar` was registered above.
    info.nToolBarId = 108;
    SHCreateMenuBar(&info);
    TBBUTTONINFOW button{};
    button.cbSize = sizeof button;
    button.dwMask = TBIF_TEXT;
    // The cast is needed because the same structure also serves for reading a text back; setting
    // one does not write through the pointer.
    button.pszText = const_cast<wchar_t*>(L"Area");
    SendMessageW(SHFindMenuBar(window), TB_SETBUTTONINFO, 40030, reinterpret_cast<LPARAM>(&button));
    platform::deviceRunUntilIdle();
    save("look_window.png");

    // The tap is queued before the loop runs, five pixels inside the second button; the picture is
    // taken once the tap has been used up.
    platform::injectTap(platform::deviceMenuBarButtons().at(1).rect.left + 5, 307);
    screenshotWhenIdle("look_menu_bar.png");
    platform::deviceRunUntilIdle();

    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | MF_CHECKED, 10000, L"m\u00b2\tsquare metre");
    AppendMenuW(menu, MF_STRING, 10001, L"cm\u00b2\tsquare centimetre");
    AppendMenuW(menu, MF_STRING, 10002, L"ha\thectare");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 10003, L"Fish & Chips");
    platform::injectPenDown(60, 60);
    screenshotWhenIdle("look_menu.png");
    TrackPopupMenuEx(menu, 0, 1, 27, window, nullptr);
    DestroyMenu(menu);

    HMENU tall = CreatePopupMenu();
    for (int i = 0; i < 190; ++i) {
        std::wstring text = L"C" + std::to_wstring(i) + L"\tCurrency number " + std::to_wstring(i);
        // MF_STRING is 0, so MF_CHECKED alone still makes a text item.
        AppendMenuW(tall, i == 3 ? MF_CHECKED : MF_STRING, 10000 + i, text.c_str());
    }
    // Works in two steps, because the menu exists only while TrackPopupMenuEx runs: the first call
    // finds the scroll arrow, queues six taps on its centre and returns true for more input; the
    // second saves the scrolled menu and returns false.
    platform::setEventSource([step = 0]() mutable {
        if (step++ == 0) {
            RECT down = platform::deviceOpenMenu()->scrollDown;
            for (int i = 0; i < 6; ++i)
                platform::injectTap((down.left + down.right) / 2, (down.top + down.bottom) / 2);
            return true;
        }
        save("look_tall_menu.png");
        return false;
    });
    TrackPopupMenuEx(tall, 0, 1, 1, window, nullptr);
    DestroyMenu(tall);

    screenshotWhenIdle("look_message.png");
    MessageBoxW(window, L"Memory:\t0.0000\nPercent:\t12.5000", L"Memory, Percent registers",
                MB_OK | MB_ICONINFORMATION);
    screenshotWhenIdle("look_message_long.png");
    MessageBoxW(window,
                L"Choose Menu, Download rates, which gets the rates from\n"
                L"https://rates.example.org/daily/eurofxref-daily.xml\nor put a rates file at\n"
                L"/home/someone/.local/share/quillo/Currencies.txt",
                L" Missing Currencies", MB_OK | MB_ICONWARNING);
    screenshotWhenIdle("look_message_error.png");
    // Unlike the two texts before, this one has no line breaks, so the box has to wrap it.
    MessageBoxW(window, L"The settings could not be saved to /home/someone/Quillo.txt: no space.",
                L" Settings not saved", MB_OK | MB_ICONERROR);

    platform::DialogDescription description;
    description.exStyle = WS_EX_CAPTIONOKBTN;
    description.caption = L"About Look";
    description.fontFace = L"Tahoma";
    description.x = 5;
    description.cx = 159;
    description.cy = 175;
    platform::DialogControl iconControl;
    iconControl.style = WS_CHILD | WS_VISIBLE | SS_ICON | SS_CENTERIMAGE;
    // Positions and sizes in a dialog template are dialog units, which scale with the dialog's
    // font, not pixels.
    iconControl.x = 70, iconControl.y = 25, iconControl.cx = 21, iconControl.cy = 20;
    iconControl.resourceId = 101;
    platform::DialogControl text;
    text.style = WS_CHILD | WS_VISIBLE | SS_CENTER;
    text.x = 9, text.y = 64, text.cx = 141, text.cy = 52;
    text.text =
        L"A calculator with a unit converter\nversion 1.0\n\nexample.org\n-\nhelp@example.org";
    // The list takes copies, so both controls must be complete by here.
    description.controls = {iconControl, text};
    // `bytes` must outlive the dialog, which holds here because the call below returns only after
    // EndDialog.
    std::vector<std::byte> bytes = platform::buildDialogTemplate(description);
    screenshotWhenIdle("look_dialog.png");
    DialogBoxIndirectParamW(
        nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), window,
        [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
            if (message == WM_INITDIALOG) {
                SHINITDLGINFO init{SHIDIM_FLAGS, dialog,
                                   SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
                SHInitDialog(&init);
                return TRUE;
            }
            if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        },
        0);

    SIPINFO sip{};
    sip.cbSize = sizeof sip;
    SipGetInfo(&sip);
    // Only the flags change; the other fields go back as SipGetInfo filled them.
    sip.fdwFlags = SIPF_ON;
    SipSetInfo(&sip);
    platform::deviceRunUntilIdle();
    save("look_input_panel.png");
    platform::deviceStop();
    return 0;
}
