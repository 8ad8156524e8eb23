// Single-copy endpoint: the hand-off between two processes, stale and foreign sockets, requests
// that arrive late, and socket paths made from hostile keys.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/endpoint_path.h"
#include "platform/host/host_services.h"

namespace {

namespace host = platform::host;

namespace fs = std::filesystem;

// Puts the host endpoint functions through real Unix sockets, with forked children acting as the
// first copy, a crashed copy or another user. The fixture gives a test its own runtime folder and
// display variables, from which endpointPath derives the socket's name. Parent and child keep in
// step through pipes: a child writes a byte once it is listening, and the parent probes after
// reading it. The published endpoint is state of the process, so a test has to unpublish one key
// before it can publish another. Results come back from a child as an exit status, with different
// non-zero values for different failures.
constexpr std::string_view kKey = "TestClass\x1fTest Window";

// Environment variables belong to the process and outlast a test. SetUp writes all three again, so
// a test may change them without putting them back.
class SingleCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array. It
        // makes the folder with mode 0700, which matters because a folder that others can read is
        // refused as a runtime folder.
        char pattern[] = "/tmp/shell-copy-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        runtimeFolder = pattern;
        setenv("XDG_RUNTIME_DIR", pattern, 1);
        setenv("DISPLAY", ":7", 1);
        unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override {
        // Unpublish comes first, while the folder still exists. An endpoint left published would
        // also make the next test's publish of another key fail.
        host::unpublishEndpoint();
        fs::remove_all(runtimeFolder);
    }
    fs::path runtimeFolder;
};

// Runs `body` in a child process that reports its result through its exit status.
pid_t forkChild(const std::function<int()>& body) {
    // The child leaves by _exit, so it runs no exit handlers and does not go on into the parent's
    // remaining tests. A gtest assertion that fails in the child does not fail the parent's test;
    // the exit status has to carry the result.
    pid_t child = fork();
    if (child == 0) _exit(body());
    return child;
}

// Gives -1 when the child was ended by a signal or the wait failed. Real exit codes lie in 0 to
// 255, so the two cannot be mixed up.
int exitStatusOf(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Blocks until a byte comes or the last write end is closed. End of file and errors both give 0,
// so 0 cannot serve as a signal byte.
char readByte(int fd) {
    char byte = 0;
    return read(fd, &byte, 1) == 1 ? byte : 0;
}

// ASSERT_EQ needs a function returning void, and a failure leaves this function but not its
// caller.
void writeByte(int fd, char byte) {
    ASSERT_EQ(write(fd, &byte, 1), 1);
}

// Waits on the endpoint's descriptor, as an event loop would, until a raise is asked.
bool waitForRaise(std::chrono::seconds limit) {
    // The steady clock keeps the limit right when the wall clock is set. The 100 ms poll below
    // bounds one wait, so the deadline is noticed at most about that much late.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd waiter{host::endpointFd(), POLLIN, 0};
        poll(&waiter, 1, 100);
        // Asked after a timeout as well as after a wake-up: the result of poll is not needed,
        // because a false answer just leads to another round.
        if (host::pollRaiseRequest()) return true;
    }
    return false;
}

// A timeout of 0 looks without waiting and takes nothing from the queue. poll skips a negative
// descriptor, so with no endpoint published (-1) this gives false.
bool endpointReadable() {
    pollfd waiter{host::endpointFd(), POLLIN, 0};
    return poll(&waiter, 1, 0) == 1;
}

