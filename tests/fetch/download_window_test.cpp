// Menu, Download rates in the running window: the keypad keeps working while a slow download
// runs, the rates date says it runs and a second request is told so, and the report of what
// was downloaded follows when it ends; the chosen currencies stay chosen; what the server sent
// cannot spoil the box.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/rates_download.h"
#include "linux/options.h"
#include "resources/resource_ids.h"
#include "screen/painting.h"
#include "tests/app/app_fixture.h"
#include "tests/base/temp_data_folder.h"
#include "tests/fetch/build_module_folder.h"
#include "tests/fetch/loopback_server.h"

namespace quillo::test {
namespace {

class DownloadWindowTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        useBuildDownloadModule();
    }
    void useSource(const std::string& path) {
        Options options;
        options.ratesUrl = server.url(path);
        options.ratesTimeout = 10;
        configureRatesDownload(options.ratesUrl, options.ratesTimeout);
    }
    // Runs the window's loop until a box has been shown since `shownBefore`, at most 10 s.
    bool runUntilBox(std::size_t shownBefore) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (boxes.size() == shownBefore && std::chrono::steady_clock::now() < deadline) {
            runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return boxes.size() > shownBefore;
    }
    void TearDown() override {
        stopRatesDownload();
        configureRatesDownload("", Options{}.ratesTimeout);
        AppFixture::TearDown();
    }

    LoopbackServer server;
};

std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

TEST_F(DownloadWindowTest, KeysWorkWhileASlowDownloadRunsAndASecondRequestIsTold) {
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    Reply slow = answer(200, readBytes(std::filesystem::path(QUILLO_TEST_DATA) / "ecb_daily.xml"));
    slow.delay = std::chrono::milliseconds(800);
    server.serve("/slow", slow);
    useSource("/slow");
    startProgram();
    command(categoryCommands[kCurrencyCategory]);
    const std::size_t shown = boxes.size();

    command(IDM_DOWNLOAD_RATES);
    typeText(L"12+3");
    pressKey('x');
    typeText(L"2");
    wchar_t rates[kRatesDateTextCapacity];
    ratesDateText(app().screen, rates);
    EXPECT_STREQ(rates, L"Downloading...\n2006-11-11");
    command(IDM_DOWNLOAD_RATES);  // still running: said so
    EXPECT_STREQ(state().displayText, L"12+3x2");
    EXPECT_STREQ(state().valueOneText, L"18.00");
    EXPECT_STREQ(state().ratesDate, L"2006-11-11");  // the download has not answered yet
    ASSERT_EQ(boxes.size(), shown + 1);
    EXPECT_EQ(boxes.back().text, L"A download of the rates from\n" + wide(server.url("/slow")) +
                                     L"\nis under way. Its report follows when it ends.");

    ASSERT_TRUE(runUntilBox(shown + 1));
    EXPECT_EQ(boxes.back().title, L" Currency rates refresh");
    EXPECT_EQ(boxes.back().text, L"31 rates of 2024-05-02 downloaded from\n" +
                                     wide(server.url("/slow")) + L"\ninto\n" +
                                     (folder / "Currencies.txt").wstring());
    ratesDateText(app().screen, rates);
    EXPECT_STREQ(rates, L"Rates updated\n2024-05-02");
    EXPECT_STREQ(state().ratesDate, L"2024-05-02");
    EXPECT_EQ(app().calc.units.unitCount[kCurrencyCategory], 31);
    EXPECT_STREQ(state().displayText, L"12+3x2");  // the expression stays, converted anew
    EXPECT_EQ(server.requestsFor("/slow"), 1);
}

TEST_F(DownloadWindowTest, AFailedDownloadShowsTheReasonAndChangesNothing) {
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    server.serve("/html", answer(200, "<!DOCTYPE html><html></html>"));
    useSource("/html");
    startProgram();
    const std::string before = readBytes(folder / "Currencies.txt");
    const std::size_t shown = boxes.size();
    command(IDM_DOWNLOAD_RATES);
    ASSERT_TRUE(runUntilBox(shown));
    EXPECT_EQ(boxes.back().title, L" Currency rates refresh");
    EXPECT_EQ(boxes.back().text, L"the rates from " + wide(server.url("/html")) +
                                     L" are not usable: line 1: an HTML page, not a rates "
                                     L"document");
    EXPECT_EQ(readBytes(folder / "Currencies.txt"), before);
    EXPECT_EQ(app().calc.units.unitCount[kCurrencyCategory], 4);
    // Another download may start once the first has ended.
    command(IDM_DOWNLOAD_RATES);
    ASSERT_TRUE(runUntilBox(shown + 1));
    EXPECT_EQ(server.requestsFor("/html"), 2);
}

