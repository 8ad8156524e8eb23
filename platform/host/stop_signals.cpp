// Stop signals (SIGTERM, SIGHUP, SIGINT) caught through a self-pipe: the handler only writes the
// signal's number into a non-blocking pipe, and the program's loop, which watches the pipe, closes
// as its close button would, so the settings are saved on the main thread and not in the handler.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/host/host_services.h"

namespace platform::host {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Written by the handler, so a plain pair of descriptors set once before any handler runs.
int pipeEnds[2] = {-1, -1};
// Set by the handler once it has written: the loop, which asks at every message, reads the
// pipe only when a signal came, instead of making a system call each time. Lock-free, so the
// handler may set it on any thread.
std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Async-signal-safe: write(2) and a lock-free store only, errno kept. A full pipe loses nothing
// that matters: one byte waiting is as good as many.
void noteStopSignal(int signalNumber) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    ssize_t written = write(pipeEnds[1], &byte, 1);
    (void)written;
    signalled.store(true);
    errno = savedErrno;
}

}  // namespace

bool catchStopSignals() {
    if (pipeEnds[0] >= 0) return true;
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        return false;
    }
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume: the pipe, not EINTR, tells the loop.
    action.sa_flags = SA_RESTART;
    bool installed = true;
    for (int signalNumber : kStopSignals) {
        // A signal ignored when the program started (a background job's SIGINT, nohup's SIGHUP)
        // stays ignored, as the shell that started it expects.
        struct sigaction before {};
        if (sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        installed = sigaction(signalNumber, &action, nullptr) == 0 && installed;
    }
    return installed;
}

int stopSignalFd() {
    return pipeEnds[0];
}

bool takeStopSignal() {
    // Cleared before the pipe is drained: a signal after this point sets it again.
    if (pipeEnds[0] < 0 || !signalled.exchange(false)) return false;
    bool arrived = false;
    char bytes[16];
    for (;;) {
        ssize_t count = read(pipeEnds[0], bytes, sizeof bytes);
        if (count > 0) {
            arrived = true;
        } else if (count == 0 || errno != EINTR) {
            return arrived;  // drained (EAGAIN)
        }
    }
}

}  // namespace platform::host