// Connects without the host functions, so that a test can send a wrong byte, or nothing for a
// while. The caller owns the descriptor returned; -1 means that nobody accepted the connection.
int connectRaw(const std::string& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and at most size - 1 bytes are copied, so the path stays
    // terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

TEST_F(SingleCopyTest, SecondProcessFindsTheFirstAndRaisesIt) {
    int ready[2];
    int raised[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(raised), 0);
    pid_t first = forkChild([&] {
        if (!host::publishEndpoint(kKey)) return 2;
        // Written after publishEndpoint has returned, so the parent's first probe cannot come
        // before the socket exists.
        writeByte(ready[1], 'p');
        if (!waitForRaise(std::chrono::seconds(10))) return 3;
        writeByte(raised[1], 'r');
        host::unpublishEndpoint();
        return 0;
    });
    close(ready[1]);  // a child that dies early then reads as end of file, not as a hang
    close(raised[1]);
    ASSERT_EQ(readByte(ready[0]), 'p');

    EXPECT_TRUE(host::findEndpoint(kKey));
    // The same text before the \x1f with another text after it: the whole key must count, not its
    // first part.
    EXPECT_FALSE(host::findEndpoint("TestClass\x1fOther Window"));
    EXPECT_FALSE(host::publishEndpoint(kKey)) << "a live endpoint must not be taken over";
    EXPECT_TRUE(host::requestRaise(kKey));
    EXPECT_EQ(readByte(raised[0]), 'r');
    // Waiting for the child's end also orders the checks below: by then it has unpublished, so
    // neither the endpoint nor its file may remain.
    EXPECT_EQ(exitStatusOf(first), 0);

    EXPECT_FALSE(host::findEndpoint(kKey));
    EXPECT_FALSE(fs::exists(host::endpointPath(kKey))) << "unpublish leaves the socket behind";
    close(ready[0]);
    close(raised[0]);
}

// Publisher and caller are one process here, so findEndpoint and requestRaise have to succeed
// before pollRaiseRequest has had a chance to run.
TEST_F(SingleCopyTest, OnlyARaiseByteCountsAndALateByteIsNotLost) {
    EXPECT_EQ(host::endpointFd(), -1);
    EXPECT_FALSE(host::pollRaiseRequest());
    ASSERT_TRUE(host::publishEndpoint(kKey));
    EXPECT_TRUE(host::publishEndpoint(kKey)) << "publishing the same key again";
    EXPECT_FALSE(host::publishEndpoint("another key")) << "one endpoint per process";
    ASSERT_GE(host::endpointFd(), 0);
    EXPECT_FALSE(endpointReadable());
    EXPECT_FALSE(host::pollRaiseRequest()) << "nothing waiting";

    EXPECT_TRUE(host::findEndpoint(kKey));
    EXPECT_FALSE(host::pollRaiseRequest()) << "a find is not a raise";

    int wrongByte = connectRaw(host::endpointPath(kKey));
    ASSERT_GE(wrongByte, 0);
    // MSG_NOSIGNAL turns a connection closed at the other end into an error that the assertion
    // reports, where SIGPIPE would end the test program.
    ASSERT_EQ(send(wrongByte, "x", 1, MSG_NOSIGNAL), 1);
    EXPECT_FALSE(host::pollRaiseRequest()) << "a byte other than the raise request";
    close(wrongByte);

    // The endpoint's descriptor has to stand for accepted connections as well as new ones. The
    // connection makes it readable, pollRaiseRequest takes the connection and it goes quiet, then
    // the byte makes it readable again. Watching for new connections alone would miss that byte.
    int late = connectRaw(host::endpointPath(kKey));
    ASSERT_GE(late, 0);
    EXPECT_TRUE(endpointReadable()) << "a new connection wakes the event loop";
    EXPECT_FALSE(host::pollRaiseRequest()) << "connected, nothing sent yet";
    EXPECT_FALSE(endpointReadable()) << "a silent connection keeps the loop awake";
    ASSERT_EQ(send(late, "R", 1, MSG_NOSIGNAL), 1);
    EXPECT_TRUE(endpointReadable()) << "the late byte wakes the event loop";
    EXPECT_TRUE(host::pollRaiseRequest()) << "the byte sent after the connection was taken";
    close(late);

    EXPECT_TRUE(host::requestRaise(kKey));
    EXPECT_TRUE(host::pollRaiseRequest());
    EXPECT_FALSE(host::pollRaiseRequest()) << "a request is answered once";

    host::unpublishEndpoint();
    EXPECT_EQ(host::endpointFd(), -1);
    EXPECT_FALSE(host::findEndpoint(kKey));
}

TEST_F(SingleCopyTest, SocketOfADeadProcessIsReplaced) {
    // The child ends without unpublishing, which leaves the socket file with no listener. Exit
    // status 0 shows that it really had published, so the checks below do not pass for want of a
    // socket.
    pid_t crashed = forkChild([] { return host::publishEndpoint(kKey) ? 0 : 2; });
    ASSERT_EQ(exitStatusOf(crashed), 0);
    ASSERT_TRUE(fs::is_socket(host::endpointPath(kKey))) << "the dead process left its socket";

    EXPECT_FALSE(host::findEndpoint(kKey));
    EXPECT_FALSE(host::requestRaise(kKey));
    ASSERT_TRUE(host::publishEndpoint(kKey));
    EXPECT_TRUE(host::findEndpoint(kKey));
    host::unpublishEndpoint();
    EXPECT_FALSE(fs::exists(host::endpointPath(kKey)));
}

TEST_F(SingleCopyTest, AFileThatIsNotASocketIsLeftAlone) {
    std::string path = host::endpointPath(kKey);
    { std::ofstream(path) << "not a socket"; }
    // Publishing may replace a dead socket, but a regular file at the same path may be somebody's
    // data: the call must fail and leave it.
    EXPECT_FALSE(host::publishEndpoint(kKey));
    EXPECT_TRUE(fs::is_regular_file(path));
}

TEST_F(SingleCopyTest, ListenerOfAnotherUserIsNotBelieved) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to listen as another user";
    std::string path = host::endpointPath(kKey);
    int ready[2];
    int done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t stranger = forkChild([&] {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        // Bound while still root, because the runtime folder has mode 0700. The file therefore
        // belongs to the user running the test, and its owner does not give the stranger away.
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return 2;
        // The group goes first, since a process that has given up root can no longer change it.
        // listen comes last because the kernel records the credentials a connecting peer sees at
        // that call; listening earlier would show root.
        if (setgid(65534) != 0 || setuid(65534) != 0 || listen(fd, 8) != 0) return 3;
        writeByte(ready[1], 'p');
        // Keeps the listener alive until the parent has made both checks and writes its byte.
        readByte(done[0]);
        return 0;
    });
    close(ready[1]);
    close(done[0]);
    ASSERT_EQ(readByte(ready[0]), 'p');
    EXPECT_FALSE(host::findEndpoint(kKey));
    EXPECT_FALSE(host::requestRaise(kKey));
    writeByte(done[1], 'd');
    EXPECT_EQ(exitStatusOf(stranger), 0);
    close(ready[0]);
    close(done[1]);
}

