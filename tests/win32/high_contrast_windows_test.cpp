// The palette on the real Windows API: when the system says high contrast is on, the window is
// drawn with what GetSysColor gives. Wine always says it is off (and refuses to turn it on), so
// the test answers SPI_GETHIGHCONTRAST itself, through this executable's import of the call.
#include <gtest/gtest.h>
#include <windows.h>

#include "convert/unit_catalog.h"
#include "screen/keypad.h"
#include "screen/painting.h"

// The import table's slot of the call, which every caller in this executable goes through.
extern "C" void* __imp_SystemParametersInfoW;

namespace quillo {
namespace {

BOOL WINAPI highContrastOn(UINT action, UINT, PVOID value, UINT) {
    if (action != SPI_GETHIGHCONTRAST) return FALSE;
    auto* answer = static_cast<HIGHCONTRASTW*>(value);
    if (answer->cbSize != sizeof(HIGHCONTRASTW)) return FALSE;
    answer->dwFlags = HCF_HIGHCONTRASTON;
    return TRUE;
}

void setImport(void* call) {
    DWORD was = 0;
    ASSERT_TRUE(VirtualProtect(&__imp_SystemParametersInfoW, sizeof(void*), PAGE_READWRITE, &was));
    __imp_SystemParametersInfoW = call;
    VirtualProtect(&__imp_SystemParametersInfoW, sizeof(void*), was, &was);
}

// The screen drawn into a bitmap of the device's size, read back pixel by pixel.
class PaintedScreen {
  public:
    PaintedScreen() {
        initUnitCatalog(calc_.units);
        screen_.calc = &calc_;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;  // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~PaintedScreen() {
        SelectObject(dc_, old_);
        releaseScreenFont(screen_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Screen& screen() { return screen_; }
    void paint() { paintScreen(screen_, dc_, RECT{0, 0, kWidth, kHeight}); }
    COLORREF pixel(int x, int y) const { return GetPixel(dc_, x, y); }
    // A point inside key (col, row), clear of its label and grid lines.
    COLORREF keyFace(int col, int row) const {
        const ScreenLayout& l = screen_.layout;
        return pixel(l.colX[col] + 4, l.rowY[row] + 4);
    }

  private:
    static constexpr int kWidth = 238, kHeight = 266;
    Calculator calc_;
    Screen screen_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

TEST(HighContrastWindows, TheSystemColoursPaintTheKeysAndTheTextAreas) {
    PaintedScreen shown;
    shown.screen().palette = currentPalette();
    shown.paint();
    EXPECT_EQ(shown.keyFace(4, 1), kKeypadFill) << "high contrast off: the handheld's colours";

    void* const real = __imp_SystemParametersInfoW;
    setImport(reinterpret_cast<void*>(&highContrastOn));
    shown.screen().palette = currentPalette();
    setImport(real);
    ASSERT_NE(GetSysColor(COLOR_BTNFACE), kKeypadFill) << "the system's colours tell apart";
    shown.paint();
    EXPECT_EQ(shown.keyFace(4, 1), GetSysColor(COLOR_BTNFACE)) << "the key +";
    EXPECT_EQ(shown.keyFace(1, 1), GetSysColor(COLOR_WINDOW)) << "the key 7";
    EXPECT_EQ(shown.keyFace(4, 0), GetSysColor(COLOR_BTNFACE)) << "the key C";
    const RECT value = shown.screen().layout.valueRect[0];
    EXPECT_EQ(shown.pixel(value.left + 2, value.top + 2), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(shown.pixel(100, 54), GetSysColor(COLOR_WINDOWTEXT)) << "the separator";
}

}  // namespace
}  // namespace quillo
