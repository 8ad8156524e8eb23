// The keyboard map: every character that is a key, and the characters that are not.
#include <gtest/gtest.h>

#include <string_view>

#include "app/keyboard_map.h"
#include "platform/winapi.h"

namespace quillo {
namespace {

// Checks the lookups that turn input into keypad keys: mapTypedChar for characters, mapDesktopKey
// for virtual keys and mapControlKey for those held with Ctrl. Each returns an optional key with a
// code and a class, empty when the input is no key. Fixed tables pin single results, and the last
// test goes the other way, from each entry of keyTable to an input that yields its code.
TEST(KeyboardMap, CharactersThatAreKeys) {
    struct Case {
        unsigned long character;
        char code;
        KeyClass keyClass;
    };
    // The code can differ from the character: 'n' and ',' both give '.', '*' gives 'x' and 'm'
    // gives 'W'.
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
        {'r', 'R', KeyClass::insert},      {'m', 'W', KeyClass::store},
        {'p', 'P', KeyClass::store},       {'a', 'A', KeyClass::insert},
        {'s', 'S', KeyClass::insert},      {'i', 'I', KeyClass::result},
    };
    for (const Case& c : cases) {
        const auto key = mapTypedChar(c.character);
        ASSERT_TRUE(key.has_value()) << "character " << c.character;
        EXPECT_EQ(key->code, c.code) << "character " << c.character;
        EXPECT_EQ(key->keyClass, c.keyClass) << "character " << c.character;
    }
}

TEST(KeyboardMap, CharactersThatAreNoKeys) {
    // Case counts: 'x' and 'r' are keys but 'X' and 'R' are not, while C and V work in both. 'W',
    // 'E' and 'N' are codes of keys, yet typing them gives nothing.
    for (unsigned long c :
         std::initializer_list<unsigned long>{'X', 'N', 'R', 'W', 'E', 'A', 'S', 'P', 'I', ' ',
                                              '\r', '\n', 121ul, 0xB1ul, 0x10000ul}) {
        EXPECT_FALSE(mapTypedChar(c).has_value()) << "character " << c;
    }
}

// The keys a desktop keyboard gives by their virtual-key codes, with and without Ctrl.
TEST(KeyboardMap, DesktopAndControlKeys) {
    struct Case {
        unsigned long virtualKey;
        bool control;
        char code;  // '\0': no key
    };
    const Case cases[] = {
        {VK_RETURN, false, '='}, {VK_ESCAPE, false, 'C'}, {VK_DELETE, false, 'C'},
        {VK_F9, false, 'N'},     {'L', false, '\0'},      {'L', true, 'E'},
        {VK_F9, true, '\0'},     {'C', true, '\0'},       {'Z', true, '\0'},
    };
    for (const Case& c : cases) {
        const auto key = c.control ? mapControlKey(c.virtualKey) : mapDesktopKey(c.virtualKey);
        // An empty result is compared as '\0', so one check covers both keys and non-keys.
        EXPECT_EQ(key ? key->code : '\0', c.code)
            << "virtual key " << c.virtualKey << (c.control ? " with Ctrl" : "");
    }
}

// Every one of the 30 keypad keys can be reached from the keyboard, with its own class.
TEST(KeyboardMap, EveryKeypadKeyHasAKeyboardWayIn) {
    for (const KeyDef& key : keyTable) {
        bool reached = false;
        for (unsigned long c = 1; c < 128 && !reached; ++c)
            if (auto typed = mapTypedChar(c); typed && typed->code == key.code) reached = true;
        // Tried only when no character gave the code: in the tables above 'N' comes from F9 and
        // 'E' from Ctrl+L.
        for (unsigned long vk = 1; vk < 256 && !reached; ++vk) {
            for (auto mapped : {mapDesktopKey(vk), mapControlKey(vk)})
                if (mapped && mapped->code == key.code) {
                    // The class is compared with keyTable on this path only; a key reached by a
                    // character is matched by code alone.
                    EXPECT_EQ(mapped->keyClass, key.keyClass) << key.code;
                    reached = true;
                }
        }
        EXPECT_TRUE(reached) << "no keyboard way to the key " << key.code;
    }
}

// The window starts without the desktop's compose table (linux/program.cpp): no typed key may
// be a character only a dead key or the Compose key makes. Only ASCII is typed, and none of the
// spacing accents dead keys stand for (^ ` ' " ~).
TEST(KeyboardMap, NoKeyNeedsAComposedCharacter) {
    for (unsigned long c = 1; c <= 0x10FFFF; ++c) {
        if (!mapTypedChar(c)) continue;
        EXPECT_LT(c, 128ul) << "character " << c;
        EXPECT_EQ(std::string_view("^`'\"~").find(static_cast<char>(c)), std::string_view::npos)
            << "character " << c;
    }
}

}  // namespace
}  // namespace quillo
