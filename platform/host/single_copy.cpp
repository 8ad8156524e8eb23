// The single-copy endpoint: a listening Unix-domain socket per published key. A second copy
// connects to find the first (a connection that sends nothing) and sends one byte to ask it to
// come to the front. Both sides check the other's uid, so a process of another user is never
// believed nor obeyed. The publishing side waits on an epoll set that holds the listener and the
// accepted connections whose byte has not arrived yet, so polling never blocks and a request that
// comes a moment after its connection is not lost.
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/host/endpoint_path.h"
#include "platform/host/host_services.h"

namespace platform::host {

namespace {

constexpr char kRaiseRequest = 'R';
constexpr int kListenBacklog = 8;
constexpr std::size_t kPendingCapacity = 8;
constexpr int kConnectTimeoutSeconds = 1;
constexpr int kLockAttempts = 8;

struct EndpointState {
    std::string socketPath;
    dev_t socketDevice = 0;
    ino_t socketInode = 0;
    int listenFd = -1;
    int waitFd = -1;
    std::array<int, kPendingCapacity> pendingFds{-1, -1, -1, -1, -1, -1, -1, -1};
    std::size_t nextPendingSlot = 0;
};

EndpointState& endpointState() {
    static EndpointState state;
    return state;
}

// Owns one descriptor for the length of a step.
struct ScopedFd {
    int fd = -1;
    explicit ScopedFd(int value) : fd(value) {}
    ScopedFd(ScopedFd&& other) noexcept : fd(other.release()) {}
    ScopedFd& operator=(ScopedFd&& other) noexcept {
        if (this != &other) {
            if (fd >= 0) close(fd);
            fd = other.release();
        }
        return *this;
    }
    ~ScopedFd() {
        if (fd >= 0) close(fd);
    }
    int release() {
        int value = fd;
        fd = -1;
        return value;
    }
    explicit operator bool() const { return fd >= 0; }
};

bool fillAddress(const std::string& path, sockaddr_un& address) {
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool peerIsSameUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return length == sizeof(credentials) && credentials.uid == geteuid();
}

// A listener whose backlog is full makes connect wait; the send timeout bounds that wait.
ScopedFd connectTo(const std::string& path) {
    sockaddr_un address;
    if (!fillAddress(path, address)) return ScopedFd(-1);
    ScopedFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return fd;
    timeval timeout{kConnectTimeoutSeconds, 0};
    setsockopt(fd.fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    if (connect(fd.fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        return ScopedFd(-1);
    }
    return fd;
}

ScopedFd connectToSameUser(std::string_view key) {
    ScopedFd fd = connectTo(endpointPath(key));
    if (fd && !peerIsSameUser(fd.fd)) return ScopedFd(-1);
    return fd;
}

// Serialises the check-and-replace of a stale socket between copies starting at the same time.
// The one who ends an endpoint removes the lock file while holding it; a copy that was waiting
// on the removed file then finds another file (or none) at the name, and locks again.
ScopedFd lockEndpoint(const std::string& socketPath) {
    const std::string lockPath = socketPath + ".lock";
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        ScopedFd fd(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!fd || flock(fd.fd, LOCK_EX) != 0) return ScopedFd(-1);
        struct stat held {};
        struct stat named {};
        if (fstat(fd.fd, &held) == 0 && lstat(lockPath.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            return fd;
        }
    }
    return ScopedFd(-1);
}

// The lock of an endpoint when nobody else holds it at this moment; a copy in the middle of its
// start holds it, and is waited for by nobody.
ScopedFd tryLockEndpoint(const std::string& socketPath) {
    const std::string lockPath = socketPath + ".lock";
    ScopedFd fd(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    struct stat held {};
    struct stat named {};
    if (!fd || flock(fd.fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd.fd, &held) != 0 ||
        lstat(lockPath.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev)
        return ScopedFd(-1);
    return fd;
}

ScopedFd bindListener(const std::string& path) {
    sockaddr_un address;
    if (!fillAddress(path, address)) return ScopedFd(-1);
    ScopedFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd) return fd;
    if (bind(fd.fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        return ScopedFd(-1);
    }
    chmod(path.c_str(), 0600);
    if (listen(fd.fd, kListenBacklog) != 0) {
        unlink(path.c_str());
        return ScopedFd(-1);
    }
    return fd;
}

// True when `path` is a socket of ours that nobody listens on any more, and it was removed.
bool removeStaleSocket(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    if (!S_ISSOCK(info.st_mode) || info.st_uid != geteuid()) return false;
    sockaddr_un address;
    if (!fillAddress(path, address)) return false;
    ScopedFd probe(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!probe) return false;
    if (connect(probe.fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 ||
        errno != ECONNREFUSED) {
        return false;
    }
    return unlink(path.c_str()) == 0;
}

// Whether a live socket is bound to `path`, from the kernel's table of Unix sockets, which
// lists the path of every bound one: the sweep below must not connect to a live copy's
// endpoint, which would wake that idle window for nothing. Nothing when the table cannot be
// read (the sweep then asks by connecting).
std::optional<bool> socketIsBound(const std::string& path) {
    std::ifstream table("/proc/net/unix");
    if (!table) return std::nullopt;
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        const std::size_t at = line.rfind(' ');
        if (at != std::string::npos && line.compare(at + 1, std::string::npos, path) == 0)
            return true;
    }
    return false;
}

// What windows that were killed left in the runtime folder: their sockets, which nobody
// listens on any more, and lock files. Each is removed under its lock, as its own process would
// have removed it; a live copy's socket stays, and a lock a copy holds in its start is left to
// it. A lock file is only needed while it is held, so it goes in any case.
void removeDeadEndpoints(const std::string& ownPath) {
    const std::filesystem::path folder = std::filesystem::path(ownPath).parent_path();
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.ends_with(".lock")) name.resize(name.size() - 5);
        const std::string socketPath = (folder / name).string();
        if (!isEndpointSocketName(name) || socketPath == ownPath) continue;
        if (socketIsBound(socketPath).value_or(false)) continue;
        ScopedFd lock = tryLockEndpoint(socketPath);
        if (!lock) continue;
        removeStaleSocket(socketPath);
        unlink((socketPath + ".lock").c_str());
    }
}

bool startListening(EndpointState& state, const std::string& path) {
    ScopedFd listener = bindListener(path);
    if (!listener && errno == EADDRINUSE && removeStaleSocket(path)) listener = bindListener(path);
    if (!listener) return false;
    struct stat info {};
    ScopedFd waiter(epoll_create1(EPOLL_CLOEXEC));
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener.fd;
    if (!waiter || stat(path.c_str(), &info) != 0 ||
        epoll_ctl(waiter.fd, EPOLL_CTL_ADD, listener.fd, &event) != 0) {
        unlink(path.c_str());
        return false;
    }
    state.socketPath = path;
    state.socketDevice = info.st_dev;
    state.socketInode = info.st_ino;
    state.listenFd = listener.release();
    state.waitFd = waiter.release();
    return true;
}

void closePending(EndpointState& state, std::size_t slot) {
    int& fd = state.pendingFds[slot];
    if (fd < 0) return;
    epoll_ctl(state.waitFd, EPOLL_CTL_DEL, fd, nullptr);
    close(fd);
    fd = -1;
}

// When every slot is taken, the oldest connection gives way: a silent peer cannot shut out
// later requests.
void addPending(EndpointState& state, int fd) {
    std::size_t slot = state.nextPendingSlot;
    state.nextPendingSlot = (slot + 1) % kPendingCapacity;
    closePending(state, slot);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    if (epoll_ctl(state.waitFd, EPOLL_CTL_ADD, fd, &event) != 0) {
        close(fd);
        return;
    }
    state.pendingFds[slot] = fd;
}

void acceptConnections(EndpointState& state) {
    for (;;) {
        int fd = accept4(state.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == ECONNABORTED || errno == EINTR) continue;
            return;
        }
        if (peerIsSameUser(fd)) {
            addPending(state, fd);
        } else {
            close(fd);
        }
    }
}

// A connection is done once it gave its byte or closed; one still silent is kept for later.
bool readRequests(EndpointState& state) {
    bool raiseAsked = false;
    for (std::size_t slot = 0; slot < kPendingCapacity; ++slot) {
        if (state.pendingFds[slot] < 0) continue;
        char request = 0;
        ssize_t count = recv(state.pendingFds[slot], &request, 1, MSG_DONTWAIT);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        if (count == 1 && request == kRaiseRequest) raiseAsked = true;
        closePending(state, slot);
    }
    return raiseAsked;
}

// Removes the socket file only while it is still the one this process made, and then its lock
// file: an endpoint leaves nothing behind.
void removeOwnSocket(const EndpointState& state) {
    ScopedFd lock = lockEndpoint(state.socketPath);
    struct stat info {};
    if (lstat(state.socketPath.c_str(), &info) == 0 && info.st_dev == state.socketDevice &&
        info.st_ino == state.socketInode) {
        unlink(state.socketPath.c_str());
        if (lock) unlink((state.socketPath + ".lock").c_str());
    }
}

}  // namespace

bool publishEndpoint(std::string_view key, std::string* reason) {
    EndpointState& state = endpointState();
    std::string path = endpointPath(key, reason);
    if (path.empty()) return false;
    if (state.listenFd >= 0) return state.socketPath == path;
    ScopedFd lock = lockEndpoint(path);
    if (!lock) {
        if (reason) *reason = "cannot lock " + path + ".lock: " + std::strerror(errno);
        return false;
    }
    if (startListening(state, path)) {
        removeDeadEndpoints(path);
        return true;
    }
    if (reason) {
        const int error = errno;
        struct stat info {};
        if (error != EADDRINUSE) {
            *reason = "cannot listen at " + path + ": " + std::strerror(error);
        } else if (lstat(path.c_str(), &info) == 0 && info.st_uid != geteuid()) {
            *reason = path + " is owned by another user";
        } else {
            *reason = "another copy on this display holds it";
        }
    }
    return false;
}

bool findEndpoint(std::string_view key) {
    return static_cast<bool>(connectToSameUser(key));
}

bool requestRaise(std::string_view key) {
    ScopedFd fd = connectToSameUser(key);
    return fd && send(fd.fd, &kRaiseRequest, 1, MSG_NOSIGNAL) == 1;
}

int endpointFd() {
    return endpointState().waitFd;
}

bool pollRaiseRequest() {
    EndpointState& state = endpointState();
    if (state.listenFd < 0) return false;
    acceptConnections(state);
    return readRequests(state);
}

void unpublishEndpoint() {
    EndpointState& state = endpointState();
    if (state.listenFd < 0) return;
    for (std::size_t slot = 0; slot < kPendingCapacity; ++slot)
        closePending(state, slot);
    close(state.waitFd);
    close(state.listenFd);
    removeOwnSocket(state);
    state = EndpointState{};
}

}  // namespace platform::host
