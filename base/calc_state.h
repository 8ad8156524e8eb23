// CalcState: everything the calculator and the converter remember between two events.
#pragma once

#include <cstdint>

namespace quillo {

inline constexpr int kCategoryCount = 14;
inline constexpr int kTemperatureCategory = 0;
inline constexpr int kCurrencyCategory = 13;

inline constexpr int kExprCapacity = 128;      // 127 characters and the terminator
inline constexpr int kValueTextCapacity = 32;  // 31 characters and the terminator
inline constexpr int kRatesDateCapacity = 12;  // at most 10 characters are ever stored

// Minus sign of a negative leading number in exprText, shown as U+00AC.
inline constexpr char signChar = '\xAC';

// What the value displays and the expression line show after a calculation error.
inline constexpr wchar_t errorText[] = L"e";

// lastChar while the expression is empty or holds the result a result key just produced.
inline constexpr char resultChar = '>';

// 2^-23, the single-precision machine epsilon: a result this close to a whole number other
// than 0 is written as that number.
inline constexpr double tolerance = 1.0 / 8388608.0;

// A number that a result key, start-up, a history line or an insert key wrote into exprText
// at [start, end) with its text rounded: while the text there is as it was written, the
// number is worth its full value. An expression holds at most 16 numbers.
struct KeptNumber {
    std::int32_t start;
    std::int32_t end;
    double value;
};
inline constexpr int kKeptNumberCapacity = 16;
struct KeptNumbers {
    KeptNumber entries[kKeptNumberCapacity] = {};
    std::int32_t count = 0;
};

struct CalcState {
    char exprText[kExprCapacity] = {};
    wchar_t displayText[kExprCapacity] = {};
    char lastChar = '#';
    // The count of leading characters of exprText that a result key (or start-up) wrote, 0
    // when it begins otherwise: a number among them is read back however long it is, while a
    // number typed by hand is read from at most 31 characters.
    std::int32_t resultLength = 0;
    KeptNumbers keptNumbers;
    double currentValue = 0.0;
    wchar_t valueOneText[kValueTextCapacity] = L"0.00";
    double convertedValue = 0.0;
    wchar_t valueTwoText[kValueTextCapacity] = L"0.00";

    std::int32_t version = 0;
    std::int32_t category = 0;
    double display = 0.0;
    std::int32_t unitOne[kCategoryCount] = {};
    std::int32_t unitTwo[kCategoryCount] = {};
    double memory[kCategoryCount] = {};
    double percent[kCategoryCount] = {};

    wchar_t ratesDate[kRatesDateCapacity] = {};

    std::int32_t pressedCol = 0;
    std::int32_t pressedRow = 0;
    std::int32_t pickerRow = 0;
    bool keyHeld = false;
};

}  // namespace quillo
