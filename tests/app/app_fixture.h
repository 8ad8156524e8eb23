// An in-process run of the program on the headless device, started fresh for each test,
// with the boxes it opens recorded and answered with OK.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app_shell.h"
#include "platform/device/device.h"

namespace quillo::test {

class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program; files may be put into `folder` before.
    void startProgram();
    void prepareFolder();

    void command(int id);
    void typeText(const std::wstring& text);
    // Pen-down and pen-up at a client point of the main window.
    void penDown(int x, int y);
    void penUp(int x, int y);
    void pressKey(char code);
    void runUntilIdle();

    POINT toScreen(int x, int y) const;
    COLORREF clientPixel(int x, int y) const;
    CalcState& state() const { return app().calc.state; }
    const ScreenLayout& layout() const { return app().screen.layout; }
    std::wstring categoryButtonText() const;

    std::filesystem::path folder;
    // The device's help viewer, set before startProgram; empty: the run's own (none headless).
    std::string helpViewer;
    std::vector<platform::BoxOpened> boxes;
    // Called for each box while it is open, before it is answered.
    std::function<void(const platform::BoxOpened&)> onBox;
    // Called when the device runs dry while a menu is open.
    std::function<void(const platform::OpenMenuInfo&)> onMenu;
};

}  // namespace quillo::test
