// The in-process program fixture.
#include "tests/app/app_fixture.h"

#include "app/help_viewer.h"
#include "linux/data_folder.h"
#include "linux/program.h"
#include "tests/base/process_temp_folder.h"

namespace quillo::test {

// The folder is named after suite and test, as in CommandsTest_AboutBoxAndHelpViewer, and emptied
// first in case an earlier run left files. The program is not started here, so a test can still
// add files or set helpViewer.
void AppFixture::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = processTempFolder("quillo_fixture_") /
             (std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

void AppFixture::TearDown() {
    stopHelpViewers();
    releaseScreenFont(app().screen);
    // Both hooks capture this fixture, so they are cleared before it is destroyed.
    platform::setEventSource(nullptr);
    platform::setBoxHook(nullptr);
    platform::deviceStop();
    std::filesystem::remove_all(folder);
}

// A failed ASSERT leaves only this function; the calling test goes on.
void AppFixture::startProgram() {
    Options options;
    options.headless = true;
    std::string error;
    ASSERT_TRUE(prepareDataFolder(folder, error)) << error;
    platform::DeviceOptions device = deviceOptionsFor(options, folder);
    device.helpViewer = helpViewer;
    ASSERT_TRUE(startDevice(device, options, folder));
    // Set before initInstance, since start-up itself can open boxes; those come first in boxes.
    platform::setBoxHook([this](const platform::BoxOpened& box) {
        boxes.push_back(box);
        if (onBox) onBox(box);
        return platform::BoxReply::answerOk;
    });
    platform::setEventSource([this] {
        auto menu = platform::deviceOpenMenu();
        if (!menu || !onMenu) return false;
        // Each handler serves once. It is moved out before the call so that it can put the next
        // one, or itself, into onMenu while it runs.
        auto handler = std::exchange(onMenu, nullptr);
        handler(*menu);
        return true;
    });
    ASSERT_TRUE(initInstance(platform::deviceInstance(), SW_SHOW));
    runUntilIdle();
}

void AppFixture::runUntilIdle() {
    platform::deviceRunUntilIdle();
}

void AppFixture::command(int id) {
    SendMessageW(app().mainWindow, WM_COMMAND, static_cast<WPARAM>(id), 0);
    runUntilIdle();
}

void AppFixture::typeText(const std::wstring& text) {
    platform::injectText(text);
    runUntilIdle();
}

POINT AppFixture::toScreen(int x, int y) const {
    RECT outer{};
    RECT inner{};
    GetWindowRect(app().mainWindow, &outer);
    GetClientRect(app().mainWindow, &inner);
    // Takes the side borders as equal and the top one as wide as they are: an outer width of 242
    // around a client width of 240 gives 1.
    const LONG border = ((outer.right - outer.left) - inner.right) / 2;
    return POINT{outer.left + border + x, outer.top + border + y};
}

void AppFixture::penDown(int x, int y) {
    const POINT p = toScreen(x, y);
    platform::injectPenDown(p.x, p.y);
    runUntilIdle();
}

void AppFixture::penUp(int x, int y) {
    const POINT p = toScreen(x, y);
    platform::injectPenUp(p.x, p.y);
    runUntilIdle();
}

void AppFixture::pressKey(char code) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (keyTable[i].code != code) continue;
        // The table runs row by row: with 5 columns, index 7 would be column 2, row 1. The centre
        // is a client point, which penDown and penUp turn into a screen point.
        const POINT c = keyCentre(layout(), i % kKeypadColumns, i / kKeypadColumns);
        penDown(c.x, c.y);
        penUp(c.x, c.y);
        return;
    }
    ADD_FAILURE() << "no key " << code;
}

COLORREF AppFixture::clientPixel(int x, int y) const {
    const POINT p = toScreen(x, y);
    return platform::devicePixel(p.x, p.y);
}

std::wstring AppFixture::categoryButtonText() const {
    const auto buttons = platform::deviceMenuBarButtons();
    return buttons.empty() ? std::wstring() : buttons[0].text;
}

}  // namespace quillo::test
