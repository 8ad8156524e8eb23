// Starting and ending a private Xvfb server.
#include "tests/x11/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include "tests/x11/wait_until.h"

// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

namespace x11_test {

namespace {

// Reads the display number the server writes to `fd` (digits, then a line feed) once it takes
// connections; empty when the server ends or stays silent until the time-out.
std::string readDisplayNumber(int fd) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kStateTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd reader{fd, POLLIN, 0};
        if (poll(&reader, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
        char c = 0;
        if (read(fd, &c, 1) != 1) return {};  // the server ended
        if (c == '\n') return number;
        number += c;
    }
    return {};
}

// Whether a client can connect to `display` now.
bool takesClients(const std::string& display) {
    ::Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    XCloseDisplay(x);
    return true;
}

}  // namespace

bool XvfbServer::start(const std::string& screen, int dpi) {
    // A server that reports its display but then takes no client (seen rarely while many
    // servers start at once) is replaced by a fresh start.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (startOnce(screen, dpi) && takesClients(name_)) return true;
        stop();
        name_.clear();
    }
    return false;
}

bool XvfbServer::startOnce(const std::string& screen, int dpi) {
    stop();
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
        // Only the writing end goes on to the server; no other child inherits either end.
        fcntl(report[1], F_SETFD, 0);
        const std::string fd = std::to_string(report[1]);
        // -noreset: an X server resets when its last client leaves and refuses connections
        // meanwhile, so a program that closes its display and opens it again (a device stopped
        // and started, a window run after a probe) would find none.
        const std::string dots = std::to_string(dpi);
        if (dpi > 0)
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-dpi",
                   dots.c_str(), "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(report[1]);
    const std::string number = pid_ > 0 ? readDisplayNumber(report[0]) : "";
    close(report[0]);
    if (number.empty()) {
        stop();
        return false;
    }
    name_ = ":" + number;
    return true;
}

void XvfbServer::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace x11_test