// Another user's socket at the name is no copy of this user's: the reason says whose it is.
TEST_F(SingleCopyTest, ASocketOfAnotherUserIsSaidAsSuch) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a socket of another user";
    const std::string path = host::endpointPath(kKey);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Closing leaves the file with nobody listening, just as a crash does. The owner set below is
    // then the one thing that tells it from a leftover that publish would replace.
    close(fd);
    ASSERT_EQ(lchown(path.c_str(), 65534, 65534), 0);
    std::string reason;
    EXPECT_FALSE(host::publishEndpoint(kKey, &reason));
    EXPECT_EQ(reason, path + " is owned by another user");
    EXPECT_TRUE(fs::is_socket(path));
}

// Windows killed on other displays left their sockets and lock files; the next copy that
// publishes removes them, and leaves a live copy's socket alone.
TEST_F(SingleCopyTest, WhatKilledCopiesLeftIsRemovedAtTheNextPublish) {
    std::vector<std::string> dead;
    for (const char* display : {":1", ":2", ":3"}) {
        setenv("DISPLAY", display, 1);
        // The path follows DISPLAY as it is at the call, so it is taken after setenv; the child
        // inherits the same value and publishes at this path.
        dead.push_back(host::endpointPath(kKey));
        pid_t killed = forkChild([] { return host::publishEndpoint(kKey) ? 0 : 2; });
        ASSERT_EQ(exitStatusOf(killed), 0);
        ASSERT_TRUE(fs::is_socket(dead.back()));
        // Opening for output creates the file when it is missing, so a lock lies beside the socket
        // whatever the dead child left.
        std::ofstream{dead.back() + ".lock"}.close();
    }
    setenv("DISPLAY", ":4", 1);
    // A lock file without a socket, which a sweep that looked for sockets alone would miss.
    const std::string lockAlone = host::endpointPath(kKey) + ".lock";
    std::ofstream{lockAlone}.close();
    setenv("DISPLAY", ":5", 1);
    const std::string live = host::endpointPath(kKey);
    int ready[2];
    int done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    // The live copy is not woken by the sweep either: nothing connects to its endpoint.
    pid_t liveCopy = forkChild([&] {
        if (!host::publishEndpoint(kKey)) return 2;
        writeByte(ready[1], 'p');
        readByte(done[0]);
        // A connection made by the sweep would still be queued here even if its maker had closed
        // it, and would show as readable. Status 3 reports that to the parent.
        const bool woken = endpointReadable();
        host::unpublishEndpoint();
        return woken ? 3 : 0;
    });
    ASSERT_EQ(readByte(ready[0]), 'p');

    // A display that none of the files belong to, so removing them takes more than clearing the
    // publisher's own name.
    setenv("DISPLAY", ":7", 1);
    ASSERT_TRUE(host::publishEndpoint(kKey));
    for (const std::string& path : dead) {
        EXPECT_FALSE(fs::exists(path)) << path;
        EXPECT_FALSE(fs::exists(path + ".lock")) << path;
    }
    EXPECT_FALSE(fs::exists(lockAlone));
    EXPECT_TRUE(fs::is_socket(live)) << "a live copy's socket was removed";
    writeByte(done[1], 'd');
    EXPECT_EQ(exitStatusOf(liveCopy), 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        close(fd);
}

TEST_F(SingleCopyTest, HostileKeysGiveDistinctPlainNamesInTheRuntimeFolder) {
    const std::vector<std::pair<const char*, std::string>> keys = {
        {"parent folder", "../x"},
        {"slash", "a/b"},
        {"absolute", "/etc/passwd"},
        {"very long", std::string(5000, 'k')},
        {"NUL inside", std::string("ab\0cd", 5)},
        {"prefix of NUL key", "ab"},
        {"empty", ""},
        {"control and high bytes", "\n\r\t\xff\xfe\x01"},
        {"glob and quotes", "*?[]'\"$(x)`y`"},
    };
    // "shell-window-" and 16 lowercase hexadecimal digits.
    const auto plainName = [](const std::string& name) {
        const std::string_view prefix = "shell-window-";
        // The length is compared first, so begin() + prefix.size() cannot pass the end of a short
        // name. The prefix has 13 characters, which makes a plain name 29 long.
        return name.size() == prefix.size() + 16 && name.starts_with(prefix) &&
               std::all_of(name.begin() + prefix.size(), name.end(),
                           [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    };
    std::set<std::string> seen;
    for (const auto& [name, key] : keys) {
        std::string path = host::endpointPath(key);
        ASSERT_FALSE(path.empty()) << name;
        // Strictly less, which leaves room for the terminating NUL.
        EXPECT_LT(path.size(), sizeof(sockaddr_un::sun_path)) << name;
        EXPECT_EQ(fs::path(path).parent_path(), runtimeFolder) << name;
        EXPECT_TRUE(plainName(fs::path(path).filename().string())) << name << ": " << path;
        // insert gives false in second for a path already seen. The keys "ab" and "ab", NUL, "cd"
        // would meet here if a key were cut at its NUL.
        EXPECT_TRUE(seen.insert(path).second) << name << " collides";
    }
    for (const auto& [name, key] : keys) {
        ASSERT_TRUE(host::publishEndpoint(key)) << name;
        EXPECT_TRUE(host::findEndpoint(key)) << name;
        host::unpublishEndpoint();
    }
    ASSERT_TRUE(host::publishEndpoint(std::string("ab\0cd", 5)));
    EXPECT_FALSE(host::findEndpoint("ab")) << "the key must not end at a NUL";
}

TEST_F(SingleCopyTest, EachDisplayHasItsOwnEndpoint) {
    ASSERT_TRUE(host::publishEndpoint(kKey));
    std::string onFirstDisplay = host::endpointPath(kKey);
    setenv("DISPLAY", ":8", 1);
    EXPECT_NE(host::endpointPath(kKey), onFirstDisplay);
    EXPECT_FALSE(host::findEndpoint(kKey)) << "found on another X display";
    setenv("DISPLAY", ":7", 1);
    // DISPLAY is back at its first value, so the Wayland name alone makes the difference here.
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_FALSE(host::findEndpoint(kKey)) << "found on another Wayland display";
    unsetenv("WAYLAND_DISPLAY");
    // With the first environment restored the endpoint is found again: changing the variables
    // altered the lookup, not what was published.
    EXPECT_TRUE(host::findEndpoint(kKey));
}

TEST_F(SingleCopyTest, UnusableRuntimeFolderFallsBackToPrivateTmpFolder) {
    fs::path shared = runtimeFolder / "shared";
    fs::create_directory(shared);
    // The mode given at creation is narrowed by the umask; chmod sets exactly the bits that the
    // case is about.
    chmod(shared.c_str(), 0755);
    // The runtime folder's 27 characters, a slash and 100 more make 128, past the 108 bytes of
    // sun_path on Linux before a file name is added. Mode 0700 below leaves the length as the one
    // reason to refuse it.
    fs::path longFolder = runtimeFolder / std::string(100, 'r');
    fs::create_directory(longFolder);
    chmod(longFolder.c_str(), 0700);
    const std::string expectedFolder = "/tmp/shell-endpoints-" + std::to_string(geteuid());
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"unset", nullptr},
        {"relative", "run/user"},
        {"readable by others", shared.c_str()},
        {"missing", "/nonexistent/runtime"},
        {"too long for a socket path", longFolder.c_str()},
    };
    for (const auto& [name, value] : cases) {
        if (value == nullptr) {
            unsetenv("XDG_RUNTIME_DIR");
        } else {
            setenv("XDG_RUNTIME_DIR", value, 1);
        }
        std::string path = host::endpointPath(kKey);
        EXPECT_EQ(fs::path(path).parent_path(), expectedFolder) << name;
        struct stat info {};
        // Nothing has been published yet, so endpointPath itself must have made the folder. lstat
        // does not follow links, so a symbolic link in its place would fail the directory check.
        ASSERT_EQ(lstat(expectedFolder.c_str(), &info), 0) << name;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << name;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << name;
        EXPECT_EQ(info.st_uid, geteuid()) << name;
    }
    // The fallback folder is shared by test runs of the same user; the process id keeps two runs
    // at once from meeting at one socket. XDG_RUNTIME_DIR still holds the last unusable value, so
    // publishing goes through the fallback.
    std::string key = "fallback key " + std::to_string(getpid());
    ASSERT_TRUE(host::publishEndpoint(key));
    EXPECT_TRUE(host::findEndpoint(key));
    host::unpublishEndpoint();
    EXPECT_FALSE(fs::exists(host::endpointPath(key)));
    EXPECT_FALSE(fs::exists(host::endpointPath(key) + ".lock"));
}

// ":5", ":5.0", "unix:5" are one display: one endpoint; another number or host is another.
TEST_F(SingleCopyTest, EverySpellingOfADisplayGivesOneEndpoint) {
    const char* sameDisplay[] = {":5", ":5.0", "unix:5", "unix:5.0", ":5.1"};
    // ":50" would match ":5" if only the beginning were compared, and "localhost:5" counts as
    // another display although it names a host.
    const char* otherDisplays[] = {":50", ":6", "localhost:5", "other:5.0"};
    setenv("DISPLAY", ":5", 1);
    const std::string path = host::endpointPath(kKey);
    ASSERT_TRUE(host::publishEndpoint(kKey));
    for (const char* display : sameDisplay) {
        setenv("DISPLAY", display, 1);
        EXPECT_EQ(host::endpointPath(kKey), path) << display;
        EXPECT_TRUE(host::findEndpoint(kKey)) << display;
    }
    for (const char* display : otherDisplays) {
        setenv("DISPLAY", display, 1);
        EXPECT_NE(host::endpointPath(kKey), path) << display;
    }
    setenv("DISPLAY", ":7", 1);
    setenv("WAYLAND_DISPLAY", "wayland-1", 1);
    const std::string relative = host::endpointPath(kKey);
    // A relative Wayland name is taken inside the runtime folder, so "wayland-1" and its full path
    // there are the same display. No such socket exists; the spelling alone is tested.
    setenv("WAYLAND_DISPLAY", (runtimeFolder / "wayland-1").c_str(), 1);
    EXPECT_EQ(host::endpointPath(kKey), relative) << "a Wayland display named in full";
}

// An endpoint leaves nothing behind: socket and lock file go when it ends, so folders and
// displays used over a day leave no files piling up.
TEST_F(SingleCopyTest, EndedEndpointsLeaveNoFiles) {
    for (const char* display : {":1", ":2", ":3"}) {
        setenv("DISPLAY", display, 1);
        for (int copy = 0; copy < 3; ++copy) {
            const std::string key = "folder " + std::to_string(copy);
            ASSERT_TRUE(host::publishEndpoint(key));
            host::unpublishEndpoint();
        }
    }
    // After nine rounds, three keys on three displays, the whole folder must be empty, which also
    // catches files whose names the test does not know.
    EXPECT_TRUE(fs::is_empty(runtimeFolder));
}

// A folder in /tmp that another user made first cannot hold the endpoint: the reason says so.
TEST_F(SingleCopyTest, NoPrivateFolderIsReported) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a folder as another user";
    // Without a runtime folder the path has to come from /tmp, where the child sets up the blocked
    // folder. A child is used because giving up root cannot be undone.
    unsetenv("XDG_RUNTIME_DIR");
    pid_t child = forkChild([] {
        // A user of its own, whose /tmp folder a stranger made first.
        const uid_t user = 54321;
        const std::string folder = "/tmp/shell-endpoints-" + std::to_string(user);
        // A folder left by an earlier run is accepted, since chown then gives it the owner that
        // the case needs.
        if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return 2;
        if (chown(folder.c_str(), 65534, 65534) != 0) return 2;
        if (setgid(user) != 0 || setuid(user) != 0) return 2;
        std::string reason;
        const bool published = host::publishEndpoint(kKey, &reason);
        const bool said = reason.find(folder) != std::string::npos;
        // 3 means published in spite of the stranger's folder, 4 means refused without naming that
        // folder in the reason, 2 that the setting up failed.
        return published ? 3 : said ? 0 : 4;
    });
    EXPECT_EQ(exitStatusOf(child), 0);
    fs::remove("/tmp/shell-endpoints-54321");
}

}  // namespace
