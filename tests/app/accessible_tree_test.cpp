// What assistive tools see of the running program: the named keys, the rows as drawn, the
// expression, the menus and the boxes, and presses that do what taps do.
#include "platform/a11y/accessible_tree.h"

#include <map>
#include <set>

#include "app/painted_parts.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace quillo::test {
namespace {

using platform::AccessibleNode;
using platform::AccessibleRole;

// Also tells whether a rectangle that started as all zeros has been recorded yet.
bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Each call of tree() returns a tree by value, as the program stands at that moment. Tests that
// take references or pointers into it therefore keep the root in a local variable, and read a new
// tree after each change.
class AccessibleTreeTest : public AppFixture {
  protected:
    AccessibleNode tree() const { return platform::accessibleTree(L"Quillo"); }

    // The main window's frame: the first child of the application.
    AccessibleNode frame() const {
        AccessibleNode root = tree();
        EXPECT_FALSE(root.children.empty());
        // EXPECT_FALSE does not stop the test, so an empty node is returned rather than calling
        // front() on an empty vector.
        return root.children.empty() ? AccessibleNode{} : root.children.front();
    }

    // Finds the part by its whole spoken name and lets the program finish its work before
    // returning. A failed ASSERT leaves only this helper; the calling test goes on.
    void press(const std::wstring& name) {
        const AccessibleNode root = tree();
        // The node points into root, which must outlive the press.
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
    // An ASSERT, because the loop below indexes buttons up to kKeyCount.
    ASSERT_EQ(buttons.size(), static_cast<std::size_t>(kKeyCount));
    for (int k = 0; k < kKeyCount; ++k)
        EXPECT_EQ(buttons[k], spokenKeyName(keyTable[k].code)) << "key " << k;
    // A set drops duplicates, so the sizes agree only when no two names are equal.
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
    // Child 2 is the expression line, after the two converter rows; it is read before the equals
    // key is pressed.
    EXPECT_EQ(frame().children[2].text, L"7+8");
    press(L"equals");
    EXPECT_EQ(frame().children[0].name, L"Sq.Meter, 15.00");
    // 15 square metres are 15 * 10000 = 150000 square centimetres.
    EXPECT_EQ(frame().children[1].name, L"Sq.Centimeter, 150000.00");
}

TEST_F(AccessibleTreeTest, AnOpenMenuListsItsItemsAndAChoiceIsMade) {
    startProgram();
    std::vector<std::wstring> items;
    // Set before the press, because the menu opens and closes while press is still running.
    onMenu = [&](const platform::OpenMenuInfo&) {
        const AccessibleNode root = tree();
        // An open menu is the last child of the application; with none open that place belongs to
        // the menu bar.
        const AccessibleNode& menu = root.children.back();
        ASSERT_EQ(menu.role, AccessibleRole::menu);
        for (const AccessibleNode& item : menu.children)
            items.push_back(item.name);
        ASSERT_TRUE(platform::pressAccessible(*platform::findAccessible(root, L"Length")));
    };
    press(L"Area");  // the category button shows the category
    EXPECT_EQ(items.size(), static_cast<std::size_t>(kCategoryCount));
    EXPECT_EQ(items.front(), L"Temperature");
    // Categories count from 0 in menu order, and Temperature is the first.
    EXPECT_EQ(state().category, 1) << "Length was chosen";
    EXPECT_EQ(categoryButtonText(), L"Length");
}

// The keys of the keypad's keys and rows, the items' keys apart from their names, the pop-ups'
// names, and the places of the menu bar and of a box's text.
TEST_F(AccessibleTreeTest, KeysNamesAndPlacesOfEverything) {
    startProgram();
    const AccessibleNode main = frame();
    EXPECT_EQ(platform::findAccessible(main, L"seven")->keys, L"7");
    EXPECT_EQ(platform::findAccessible(main, L"memory clear")->keys, L"Ctrl+L");
    EXPECT_EQ(main.children[0].keys, L"F2");
    EXPECT_EQ(main.children[1].keys, L"F3");
    const AccessibleNode root = tree();
    const AccessibleNode& bar = root.children.back();
    ASSERT_EQ(bar.role, AccessibleRole::menuBar);
    EXPECT_FALSE(isEmpty(bar.rect));
    EXPECT_EQ(bar.rect.bottom, 320);

    std::map<std::wstring, std::wstring> keys;
    std::wstring menuName;
    onMenu = [&](const platform::OpenMenuInfo&) {
        const AccessibleNode now = tree();
        const AccessibleNode& menu = now.children.back();
        menuName = menu.name;
        for (const AccessibleNode& item : menu.children)
            keys[item.name] = item.keys;
        // Closes the menu without a choice, so the state stays as it was for the presses that
        // follow.
        platform::deviceCancelMenu();
    };
    press(L"Menu");
    EXPECT_EQ(menuName, L"Menu");
    const std::map<std::wstring, std::wstring> expected = {
        {L"Swap units", L""}, {L"View memory", L""},  {L"History", L"Ctrl+H"},
        {L"Copy", L"Ctrl+C"}, {L"Paste", L"Ctrl+V"},  {L"Undo", L"Ctrl+Z"},
        {L"Redo", L"Ctrl+Y"}, {L"Update rates", L""}, {L"Download rates", L""},
        {L"About", L""},      {L"Help", L"F1"},       {L"Exit", L"Ctrl+Q"}};
    // Comparing whole maps also catches a missing or an additional item, whatever the order in the
    // menu.
    EXPECT_EQ(keys, expected);
    // A second column that is no key stays in the name.
    onMenu = [&](const platform::OpenMenuInfo&) {
        const AccessibleNode now = tree();
        menuName = now.children.back().name;
        // The map still holds the items of the first menu.
        keys.clear();
        for (const AccessibleNode& item : now.children.back().children)
            keys[item.name] = item.keys;
        platform::deviceCancelMenu();
    };
    // A row's name includes its value, so this finds the row only while the value is still 0.00.
    press(L"Sq.Meter, 0.00");
    EXPECT_EQ(menuName, L"Unit for the first row");
    EXPECT_EQ(keys.count(L"m², Sq.Meter"), 1u);

    // The About box's text lies inside the box.
    RECT box{}, text{};
    // Leaves the box open, so that the event source below can read it and press its button.
    platform::setBoxHook([](const platform::BoxOpened&) { return platform::BoxReply::keepOpen; });
    platform::setEventSource([&] {
        const AccessibleNode now = tree();
        const AccessibleNode& dialog = now.children.back();
        // Once box is recorded the source does nothing more, so the button is pressed a single
        // time.
        if (dialog.role != AccessibleRole::dialog || !isEmpty(box)) return false;
        box = dialog.rect;
        text = dialog.children.at(0).rect;
        return platform::pressAccessible(dialog.children.at(1));
    });
    command(IDM_ABOUT);
    // Had the dialog never been seen, both rectangles would be all zeros and the check below would
    // pass, so the test stops here.
    ASSERT_FALSE(isEmpty(text));
    EXPECT_TRUE(text.left >= box.left && text.right <= box.right && text.top >= box.top &&
                text.bottom <= box.bottom);
}

// While a box is open the focus is in it; the part that had it gets it back when it closes.
TEST_F(AccessibleTreeTest, TheFocusLeavesThePartsWhileABoxIsOpenAndComesBack) {
    startProgram();
    platform::injectKeyDown(VK_TAB);
    runUntilIdle();
    EXPECT_TRUE(frame().children[0].focused);
    platform::setBoxHook([](const platform::BoxOpened&) { return platform::BoxReply::keepOpen; });
    // Starts as true, so that the test fails if the box is never seen.
    bool partFocused = true;
    platform::setEventSource([&] {
        const AccessibleNode now = tree();
        const AccessibleNode& box = now.children.back();
        if (box.role != AccessibleRole::alert) return false;
        partFocused = now.children.front().children[0].focused;
        // Child 0 of the box is its text and child 1 the button that closes it. The command below
        // returns once the box is closed.
        return platform::pressAccessible(box.children.at(1));
    });
    command(IDM_VIEW_MEMORY);
    EXPECT_FALSE(partFocused);
    EXPECT_TRUE(frame().children[0].focused);
}

TEST_F(AccessibleTreeTest, AnOpenBoxIsReadAndItsOkPressed) {
    startProgram();
    platform::setBoxHook([](const platform::BoxOpened&) { return platform::BoxReply::keepOpen; });
    std::wstring title, text;
    bool pressed = false;
    platform::setEventSource([&] {
        // After a successful press the source reports nothing more to do.
        if (pressed) return false;
        const AccessibleNode root = tree();
        const AccessibleNode& box = root.children.back();
        if (box.role != AccessibleRole::alert) return false;
        // Copied out, because the tree is gone when the lambda returns.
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
