// The keyboard map: every character that is a key, and the characters that are not.
#include <gtest/gtest.h>

#include "app/keyboard_map.h"

namespace quillo {
namespace {

TEST(KeyboardMap, CharactersThatAreKeys) {
    struct Case {
        unsigned long character;
        char code;
        KeyClass keyClass;
    };
    const Case cases[] = {
        {'0', '0', KeyClass::entry},       {'9', '9', KeyClass::entry},
        {',', '.', KeyClass::entry},       {'.', '.', KeyClass::entry},
        {'n', '.', KeyClass::entry},       {8, '<', KeyClass::entry},
        {'<', '<', KeyClass::entry},       {'(', '(', KeyClass::parenthesis},
        {')', ')', KeyClass::parenthesis}, {'=', '=', KeyClass::result},
        {'C', 'C', KeyClass::result},      {'c', 'C', KeyClass::result},
        {'V', 'V', KeyClass::result},      {'v', 'V', KeyClass::result},
        {'+', '+', KeyClass::operation},   {'-', '-', KeyClass::operation},
        {'*', 'x', KeyClass::operation},   {'x', 'x', KeyClass::operation},
        {'/', '/', KeyClass::operation},   {'%', '%', KeyClass::operation},
    };
    for (const Case& c : cases) {
        const auto key = mapTypedChar(c.character);
        ASSERT_TRUE(key.has_value()) << "character " << c.character;
        EXPECT_EQ(key->code, c.code) << "character " << c.character;
        EXPECT_EQ(key->keyClass, c.keyClass) << "character " << c.character;
    }
}

TEST(KeyboardMap, CharactersThatAreNoKeys) {
    for (unsigned long c :
         std::initializer_list<unsigned long>{'X', 'N', 'R', 'W', 'E', 'A', 'S', 'P', 'I', ' ',
                                              '\r', '\n', 121ul, 0xB1ul, 0x10000ul}) {
        EXPECT_FALSE(mapTypedChar(c).has_value()) << "character " << c;
    }
}

}  // namespace
}  // namespace quillo
