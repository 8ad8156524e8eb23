// The program in real SDL2 windows under a private Xvfb: starting it, finding its window,
// driving it with xdotool and waiting for it to end.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/x11/xvfb_server.h"

namespace quillo::test {

using x11_test::XvfbServer;
// The window tests' screen: on 800 x 800 the program's window fits at scale 2.
inline constexpr char kTestScreen[] = "800x800x24";

bool haveTool(const char* name);
// Starts `args` as a child process, on `display` when one is named; its standard error goes
// to `errorFile` when one is named. Its XDG_STATE_HOME is a folder of the running test's own,
// kept from one program to the next within the test.
pid_t spawn(const std::vector<std::string>& args, const std::string& display,
            const std::string& errorFile = "");
// Runs a shell command on `display`, its output dropped; the exit status of system().
int runTool(const std::string& command, const std::string& display);
// Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
bool requestWindowClose(const std::string& display, unsigned long window);
// Destroys the window from another client, with no close request before.
bool destroyWindow(const std::string& display, unsigned long window);
// Waits up to `seconds` for the child to end; true, with its status, when it did.
bool waitForExit(pid_t pid, int seconds, int& status);
// The ids of the windows whose name matches `name`, shown or not.
std::vector<std::string> windowIdsOf(const std::string& name, const std::string& display);
// The first shown window named Quillo; empty when none came within the state time-out. The
// window is made hidden and shown with its first finished picture, once the program waits for
// input: a start-up box is up by then, and keys sent now reach it (keys sent to a window not
// yet shown are lost).
std::string waitForWindow(const std::string& display);
// The window's WM_CLASS as "name.class".
std::string windowClassOf(const std::string& display, unsigned long window);
// The window's size as xdotool reports it, e.g. "480x640".
std::string windowSize(const std::string& window, const std::string& display);
// Waits for the program to end (killing it after ten seconds) and expects exit code 0.
void endProgram(pid_t program, int& status);

// The copy shortcut to the focused window, and the value it put on the clipboard. The test
// holds the clipboard until the program takes it, so an earlier copy never passes for this
// one; and as the program takes its input in order, the keys sent before have been taken
// too. "(nothing copied)" when the program took no clipboard within the state time-out.
std::string copiedValue(const std::string& display, const std::string& shortcut = "ctrl+c");

}  // namespace quillo::test
