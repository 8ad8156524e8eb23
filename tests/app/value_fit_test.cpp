// The fitting of a value text to its area, with a measure of 10 pixels a character: the text
// as it is when it fits, else the widest scientific form, never fewer than 6 digits, and for
// a value below 1 always its three.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "screen/value_fit.h"

namespace quillo {
namespace {

int tenPixelsEach(const wchar_t* text) {
    return 10 * static_cast<int>(std::wcslen(text));
}

struct FitCase {
    const wchar_t* text;  // as the core writes it for value
    double value;
    int width;
    const wchar_t* shown;
};

constexpr double kCube = 123456789.0 * 123456789.0 * 123456789.0;  // 1.8816763717891548e24

const FitCase kFitCases[] = {
    // Texts that fit are drawn as they are, whatever their value.
    {L"12345.67", 12345.67, 158, L"12345.67"},
    {L"0.004", 0.004, 50, L"0.004"},
    {L"0.00", 0.0, 40, L"0.00"},
    {L"1234567890123.00", 1234567890123.0, 160, L"1234567890123.00"},
    // One character too wide: as many digits as 15 or 14 characters hold.
    {L"1234567890123.00", 1234567890123.0, 159, L"1.234567890e+12"},
    {L"1881676371789154785165312.00", kCube, 158, L"1.881676372e+24"},
    {L"1881676371789154785165312.00", kCube, 149, L"1.88167637e+24"},
    {L"-1881676371789154785165312.00", -kCube, 158, L"-1.88167637e+24"},
    // The core's six-digit short form gets the digits that fit as well.
    {L"1.88168e+28", kCube * 1e4, 158, L"1.881676372e+28"},
    {L"1e+300", 1e300, 158, L"1.00000000e+300"},
    {L"-1e+300", -1e300, 300, L"-1.00000000000000e+300"},
    // Never fewer than 6 digits, in an area too narrow even for them.
    {L"1881676371789154785165312.00", kCube, 40, L"1.88168e+24"},
    // Below 1 three significant digits, in the scientific form where the decimals do not
    // fit; the core's scientific form of a small value is not widened.
    {L"0.000000001", 1e-9, 110, L"0.000000001"},
    {L"0.000000001", 1e-9, 109, L"1e-09"},
    {L"-0.0000000000000123", -1.23456e-14, 150, L"-1.23e-14"},
    {L"-1e-300", -1e-300, 158, L"-1e-300"},
    {L"4.94e-324", 5e-324, 158, L"4.94e-324"},
    // Not numbers: as they are.
    {L"e", 0.0, 5, L"e"},
    // Before the first layout there is no area to fit to.
    {L"1881676371789154785165312.00", kCube, 0, L"1881676371789154785165312.00"},
};

TEST(ValueFit, TheTextWhenItFitsElseTheWidestScientificForm) {
    for (const FitCase& c : kFitCases) {
        wchar_t shown[kValueTextCapacity];
        fitValueText(c.text, c.value, c.width, tenPixelsEach, shown);
        EXPECT_EQ(std::wstring(shown), c.shown) << "text " << c.text << " width " << c.width;
    }
}

}  // namespace
}  // namespace quillo
