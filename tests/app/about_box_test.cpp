// The About box as drawn: its text centred in the full-screen dialog, where the dialog units of
// the font the template names place it.
#include <cstdlib>

#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace quillo::test {
namespace {

using AboutBoxTest = AppFixture;

TEST_F(AboutBoxTest, TextInkIsCentredWithinOneDevicePixel) {
    startProgram();
    RECT dialog{};
    std::vector<COLORREF> screen;
    platform::setBoxHook([&](const platform::BoxOpened& box) {
        GetWindowRect(box.window, &dialog);
        screen = platform::deviceScreen();
        return platform::BoxReply::answerOk;
    });
    command(IDM_ABOUT);
    ASSERT_FALSE(screen.empty());
    const int width = platform::deviceWidth();
    // The text lies below the icon (25 to 45 dialog units down): the caption and the icon are
    // left out by starting well below them, the border by staying one pixel inside.
    const int top = dialog.top + 110;
    int first = -1, last = -1;
    for (int x = dialog.left + 1; x < dialog.right - 1; ++x)
        for (int y = top; y < dialog.bottom - 1; ++y)
            if (screen[static_cast<std::size_t>(y) * width + x] != RGB(255, 255, 255)) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    ASSERT_GE(first, 0) << "no text drawn below y " << top;
    // Twice each middle, to compare whole numbers: the ink's and the dialog's.
    const int inkMiddle2 = first + last + 1;
    const int dialogMiddle2 = static_cast<int>(dialog.left + dialog.right);
    EXPECT_LE(std::abs(inkMiddle2 - dialogMiddle2), 2)
        << "ink from x " << first << " to " << last << ", dialog from " << dialog.left << " to "
        << dialog.right;
}

}  // namespace
}  // namespace quillo::test
