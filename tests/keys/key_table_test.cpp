/*
 * Pins the key table's order, codes, classes and label widths, so moving or recoding a key fails
 * here; indexes in the later tests follow the order of the code string in the first.
 */
#include "keys/key_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quillo {
namespace {

TEST(KeyTable, CodesInIndexOrderAreUnique) {
    std::string codes;
    for (const KeyDef& key : keyTable)
        codes += key.code;
    EXPECT_EQ(codes, "%RWEC<A789+xS456-/P123NIV0.=()");
    EXPECT_EQ(std::set<char>(codes.begin(), codes.end()).size(), 30u);
}

TEST(KeyTable, ClassesInIndexOrder) {
    // Entries line up with that string: 10 is '+' and 11 is 'x', both class 3, while digits, '.'
    // and '<' share class 0.
    const int expected[kKeyCount] = {3, 4, 5, 5, 2, 0, 4, 0, 0, 0, 3, 3, 4, 0, 0,
                                     0, 3, 3, 5, 0, 0, 0, 2, 2, 2, 0, 0, 2, 1, 1};
    for (int i = 0; i < kKeyCount; ++i) {
        EXPECT_EQ(static_cast<int>(keyTable[i].keyClass), expected[i]) << "key " << i;
    }
}

TEST(KeyTable, LabelsAreThreeCharacters) {
    for (const KeyDef& key : keyTable)
        EXPECT_EQ(std::wstring(key.label).size(), 3u) << key.code;
    EXPECT_EQ(std::wstring(keyTable[22].label), L" \u00B1 ");
    EXPECT_EQ(std::wstring(keyTable[24].label), L" Vx");
    EXPECT_EQ(std::wstring(keyTable[6].label), L"+p%");
}

TEST(KeyTable, FindKeyByCode) {
    // Must stop on null, because the next line turns the pointer into an index by subtraction.
    ASSERT_NE(findKey('x'), nullptr);
    EXPECT_EQ(findKey('x') - keyTable, 11);
    EXPECT_EQ(findKey('X'), nullptr);
    EXPECT_EQ(findKey('*'), nullptr);
}

}  // namespace
}  // namespace quillo
