// The watcher thread and the events that wake the window's loop.
#include "platform/device/sdl/sdl_wake.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/device/device_record.h"

namespace platform::sdl {

namespace {

// The loop's words to the watcher, one byte each on the control pipe.
constexpr char kLookAgain = 'R';  // the descriptors changed
constexpr char kTaken = 'A';      // what woke the loop has been taken
constexpr char kEnd = 'Q';

// The event's code: a descriptor woke the loop and the watcher waits for `wakeTaken`, or a
// message was posted from another thread.
constexpr Sint32 kDescriptorWake = 1;
constexpr Sint32 kPostWake = 2;

struct Waker {
    Uint32 eventType = 0;  // 0: none registered
    int control[2] = {-1, -1};
    std::atomic<int> endpointFd{-1};
    std::atomic<int> stopSignalFd{-1};
    bool descriptorWoke = false;  // the loop's own: a wake it has not yet answered
    std::thread watcher;
};

Waker& waker() {
    static Waker state;
    return state;
}

// False when SDL's queue took no event (it is full).
bool sendWake(Sint32 code) {
    SDL_Event event{};
    event.type = waker().eventType;
    event.user.code = code;
    return SDL_PushEvent(&event) > 0;
}

// Called under the lock of the cross-thread posts, so it never runs once `stopWaker` has
// taken the hook away.
void wakeForPost() {
    sendWake(kPostWake);
}

// The next word of the loop; kEnd when the pipe fails.
char readWord(int fd) {
    for (;;) {
        char word = 0;
        const ssize_t count = read(fd, &word, 1);
        if (count == 1) return word;
        if (count < 0 && errno == EINTR) continue;
        return kEnd;
    }
}

void watch(Waker* w) {
    for (;;) {
        pollfd watched[] = {{w->control[0], POLLIN, 0},
                            {w->endpointFd.load(), POLLIN, 0},
                            {w->stopSignalFd.load(), POLLIN, 0}};
        if (poll(watched, 3, -1) < 0) {
            if (errno == EINTR) continue;  // a stop signal handled on this thread
            return;
        }
        if (watched[0].revents != 0) {
            if (readWord(w->control[0]) == kEnd) return;
            continue;
        }
        if (!sendWake(kDescriptorWake)) {
            // A full queue: the loop is busy with it, and is asked again a moment later.
            pollfd control{w->control[0], POLLIN, 0};
            poll(&control, 1, 10);
            continue;
        }
        // The descriptors stay readable until the loop has taken their requests.
        for (char word = readWord(w->control[0]); word != kTaken; word = readWord(w->control[0])) {
            if (word == kEnd) return;
        }
    }
}

void tell(char word) {
    const int fd = waker().control[1];
    if (fd < 0) return;
    while (write(fd, &word, 1) < 0 && errno == EINTR) {
    }
}

}  // namespace

bool startWaker() {
    Waker& w = waker();
    if (w.eventType != 0) return true;
    const Uint32 type = SDL_RegisterEvents(1);
    if (type == static_cast<Uint32>(-1)) return false;
    if (pipe2(w.control, O_CLOEXEC) != 0) {
        w.control[0] = w.control[1] = -1;
        return false;
    }
    // The loop never blocks on its words: one waiting is as good as many.
    fcntl(w.control[1], F_SETFL, O_NONBLOCK);
    w.eventType = type;
    w.watcher = std::thread(watch, &w);
    setCrossThreadWake(wakeForPost);
    return true;
}

void stopWaker() {
    Waker& w = waker();
    if (w.eventType == 0) return;
    setCrossThreadWake(nullptr);
    tell(kEnd);
    if (w.watcher.joinable()) w.watcher.join();
    close(w.control[0]);
    close(w.control[1]);
    w.control[0] = w.control[1] = -1;
    w.endpointFd = -1;
    w.stopSignalFd = -1;
    w.descriptorWoke = false;
    w.eventType = 0;
}

void watchDescriptors(int endpointFd, int stopSignalFd) {
    Waker& w = waker();
    if (w.eventType == 0) return;
    if (w.endpointFd.load() == endpointFd && w.stopSignalFd.load() == stopSignalFd) return;
    w.endpointFd = endpointFd;
    w.stopSignalFd = stopSignalFd;
    tell(kLookAgain);
}

void noteWakeEvent(const SDL_Event& event) {
    Waker& w = waker();
    if (w.eventType != 0 && event.type == w.eventType && event.user.code == kDescriptorWake)
        w.descriptorWoke = true;
}

void wakeTaken() {
    Waker& w = waker();
    if (!w.descriptorWoke) return;
    w.descriptorWoke = false;
    tell(kTaken);
}

}  // namespace platform::sdl