// USD and EUR chosen from the default file (places 3 and 1) are USD and EUR of the
// downloaded one (places 29 and 8), which adds 28 currencies and drops DEM and FRF; the report
// says how many rates of which date came from where.
TEST_F(DownloadWindowTest, ADownloadKeepsTheChosenCurrencies) {
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    server.serve("/daily",
                 answer(200, readBytes(std::filesystem::path(QUILLO_TEST_DATA) / "ecb_daily.xml")));
    // With a password in the address, which the report shows as ***.
    std::string url = server.url("/daily");
    url.insert(std::string("http://").size(), "me:secret@");
    configureRatesDownload(url, 10);
    startProgram();
    command(categoryCommands[kCurrencyCategory]);
    state().unitOne[kCurrencyCategory] = 3;
    state().unitTwo[kCurrencyCategory] = 1;
    typeText(L"10");
    const std::size_t shown = boxes.size();
    command(IDM_DOWNLOAD_RATES);
    ASSERT_TRUE(runUntilBox(shown));
    EXPECT_NE(boxes.back().text.find(L"from\nhttp://me:***@127.0.0.1:"), std::wstring::npos)
        << testing::PrintToString(boxes.back().text);
    EXPECT_EQ(boxes.back().text.find(L"secret"), std::wstring::npos);
    wchar_t label[kUnitLabelCapacity];
    unitLabelText(app().calc, 0, label);
    EXPECT_STREQ(label, L"USD");
    unitLabelText(app().calc, 1, label);
    EXPECT_STREQ(label, L"EUR");
    EXPECT_EQ(state().unitOne[kCurrencyCategory], 29);
    EXPECT_EQ(state().unitTwo[kCurrencyCategory], 8);
    EXPECT_STREQ(state().valueTwoText, L"9.34") << "10 USD in EUR at 1.0705";
}

// A line break in an attribute, an escape sequence and a 1000-character code: the failure is
// one short line, and its box lies wholly on the screen with its OK button.
TEST_F(DownloadWindowTest, ServerTextGivesOneShortLineAndABoxThatFits) {
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    const std::string date = "<Cube time='2024-05-02'>";
    server.serve(
        "/line_break",
        answer(200, "<r><Cube>" + date + "<Cube currency='U&#10;SD' rate='1'/></Cube></Cube></r>"));
    server.serve("/escape", answer(200, "2024-05-02\n\x1B[2J\x1B[31mUSD 1\n"));
    server.serve("/long_code",
                 answer(200, "<r><Cube>" + date + "<Cube currency='" + std::string(1000, 'Q') +
                                 "' rate='1'/></Cube></Cube></r>"));
    startProgram();
    std::vector<RECT> boxRects;
    platform::setBoxHook([&](const platform::BoxOpened& box) {
        boxes.push_back(box);
        RECT r{};
        GetWindowRect(box.window, &r);
        boxRects.push_back(r);
        return platform::BoxReply::answerOk;
    });
    const struct {
        const char* path;
        const wchar_t* quoted;
    } cases[] = {
        {"/line_break", L"\"U?SD\""},
        {"/escape", L"\"?[2J?[31mUSD\""},
        {"/long_code", L"\"QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ...\""},
    };
    for (const auto& c : cases) {
        useSource(c.path);
        const std::size_t shown = boxes.size();
        command(IDM_DOWNLOAD_RATES);
        ASSERT_TRUE(runUntilBox(shown)) << c.path;
        const std::wstring& text = boxes.back().text;
        EXPECT_NE(text.find(c.quoted), std::wstring::npos) << c.path;
        EXPECT_EQ(text.find_first_of(L"\n\r\x1B"), std::wstring::npos) << c.path;
        EXPECT_LT(text.size(), 200u) << c.path;
        const RECT& r = boxRects.back();
        const RECT& ok = boxes.back().okButton;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= platform::deviceWidth() &&
                    r.bottom <= platform::deviceHeight())
            << c.path;
        EXPECT_TRUE(ok.left >= r.left && ok.right <= r.right && ok.top >= r.top &&
                    ok.bottom <= r.bottom)
            << c.path;
    }
    EXPECT_EQ(app().calc.units.unitCount[kCurrencyCategory], 4) << "nothing changed";
}

}  // namespace
}  // namespace quillo::test
