// Menu commands on the running program: category changes by id, swap, view memory, update
// rates, an imported rates file, About, Help, Exit and closing the window, typed characters.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "app/help_viewer.h"
#include "app/rates_import.h"
#include "linux/options.h"
#include "linux/program.h"
#include "prefs/prefs_file.h"
#include "resources/resource_ids.h"
#include "screen/unit_picker.h"
#include "tests/app/app_fixture.h"
#include "tests/app/run_quillo.h"
#include "tests/base/temp_data_folder.h"
#include "text/utf8.h"

namespace quillo::test {
namespace {

using CommandsTest = AppFixture;

TEST_F(CommandsTest, EveryCategoryCommandIdChangesToItsCategory) {
    startProgram();
    struct Case {
        int id;
        int category;
        const wchar_t* name;
    };
    const Case cases[] = {
        {40034, 0, L"Temperature"}, {40035, 1, L"Length"},       {40036, 2, L"Area"},
        {40037, 3, L"Volume"},      {40038, 4, L"Angle"},        {40039, 5, L"Time"},
        {40040, 6, L"Speed"},       {40041, 7, L"Acceleration"}, {40042, 8, L"Mass"},
        {40043, 9, L"Force"},       {40044, 10, L"Pressure"},    {40045, 11, L"Energy"},
        {40049, 12, L"Power"},      {40048, 13, L"Currency"},
    };
    for (const Case& c : cases) {
        command(c.id);
        EXPECT_EQ(state().category, c.category) << "command " << c.id;
        EXPECT_EQ(categoryButtonText(), c.name) << "command " << c.id;
    }
}

TEST_F(CommandsTest, CategoryChangeShowsTheNewConversionAtOnce) {
    startProgram();
    typeText(L"2");
    EXPECT_STREQ(state().valueTwoText, L"20000.00");
    command(40035);  // Length
    const std::wstring shown = state().valueTwoText;
    EXPECT_NE(shown, L"20000.00");
    // Swapping twice re-evaluates with the same units: the shown value was already right.
    command(IDM_SWAP_UNITS);
    command(IDM_SWAP_UNITS);
    EXPECT_EQ(std::wstring(state().valueTwoText), shown);
}

// A category change evaluates the expression in the new category: a failed calculation stays
// an error in both value rows and on the expression line, never a converted 0.00.
TEST_F(CommandsTest, CategoryChangeKeepsAnErrorAnError) {
    startProgram();
    for (const wchar_t* typed : {L"5/0", L"(", L"2x(3-3)/0"}) {
        typeText(std::wstring(L"C").append(typed));
        for (const int id : {40035, 40036}) {  // Length, then back to Area
            command(id);
            EXPECT_STREQ(state().valueOneText, L"e") << typed << " in " << id;
            EXPECT_STREQ(state().valueTwoText, L"e") << typed << " in " << id;
            EXPECT_STREQ(state().displayText, L"e") << typed << " in " << id;
        }
    }
}

// The expression is worked out again: the result on the line continues at full precision.
TEST_F(CommandsTest, SwapExchangesUnitsAndConvertsTheFullResult) {
    startProgram();
    typeText(L"10/3=");
    EXPECT_STREQ(state().displayText, L"3.33");
    command(IDM_SWAP_UNITS);
    EXPECT_EQ(state().unitOne[2], 1);
    EXPECT_EQ(state().unitTwo[2], 0);
    EXPECT_DOUBLE_EQ(state().currentValue, 10.0 / 3.0);
    EXPECT_STREQ(state().valueTwoText, L"0.000333");  // 3.33 cm² in m², once shown as 0.00
}

TEST_F(CommandsTest, ViewMemoryShowsTheCurrentCategorysRegistersWithFourDecimals) {
    startProgram();
    typeText(L"2.5");
    pressKey('W');  // M+
    command(IDM_VIEW_MEMORY);
    ASSERT_EQ(boxes.size(), 2u);  // the rates message at the first start, then this one
    EXPECT_EQ(boxes[1].title, L"Memory, Percent registers");
    EXPECT_EQ(boxes[1].text, L"Memory:\t2.5000\nPercent:\t0.0000");
    command(40035);
    command(IDM_VIEW_MEMORY);
    EXPECT_EQ(boxes.back().text, L"Memory:\t0.0000\nPercent:\t0.0000");
}

// Four decimals only where they show every digit that matters; else what a row would show.
TEST_F(CommandsTest, ViewMemoryShowsEveryRegisterAsARowWould) {
    startProgram();
    const struct {
        double memory;
        double percent;
        const wchar_t* text;
    } cases[] = {
        {0.00001, -0.0000004, L"Memory:\t0.00001\nPercent:\t-0.0000004"},
        {1.0 / 3.0, 1234567.891, L"Memory:\t0.333\nPercent:\t1234567.8910"},
        {123456789.0 * 123456789.0 * 123456789.0, -2.675,
         L"Memory:\t1.881676372e+24\nPercent:\t-2.6750"},
        {2.0 / 3.0 * 3001, 0.12345, L"Memory:\t2000.67\nPercent:\t0.123"},
    };
    for (const auto& c : cases) {
        state().memory[state().category] = c.memory;
        state().percent[state().category] = c.percent;
        command(IDM_VIEW_MEMORY);
        EXPECT_EQ(boxes.back().text, c.text) << c.memory << ", " << c.percent;
    }
}

// The program's boxes have the icon of their kind, which moves their text right: a file not
// read is an error, a report is information; each kind's icon has a colour of its own.
TEST_F(CommandsTest, BoxesShowTheIconOfTheirKind) {
    std::filesystem::create_directory(folder / "Currencies.txt");
    std::vector<COLORREF> iconFills;
    std::vector<int> textIndents;  // of each box, taken while it is open
    onBox = [&](const platform::BoxOpened& box) {
        RECT r{};
        ASSERT_TRUE(GetWindowRect(box.window, &r));
        iconFills.push_back(platform::devicePixel(r.left + 1 + 10 + 4, box.textRect.top + 8));
        textIndents.push_back(box.textRect.left - r.left);
    };
    startProgram();
    command(IDM_VIEW_MEMORY);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, L" Currencies not read");
    for (const int indent : textIndents)
        EXPECT_GE(indent, 1 + 10 + 16) << "text beside the icon";
    ASSERT_EQ(iconFills.size(), 2u);
    EXPECT_NE(iconFills[0], RGB(255, 255, 255));
    EXPECT_NE(iconFills[1], RGB(255, 255, 255));
    EXPECT_NE(iconFills[0], iconFills[1]) << "an error and an information look apart";
}

TEST_F(CommandsTest, UpdateRatesReportsAndRefreshesOnlyInCurrency) {
    startProgram();
    typeText(L"10");
    command(IDM_UPDATE_RATES);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, L" Currency rates refresh");
    command(40048);
    EXPECT_STREQ(state().valueTwoText, L"5.11");  // 10 DEM in EUR
    std::ofstream(folder / "Currencies.txt") << "2020-01-02\nDEM 2\nEUR 1\n";
    command(IDM_UPDATE_RATES);
    EXPECT_EQ(boxes.back().title, L" Currency rates refresh");
    EXPECT_STREQ(state().valueTwoText, L"5.00");
    EXPECT_STREQ(state().ratesDate, L"2020-01-02");
}

