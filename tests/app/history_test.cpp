// The history of results on the running program: "=" adds to it, Menu, History and Ctrl+H open
// it, a chosen line puts its result on the line, and History.txt keeps it across runs.
#include <fstream>
#include <sstream>

#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace quillo::test {
namespace {

using HistoryTest = AppFixture;

std::vector<std::wstring> itemTexts(const platform::OpenMenuInfo& menu) {
    std::vector<std::wstring> texts;
    for (const platform::OpenMenuItemInfo& item : menu.items)
        texts.push_back(item.text);
    return texts;
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(HistoryTest, FiveCalculationsAreKeptAcrossRunsAndTheThirdIsChosenFromTheList) {
    startProgram();
    // "=" on a result already shown, or on an error, adds nothing.
    typeText(L"1+1=c2x3=c5x4=c10/3=c1/0=c7-8=");
    platform::injectKeyDown('=');
    typeText(L"=");
    command(IDM_EXIT);
    EXPECT_EQ(fileText(folder / "History.txt"),
              "; Quillo history: expression = result, the newest last\n"
              "1+1 = 2\n"
              "2x3 = 6\n"
              "5x4 = 20\n"
              "10/3 = 3.3333333333333335\n"
              "7-8 = -1\n");

    startProgram();
    std::vector<std::wstring> shown;
    onMenu = [&](const platform::OpenMenuInfo& menu) {
        shown = itemTexts(menu);
        platform::deviceChooseMenuItem(2);
    };
    command(IDM_HISTORY);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"7-8 = -1", L"10/3 = 3.33", L"5x4 = 20",
                                                L"2x3 = 6", L"1+1 = 2"}));
    EXPECT_STREQ(state().displayText, L"20");
    EXPECT_EQ(state().currentValue, 20.0);
    EXPECT_STREQ(state().valueOneText, L"20.00");

    // Ctrl+H opens it too; the full value comes back, as "=" leaves it.
    onMenu = [&](const platform::OpenMenuInfo&) { platform::deviceChooseMenuItem(1); };
    platform::injectKeyDown('H', platform::kControlHeld);
    runUntilIdle();
    EXPECT_STREQ(state().displayText, L"3.33");
    EXPECT_DOUBLE_EQ(state().currentValue, 10.0 / 3.0);
}

TEST_F(HistoryTest, OnlyTheLast50AreKept) {
    startProgram();
    for (int i = 1; i <= 55; ++i)
        typeText(L"c" + std::to_wstring(i) + L"+0=");
    EXPECT_EQ(app().calc.history.count, 50);
    EXPECT_STREQ(app().calc.history.entries[0].expression, L"55+0");
    EXPECT_STREQ(app().calc.history.entries[49].expression, L"6+0");
}

TEST_F(HistoryTest, ABadFileIsIgnoredAndSaidOnce) {
    std::ofstream(folder / "History.txt") << "1+1 = 2\n2x3 = six\n";
    startProgram();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, L" History not read");
    EXPECT_NE(boxes.back().text.find(L"line 2"), std::wstring::npos) << boxes.back().text;
    EXPECT_EQ(app().calc.history.count, 0);
    command(IDM_EXIT);
    boxes.clear();
    startProgram();
    for (const auto& box : boxes)
        EXPECT_NE(box.title, L" History not read");
}

}  // namespace
}  // namespace quillo::test
