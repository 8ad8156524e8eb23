/*
 * Holds the fixed table that ties each key code to its label and class, and looks a key up by its
 * code with a linear scan.
 */
#include "keys/key_table.h"

namespace quillo {

namespace {
constexpr KeyClass kEntry = KeyClass::entry;
constexpr KeyClass kParen = KeyClass::parenthesis;
constexpr KeyClass kResult = KeyClass::result;
constexpr KeyClass kOperator = KeyClass::operation;
constexpr KeyClass kInsert = KeyClass::insert;
constexpr KeyClass kStore = KeyClass::store;
}  // namespace

// Order is position: each pair of source lines is one keypad row, so '=' at index 27 is row 4,
// column 3. Moving an entry moves the key.
const KeyDef keyTable[kKeyCount] = {
    {'%', L" % ", kOperator}, {'R', L" Mr", kInsert},      {'W', L" M+", kStore},
    {'E', L" MC", kStore},    {'C', L" C ", kResult},      {'<', L" < ", kEntry},
    {'A', L"+p%", kInsert},   {'7', L" 7 ", kEntry},       {'8', L" 8 ", kEntry},
    {'9', L" 9 ", kEntry},    {'+', L" + ", kOperator},    {'x', L" x ", kOperator},
    {'S', L"-p%", kInsert},   {'4', L" 4 ", kEntry},       {'5', L" 5 ", kEntry},
    {'6', L" 6 ", kEntry},    {'-', L" - ", kOperator},    {'/', L" / ", kOperator},
    {'P', L" P ", kStore},    {'1', L" 1 ", kEntry},       {'2', L" 2 ", kEntry},
    {'3', L" 3 ", kEntry},    {'N', L" \u00B1 ", kResult}, {'I', L"1/x", kResult},
    {'V', L" Vx", kResult},   {'0', L" 0 ", kEntry},       {'.', L" . ", kEntry},
    {'=', L" = ", kResult},   {'(', L" ( ", kParen},       {')', L" ) ", kParen},
};

const KeyDef* findKey(char code) {
    // Codes are compared exactly, so 'x' is found and 'X' is not. The result points into the table
    // and stays valid for the whole run.
    for (const KeyDef& key : keyTable) {
        if (key.code == code) return &key;
    }
    return nullptr;
}

}  // namespace quillo