TEST_F(CommandsTest, FailedRatesUpdateShowsOnlyTheLoadersMessage) {
    startProgram();
    std::ofstream(folder / "Currencies.txt") << "no date here\nDEM 2\n";
    const std::size_t before = boxes.size();
    command(IDM_UPDATE_RATES);
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_NE(boxes.back().title, L" Currency rates refresh");
}

// The picked file as the host's picker sends it to the window.
void sendPickedFile(const wchar_t* name, const std::string& bytes) {
    PICKEDFILEW file{};
    file.cbSize = sizeof(file);
    file.lpszName = name;
    file.cbFile = bytes.size();
    file.lpData = reinterpret_cast<const BYTE*>(bytes.data());
    SendMessageW(app().mainWindow, WM_RATES_PICKED, 0, reinterpret_cast<LPARAM>(&file));
}

TEST_F(CommandsTest, APickedRatesFileIsImportedAndARefusedOneLeavesTheRates) {
    startProgram();
    // The headless device has no picker that answers later: the menu does not offer one.
    const auto menu = reinterpret_cast<HMENU>(
        SendMessageW(SHFindMenuBar(app().mainWindow), SHCMBM_GETSUBMENU, 0, IDM_MENU_BUTTON));
    ASSERT_NE(GetMenuState(menu, IDM_DOWNLOAD_RATES, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(menu, IDM_IMPORT_RATES, MF_BYCOMMAND), static_cast<UINT>(-1));
    command(40048);
    typeText(L"10");
    EXPECT_STREQ(state().valueTwoText, L"5.11");  // 10 DEM in EUR

    sendPickedFile(L"mine.txt", "; my rates\n2024-05-02\nDEM 2\nEUR 1\n");
    EXPECT_EQ(boxes.back().title, L" Currency rates refresh");
    EXPECT_EQ(boxes.back().text.rfind(L"2 rates of 2024-05-02 imported from\nmine.txt\ninto\n", 0),
              0u)
        << utf8::encode(boxes.back().text);
    EXPECT_STREQ(state().valueTwoText, L"5.00");
    EXPECT_STREQ(state().ratesDate, L"2024-05-02");

    const std::string kept = readBytes(folder / "Currencies.txt");
    sendPickedFile(L"notes.txt", "shopping list\nmilk\n");
    EXPECT_EQ(boxes.back().title, L" Currency rates refresh");
    EXPECT_EQ(boxes.back().text.rfind(L"the rates in notes.txt are not usable: ", 0), 0u)
        << utf8::encode(boxes.back().text);
    EXPECT_EQ(readBytes(folder / "Currencies.txt"), kept);
    EXPECT_STREQ(state().valueTwoText, L"5.00");
}

TEST_F(CommandsTest, AboutBoxAndHelpViewer) {
    startProgram();
    command(IDM_ABOUT);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().kind, platform::BoxKind::dialog);
    EXPECT_EQ(boxes.back().title, L"About Quillo");
    command(IDM_HELP);
    SendMessageW(app().mainWindow, WM_HELP, 0, 0);
    const auto requests = platform::deviceHelpRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], L"file:Quillo.htm#Main_Contents");
}

