// The program in real SDL2 windows under a private Xvfb: starting it, finding its window,
// driving it with xdotool and waiting for it to end.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace quillo::test {

bool haveTool(const char* name);
// Starts `args` as a child process, on `display` when one is named; its standard error goes
// to `errorFile` when one is named.
pid_t spawn(const std::vector<std::string>& args, const std::string& display,
            const std::string& errorFile = "");
// Runs a shell command on `display`, its output dropped; the exit status of system().
int runTool(const std::string& command, const std::string& display);
// Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
bool requestWindowClose(const std::string& display, unsigned long window);
// Destroys the window from another client, with no close request before.
bool destroyWindow(const std::string& display, unsigned long window);
bool waitForExit(pid_t pid, int seconds, int& status);
// The ids of the windows whose name matches `name`.
std::vector<std::string> windowIdsOf(const std::string& name, const std::string& display);
// The first window named Quillo; empty when none came within ten seconds.
std::string waitForWindow(const std::string& display);
// The window's WM_CLASS as "name.class".
std::string windowClassOf(const std::string& display, unsigned long window);
// The window's size as xdotool reports it, e.g. "480x640".
std::string windowSize(const std::string& window, const std::string& display);
// Waits for the program to end (killing it after ten seconds) and expects exit code 0.
void endProgram(pid_t program, int& status);

// A private Xvfb display for one test, ended with the test (or before, by `stop`).
class XvfbDisplay {
  public:
    bool start();
    // Ends the server now, as a display that goes away.
    void stop();
    ~XvfbDisplay() { stop(); }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    pid_t pid_ = -1;
};

}  // namespace quillo::test
