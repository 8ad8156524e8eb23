// The value displays on the screen: every value, however large or small, is drawn whole
// inside its area, and the text drawn (the one `show` prints) reads back as the value.
#include <cmath>
#include <cwchar>
#include <sstream>
#include <string>

#include "base/fixed_text.h"
#include "engine/refresh.h"
#include "linux/script_runner.h"
#include "screen/palette.h"
#include "tests/app/app_fixture.h"

namespace quillo::test {
namespace {

// Significant digits of a scientific text's mantissa.
int mantissaDigits(const std::wstring& text) {
    int digits = 0;
    for (wchar_t c : text) {
        if (c == L'e') break;
        if (c >= L'0' && c <= L'9') ++digits;
    }
    return digits;
}

class ValueDisplayTest : public AppFixture {
  protected:
    // Shows value as the result of an expression, in Area (m² and cm²).
    void showValue(double value) {
        assignText(state().exprText, "1");
        state().currentValue = value;
        refresh(app().calc, false);
        redrawResults(app().screen, app().mainWindow);
        runUntilIdle();
    }
    // The leftmost column of value area k with ink in it, or -1.
    int leftmostInk(int k) const {
        const RECT& r = layout().valueRect[k];
        for (int x = r.left; x < r.right; ++x) {
            for (int y = r.top; y < r.bottom; ++y) {
                if (clientPixel(x, y) != kLightColour) return x;
            }
        }
        return -1;
    }
    // The value lines that `show` prints, as drawn.
    static std::wstring shownLine(const std::string& name) {
        std::istringstream lines(showText());
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind(name + ": ", 0) == 0) {
                const std::string text = line.substr(name.size() + 2);
                return std::wstring(text.begin(), text.end());
            }
        }
        return L"(no " + std::wstring(name.begin(), name.end()) + L" line)";
    }
    // The text drawn in row k (as `show` prints it) lies inside its area and reads back
    // close to the value: below 1 within half a unit of its third significant digit, from 1
    // on within half a unit of the last of at least 6 digits in the scientific form, within
    // 0.005 in the two-decimal one.
    void expectDrawnWhole(int k, double value) const {
        const std::wstring text = shownLine(k == 0 ? "value1" : "value2");
        const std::wstring what = L"row " + std::to_wstring(k) + L" \"" + text + L"\"";
        EXPECT_GT(leftmostInk(k), layout().valueRect[k].left) << "cut at the left: " << what;
        wchar_t* end = nullptr;
        const double back = std::wcstod(text.c_str(), &end);
        ASSERT_EQ(*end, L'\0') << "not a number: " << what;
        if (std::fabs(value) < 1) {
            EXPECT_LE(std::fabs(back - value), 5e-3 * std::fabs(value)) << what;
        } else if (text.find(L'e') != std::wstring::npos) {
            EXPECT_GE(mantissaDigits(text), 6) << what;
            EXPECT_LE(std::fabs(back - value), 5e-6 * std::fabs(value)) << what;
        } else {
            EXPECT_LE(std::fabs(back - value), 0.005 + 1e-15 * std::fabs(value)) << what;
        }
    }
};

TEST_F(ValueDisplayTest, EveryValueIsDrawnWholeAndReadsBack) {
    startProgram();
    const double cube = 123456789.0 * 123456789.0 * 123456789.0;
    struct Case {
        double value;
        const char* kind;
    };
    const Case cases[] = {
        {cube, "two decimals, wider than the area"},
        {-cube, "two decimals, wider than the area"},
        {1e27, "two decimals, wider than the area"},
        {1e15, "two decimals, wider than the area"},
        {1e300, "the core's short form"},
        {-1e300, "the core's short form"},
        {999999999999.99, "two decimals, wider in the second row only"},
        {-12345.678, "two decimals that fit"},
        {1e-300, "small, in the scientific form"},
        {-1e-300, "small, in the scientific form"},
        {1.23456e-18, "small, its decimals wider than the area"},
        {0.004, "small"},
        {-0.5, "small"},
        {0.00328084, "small"},
    };
    for (const Case& c : cases) {
        showValue(c.value);
        SCOPED_TRACE(testing::Message() << c.value << ", " << c.kind);
        expectDrawnWhole(0, state().currentValue);
        expectDrawnWhole(1, state().convertedValue);
    }
}

// Typed: the 25-digit product whose two-decimal text, wider than the area, the core keeps.
TEST_F(ValueDisplayTest, TypedLargeProductIsShownInScientificForm) {
    startProgram();
    typeText(L"123456789x123456789x123456789");
    EXPECT_NE(shownLine("value1").find(L"e+24"), std::wstring::npos) << shownLine("value1");
    expectDrawnWhole(0, state().currentValue);
    expectDrawnWhole(1, state().convertedValue);
    // The digits beyond the shortest form that reads back as the same double are zeros.
    EXPECT_STREQ(state().valueOneText, L"1881676371789154800000000.00") << "the core's text";
}

}  // namespace
}  // namespace quillo::test
