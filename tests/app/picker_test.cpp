// The unit picker: its items and check mark, Currency in file order, a choice, closing it
// without one, and no picker where there is no unit.
#include <fstream>

#include "tests/app/app_fixture.h"

namespace quillo::test {
namespace {

using PickerTest = AppFixture;

TEST_F(PickerTest, ItemsCarryTheCheckMarkOnTheRowsUnit) {
    startProgram();
    std::vector<platform::OpenMenuItemInfo> items;
    onMenu = [&](const platform::OpenMenuInfo& menu) {
        items = menu.items;
        platform::deviceCancelMenu();
    };
    penDown(20, 40);  // converter row 1
    penUp(20, 40);
    ASSERT_EQ(items.size(), 9u);  // Area
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].id, 10000 + i);
        EXPECT_EQ((items[i].flags & MF_CHECKED) != 0, i == 1) << "item " << i;
        EXPECT_EQ(items[i].text, app().calc.units.unitNames[kUnitStart[2] + i]);
    }
    EXPECT_EQ(state().pickerRow, 1);
    EXPECT_EQ(state().unitTwo[2], 1) << "closing without a choice changes nothing";
}

TEST_F(PickerTest, ChoosingAUnitConvertsTheSecondValue) {
    startProgram();
    typeText(L"3");
    onMenu = [](const platform::OpenMenuInfo&) { platform::deviceChooseMenuItem(0); };
    penDown(20, 40);
    penUp(20, 40);
    EXPECT_EQ(state().unitTwo[2], 0);
    EXPECT_STREQ(state().valueTwoText, L"3.00");
    EXPECT_STREQ(state().valueOneText, L"3.00");
}

TEST_F(PickerTest, CurrencyListsTheFileInItsOrder) {
    std::ofstream(folder / "Currencies.txt") << "2021-03-04\nUSD 1.2\nEUR 1\nXYZ 3\n";
    startProgram();
    command(40048);
    std::vector<std::wstring> texts;
    onMenu = [&](const platform::OpenMenuInfo& menu) {
        for (const auto& item : menu.items)
            texts.push_back(item.text);
        platform::deviceCancelMenu();
    };
    penDown(20, 10);
    penUp(20, 10);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], L"USD\tUSA, Dollar");
    EXPECT_EQ(texts[1].substr(0, 4), L"EUR\t");
    EXPECT_EQ(texts[2], L"XYZ\t(?)");
}

// A rates file without currencies leaves Currency without units: a tap on either converter
// row opens nothing (no empty menu) and changes nothing.
TEST_F(PickerTest, NoPickerInACategoryWithoutUnits) {
    std::ofstream(folder / "Currencies.txt") << "2021-03-04\n";
    startProgram();
    command(40048);
    ASSERT_EQ(app().calc.units.unitCount[kCurrencyCategory], 0);
    bool opened = false;
    onMenu = [&](const platform::OpenMenuInfo&) {
        opened = true;
        platform::deviceCancelMenu();
    };
    for (const int y : {10, 40}) {
        penDown(20, y);
        penUp(20, y);
        EXPECT_FALSE(opened) << "row at y " << y;
    }
    EXPECT_STREQ(state().valueOneText, L"0.00");
}

}  // namespace
}  // namespace quillo::test