// The headless device has no help viewer: the box says so and names the page to open.
TEST_F(CommandsTest, HelpWithoutAViewerNamesTheHelpPage) {
    startProgram();
    const std::size_t before = boxes.size();
    command(IDM_HELP);
    SendMessageW(app().mainWindow, WM_HELP, 0, 0);
    runUntilIdle();
    ASSERT_EQ(boxes.size(), before + 2);
    const std::wstring page =
        utf8::decode((std::filesystem::absolute(folder) / "Quillo.htm").native());
    for (std::size_t i = before; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].title, L"Help");
        EXPECT_EQ(boxes[i].text, L"No help viewer could be started.\nThe help page is:\n" + page);
    }
}

// With a viewer the page opens without a box, and the program keeps no hold on the viewer:
// both handles CreateProcessW gave are closed once its verdict has come.
TEST_F(CommandsTest, HelpStartsTheViewerAndClosesItsHandles) {
    helpViewer = "true";
    startProgram();
    const std::size_t before = boxes.size();
    command(IDM_HELP);
    SendMessageW(app().mainWindow, WM_HELP, 0, 0);
    waitForHelpViewers();
    runUntilIdle();
    EXPECT_EQ(platform::deviceHelpRequests().size(), 2u);
    EXPECT_EQ(boxes.size(), before) << "the viewer started: no box";
    EXPECT_EQ(platform::deviceOpenProcessHandles(), 0u);
}

// A viewer that starts and then fails (xdg-open with no browser that works) gives the box that
// names the page, as when none starts; the window answers meanwhile. The viewer ends, with 1,
// only when the test writes to its FIFO, so the order is certain.
TEST_F(CommandsTest, AViewerThatFailsAfterItsStartNamesTheHelpPage) {
    const std::filesystem::path release = folder / "release";
    ASSERT_EQ(mkfifo(release.c_str(), 0600), 0);
    const std::filesystem::path viewer = folder / "failing-viewer";
    std::ofstream(viewer) << "#!/bin/sh\nread line < '" << release.string() << "'\nexit 1\n";
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    helpViewer = viewer.string();
    startProgram();
    const std::size_t before = boxes.size();
    command(IDM_HELP);
    EXPECT_EQ(boxes.size(), before) << "the viewer still runs";
    EXPECT_EQ(platform::deviceOpenProcessHandles(), 1u) << "its process is waited for";
    PostMessageW(app().mainWindow, WM_COMMAND, IDM_ABOUT, 0);
    runUntilIdle();

    const int fd = open(release.c_str(), O_WRONLY | O_CLOEXEC);  // the viewer reads
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "\n", 1), 1);
    close(fd);
    waitForHelpViewers();
    runUntilIdle();
    ASSERT_EQ(boxes.size(), before + 2);
    EXPECT_EQ(boxes[before].title, L"About Quillo") << "handled before the verdict";
    const std::wstring page =
        utf8::decode((std::filesystem::absolute(folder) / "Quillo.htm").native());
    EXPECT_EQ(boxes[before + 1].title, L"Help");
    EXPECT_EQ(boxes[before + 1].text,
              L"No help viewer could be started.\nThe help page is:\n" + page);
    EXPECT_EQ(platform::deviceOpenProcessHandles(), 0u);
}

