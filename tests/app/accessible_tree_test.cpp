// What assistive tools see of the running program: the named keys, the rows as drawn, the
// expression, the menus and the boxes, and presses that do what taps do.
#include "platform/a11y/accessible_tree.h"

#include <set>

#include "app/painted_parts.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace quillo::test {
namespace {

using platform::AccessibleNode;
using platform::AccessibleRole;

class AccessibleTreeTest : public AppFixture {
  protected:
    AccessibleNode tree() const { return platform::accessibleTree(L"Quillo"); }

    // The main window's frame: the first child of the application.
    AccessibleNode frame() const {
        AccessibleNode root = tree();
        EXPECT_FALSE(root.children.empty());
        return root.children.empty() ? AccessibleNode{} : root.children.front();
    }

    void press(const std::wstring& name) {
        const AccessibleNode root = tree();
        const AccessibleNode* node = platform::findAccessible(root, name);
        ASSERT_NE(node, nullptr) << "no node named " << std::string(name.begin(), name.end());
        ASSERT_TRUE(platform::pressAccessible(*node));
        runUntilIdle();
    }
};

TEST_F(AccessibleTreeTest, TheFrameHoldsTheRowsTheExpressionAndThirtyNamedKeys) {
    startProgram();
    const AccessibleNode main = frame();
    EXPECT_EQ(main.role, AccessibleRole::frame);
    EXPECT_EQ(main.name, L"Quillo");
    std::vector<std::wstring> buttons;
    for (const AccessibleNode& part : main.children) {
        if (part.role == AccessibleRole::pushButton) buttons.push_back(part.name);
    }
    ASSERT_EQ(buttons.size(), static_cast<std::size_t>(kKeyCount));
    for (int k = 0; k < kKeyCount; ++k)
        EXPECT_EQ(buttons[k], spokenKeyName(keyTable[k].code)) << "key " << k;
    EXPECT_EQ(std::set<std::wstring>(buttons.begin(), buttons.end()).size(), buttons.size())
        << "every key has a name of its own";
    // Area starts with square metres over square centimetres, named as the unit list names them.
    EXPECT_EQ(main.children[0].name, L"Sq.Meter, 0.00");
    EXPECT_EQ(main.children[1].name, L"Sq.Centimeter, 0.00");
    EXPECT_EQ(main.children[2].role, AccessibleRole::text);
}

TEST_F(AccessibleTreeTest, PressingKeysDoesWhatTapsDo) {
    startProgram();
    for (const wchar_t* key : {L"seven", L"plus", L"eight"})
        press(key);
    EXPECT_EQ(frame().children[2].text, L"7+8");
    press(L"equals");
    EXPECT_EQ(frame().children[0].name, L"Sq.Meter, 15.00");
    EXPECT_EQ(frame().children[1].name, L"Sq.Centimeter, 150000.00");
}

TEST_F(AccessibleTreeTest, AnOpenMenuListsItsItemsAndAChoiceIsMade) {
    startProgram();
    std::vector<std::wstring> items;
    onMenu = [&](const platform::OpenMenuInfo&) {
        const AccessibleNode root = tree();
        const AccessibleNode& menu = root.children.back();
        ASSERT_EQ(menu.role, AccessibleRole::menu);
        for (const AccessibleNode& item : menu.children)
            items.push_back(item.name);
        ASSERT_TRUE(platform::pressAccessible(*platform::findAccessible(root, L"Length")));
    };
    press(L"Area");  // the category button shows the category
    EXPECT_EQ(items.size(), static_cast<std::size_t>(kCategoryCount));
    EXPECT_EQ(items.front(), L"Temperature");
    EXPECT_EQ(state().category, 1) << "Length was chosen";
    EXPECT_EQ(categoryButtonText(), L"Length");
}

TEST_F(AccessibleTreeTest, AnOpenBoxIsReadAndItsOkPressed) {
    startProgram();
    platform::setBoxHook([](const platform::BoxOpened&) { return platform::BoxReply::keepOpen; });
    std::wstring title, text;
    bool pressed = false;
    platform::setEventSource([&] {
        if (pressed) return false;
        const AccessibleNode root = tree();
        const AccessibleNode& box = root.children.back();
        if (box.role != AccessibleRole::alert) return false;
        title = box.name;
        text = box.children.at(0).name;
        pressed = platform::pressAccessible(box.children.at(1));
        return pressed;
    });
    command(IDM_VIEW_MEMORY);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(title.empty());
    EXPECT_NE(text.find(L"0.00"), std::wstring::npos) << std::string(text.begin(), text.end());
    EXPECT_EQ(tree().children.back().role, AccessibleRole::menuBar) << "the box has closed";
}

}  // namespace
}  // namespace quillo::test
