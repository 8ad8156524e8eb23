// The end notice is a non-blocking pipe: one byte per end, read back in the wait.
#include "linux/stop_wait.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/host_services.h"

namespace quillo {

EndNotice::EndNotice() {
    if (::pipe2(ends_, O_CLOEXEC | O_NONBLOCK) != 0) ends_[0] = ends_[1] = -1;
}

EndNotice::~EndNotice() {
    for (int fd : ends_)
        if (fd >= 0) ::close(fd);
}

void EndNotice::notify() {
    const char byte = 1;
    // A full pipe already holds a notice.
    ssize_t written = ::write(ends_[1], &byte, 1);
    (void)written;
}

bool EndNotice::waitUnlessStopped() {
    if (ends_[0] < 0) return false;  // no pipe: the caller's own wait for the end follows
    pollfd watched[2] = {{ends_[0], POLLIN, 0}, {platform::host::stopSignalFd(), POLLIN, 0}};
    while (::poll(watched, 2, -1) < 0 && errno == EINTR) {
    }
    char bytes[64];
    while (::read(ends_[0], bytes, sizeof bytes) > 0) {
    }
    return (watched[1].revents & POLLIN) != 0;
}

}  // namespace quillo
