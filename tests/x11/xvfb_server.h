// A private Xvfb server for one test. The server itself picks a free display number
// (-displayfd) and reports it once it takes connections, so tests running side by side never
// race for a number and never connect too early.
#pragma once

#include <sys/types.h>

#include <string>

namespace x11_test {

class XvfbServer {
  public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer() { stop(); }

    // Starts Xvfb with one screen of `screen` (width x height x depth), at `dpi` dots per inch
    // when given (0: the server's default); false when the server did not report its display
    // within the state time-out.
    bool start(const std::string& screen, int dpi = 0);
    // Ends the server now, as a display that goes away.
    void stop();
    // The display, e.g. ":3"; empty before a successful start.
    const std::string& name() const { return name_; }

  private:
    bool startOnce(const std::string& screen, int dpi);

    std::string name_;
    pid_t pid_ = -1;
};

}  // namespace x11_test