// SIGTERM, SIGHUP and SIGINT close the run as the close button does: saved as at Exit.
TEST_F(CommandsTest, StopSignalsSaveAsAtExit) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        std::filesystem::remove(folder / "Quillo.txt");
        startProgram();
        typeText(L"6x7=");
        std::raise(signal);
        EXPECT_FALSE(platform::deviceRunUntilIdle()) << "signal " << signal;
        const std::string saved = readFile(folder / "Quillo.txt");
        EXPECT_EQ(lines(saved).size(), 89u) << "signal " << signal;
        EXPECT_NE(saved.find("display=42.0"), std::string::npos) << "signal " << signal;
        platform::deviceStop();
    }
}

TEST_F(CommandsTest, ExitAndCloseBothWriteThePreferences) {
    for (const UINT message : {WM_COMMAND, WM_CLOSE}) {
        startProgram();
        std::filesystem::remove(folder / "Quillo.txt");
        typeText(L"42");
        SendMessageW(app().mainWindow, message, message == WM_COMMAND ? IDM_EXIT : 0, 0);
        EXPECT_FALSE(platform::deviceRunUntilIdle()) << "message " << message;
        const auto saved = lines(readFile(folder / "Quillo.txt"));
        EXPECT_EQ(saved.size(), 89u) << "message " << message;
        platform::deviceStop();
    }
}

// A close that comes while a start-up message is still open, before the window is made, ends
// the run without writing: the settings saved by the run before stay as they were.
TEST_F(CommandsTest, CloseDuringStartUpKeepsTheSavedSettings) {
    CalcState saved;
    applyDefaults(saved);
    saved.category = 8;
    saved.display = 5.0;
    ASSERT_TRUE(writePrefs(saved, {folder, nullptr}));
    writeFile(folder / "Currencies.txt", "no date here\n");  // a format message at start-up
    const std::string before = readFile(folder / "Quillo.txt");

    Options options;
    options.headless = true;
    ASSERT_TRUE(startDevice(options, folder));
    int boxesSeen = 0;
    platform::setBoxHook([&boxesSeen](const platform::BoxOpened&) {
        if (boxesSeen++ == 0) PostMessageW(FindWindowW(L"Quillo", L"Quillo"), WM_CLOSE, 0, 0);
        return platform::BoxReply::keepOpen;
    });
    initInstance(platform::deviceInstance(), SW_SHOW);
    runUntilIdle();
    EXPECT_EQ(boxesSeen, 1);
    EXPECT_EQ(readFile(folder / "Quillo.txt"), before);
}

TEST_F(CommandsTest, TypedCharactersFollowTheKeyboardMap) {
    startProgram();
    typeText(L"3*4X");
    EXPECT_STREQ(state().displayText, L"3x4");
    typeText(L"n5");
    EXPECT_STREQ(state().displayText, L"3x4.5");
    EXPECT_STREQ(state().valueOneText, L"13.50");
}

TEST_F(CommandsTest, UnknownCommandGoesToTheDefaultHandling) {
    startProgram();
    EXPECT_FALSE(runCommand(app().mainWindow, 12345));
    EXPECT_FALSE(runCommand(app().mainWindow, kPickerFirstCommand + 9));  // Area has 9 units
    EXPECT_TRUE(runCommand(app().mainWindow, kPickerFirstCommand + 8));
}

}  // namespace
}  // namespace quillo::test
