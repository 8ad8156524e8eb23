// Menu, Download rates in the running window: the keypad keeps working while a slow download
// runs, a second request meanwhile is ignored, and the report follows when it ends.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/rates_download.h"
#include "linux/options.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"
#include "tests/base/temp_data_folder.h"
#include "tests/fetch/loopback_server.h"

namespace quillo::test {
namespace {

class DownloadWindowTest : public AppFixture {
  protected:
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

TEST_F(DownloadWindowTest, KeysWorkWhileASlowDownloadRunsAndASecondRequestIsIgnored) {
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
    command(IDM_DOWNLOAD_RATES);  // still running: ignored
    EXPECT_STREQ(state().displayText, L"12+3x2");
    EXPECT_STREQ(state().valueOneText, L"18.00");
    EXPECT_STREQ(state().ratesDate, L"2006-11-11");  // the download has not answered yet
    EXPECT_EQ(boxes.size(), shown);

    ASSERT_TRUE(runUntilBox(shown));
    EXPECT_EQ(boxes.back().title, L" Currency rates refresh");
    EXPECT_EQ(boxes.back().text.rfind(L"31 rates updated from file:", 0), 0u);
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
    const std::string url = server.url("/html");
    EXPECT_EQ(boxes.back().text, L"the rates from " + std::wstring(url.begin(), url.end()) +
                                     L" are not usable: line 1: an HTML page, not a rates "
                                     L"document");
    EXPECT_EQ(readBytes(folder / "Currencies.txt"), before);
    EXPECT_EQ(app().calc.units.unitCount[kCurrencyCategory], 4);
    // Another download may start once the first has ended.
    command(IDM_DOWNLOAD_RATES);
    ASSERT_TRUE(runUntilBox(shown + 1));
    EXPECT_EQ(server.requestsFor("/html"), 2);
}

}  // namespace
}  // namespace quillo::test
