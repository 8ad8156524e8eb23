// Opens a help page in the desktop's browser. The command line only names a page; the program
// started is fixed by the caller and gets exactly one argument, a percent-encoded file:// URL,
// so nothing in a page name, a folder name or the user's files can become a command or an option.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "platform/host/host_services.h"

namespace platform::host {

namespace {

namespace fs = std::filesystem;

constexpr std::wstring_view kCommandPrefix = L"file:";
constexpr std::size_t kMaxNameLength = 255;
constexpr std::size_t kMaxAnchorLength = 255;

struct HelpPage {
    std::string name;
    std::string anchor;
};

bool isAsciiAlnum(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

bool isNameChar(wchar_t c) {
    return isAsciiAlnum(c) || c == L'.' || c == L'_' || c == L'-' || c == L'+';
}

bool isAnchorChar(wchar_t c) {
    return isAsciiAlnum(c) || c == L'.' || c == L'_' || c == L'-';
}

bool isPlainName(std::wstring_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name.front() == L'-') return false;
    if (name.find(L"..") != std::wstring_view::npos) return false;
    for (wchar_t c : name) {
        if (!isNameChar(c)) return false;
    }
    return true;
}

bool isPlainAnchor(std::wstring_view anchor) {
    if (anchor.empty() || anchor.size() > kMaxAnchorLength) return false;
    for (wchar_t c : anchor) {
        if (!isAnchorChar(c)) return false;
    }
    return true;
}

// Only called on validated texts, which are ASCII.
std::string asciiText(std::wstring_view text) {
    return std::string(text.begin(), text.end());
}

std::optional<HelpPage> parseHelpCommand(std::wstring_view commandLine) {
    if (!commandLine.starts_with(kCommandPrefix)) return std::nullopt;
    std::wstring_view rest = commandLine.substr(kCommandPrefix.size());
    std::size_t hash = rest.find(L'#');
    std::wstring_view name = rest.substr(0, hash);
    if (!isPlainName(name)) return std::nullopt;
    HelpPage page{asciiText(name), {}};
    if (hash != std::wstring_view::npos) {
        std::wstring_view anchor = rest.substr(hash + 1);
        if (!isPlainAnchor(anchor)) return std::nullopt;
        page.anchor = asciiText(anchor);
    }
    return page;
}

std::string percentEncodedPath(const std::string& path) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char byte : path) {
        bool unreserved = isAsciiAlnum(byte) || byte == '-' || byte == '.' || byte == '_' ||
                          byte == '~' || byte == '/';
        if (unreserved) {
            encoded += static_cast<char>(byte);
        } else {
            encoded += '%';
            encoded += kHexDigits[byte >> 4];
            encoded += kHexDigits[byte & 0xF];
        }
    }
    return encoded;
}

std::optional<fs::path> existingPageFile(const fs::path& helpFolder, const std::string& name) {
    if (helpFolder.empty()) return std::nullopt;
    std::error_code error;
    fs::path folder = fs::absolute(helpFolder, error);
    if (error) return std::nullopt;
    fs::path file = (folder / name).lexically_normal();
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    return file;
}

// The intermediate child's wait for the opener: xdg-open without any browser, or with one that
// refuses to run, ends within this with a failure; an opener still running then has shown, or
// is showing, the page.
constexpr auto kOpenerVerdictTime = std::chrono::milliseconds(1000);
constexpr auto kOpenerPollStep = std::chrono::milliseconds(10);

// True when the opener started and either ended with status 0 within kOpenerVerdictTime or is
// still running then. Runs in the intermediate child, whose SIGCHLD is the default again.
bool openerWorks(pid_t opener) {
    const auto deadline = std::chrono::steady_clock::now() + kOpenerVerdictTime;
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(opener, &status, WNOHANG);
        if (ended == opener) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0 && errno != EINTR) return true;  // nothing to wait for: take it as started
        if (std::chrono::steady_clock::now() >= deadline) return true;
        std::this_thread::sleep_for(kOpenerPollStep);
    }
}

// Runs in the intermediate child: the program starts in a session of its own with default
// signal handling and an empty signal mask, whatever the caller had set.
bool spawnProgram(char* const argv[], posix_spawnattr_t* attributes, char* const environment[]) {
    pid_t child = 0;
    return posix_spawnp(&child, argv[0], nullptr, attributes, argv, environment) == 0 &&
           openerWorks(child);
}

bool prepareAttributes(posix_spawnattr_t& attributes) {
    if (posix_spawnattr_init(&attributes) != 0) return false;
    sigset_t noSignals;
    sigset_t allSignals;
    sigemptyset(&noSignals);
    sigfillset(&allSignals);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID;
    return posix_spawnattr_setsigmask(&attributes, &noSignals) == 0 &&
           posix_spawnattr_setsigdefault(&attributes, &allSignals) == 0 &&
           posix_spawnattr_setflags(&attributes, flags) == 0;
}

// Double fork: an intermediate child spawns the program, waits briefly for its verdict, reports
// it through a pipe and exits, so a program still running is adopted by init. The caller does
// not wait: it reads the verdict when the pipe has it (awaitHelpVerdict). The pipe, not the exit
// status, carries the answer: with SIGCHLD ignored there is none.
std::optional<HelpLaunch> startDetached(const std::string& program, const std::string& argument) {
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                          nullptr};
    // Made before the fork: the intermediate child only spawns.
    const std::vector<char*> environment = environmentForChildren();
    posix_spawnattr_t attributes;
    if (!prepareAttributes(attributes)) return std::nullopt;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        posix_spawnattr_destroy(&attributes);
        return std::nullopt;
    }
    pid_t intermediate = fork();
    if (intermediate == 0) {
        close(report[0]);
        signal(SIGCHLD, SIG_DFL);  // the caller's may be ignored, and the opener is waited for
        char started = spawnProgram(argv, &attributes, environment.data()) ? 1 : 0;
        ssize_t written = write(report[1], &started, 1);
        _exit(written == 1 ? 0 : 1);
    }
    close(report[1]);
    posix_spawnattr_destroy(&attributes);
    if (intermediate < 0) {
        close(report[0]);
        return std::nullopt;
    }
    return HelpLaunch{report[0], intermediate};
}

// True when the descriptor has something to read (or has reached its end) within `milliseconds`.
bool readableWithin(int fd, int milliseconds) {
    pollfd watched{fd, POLLIN, 0};
    for (;;) {
        const int ready = poll(&watched, 1, milliseconds);
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) return true;  // the read that follows tells what is wrong
    }
}

// The launcher's report; a launcher that ended without one has failed.
bool readVerdict(int fd) {
    char started = 0;
    ssize_t count = -1;
    do {
        count = read(fd, &started, 1);
    } while (count < 0 && errno == EINTR);
    return count == 1 && started == 1;
}

}  // namespace

std::optional<HelpLaunch> openHelp(const std::filesystem::path& helpFolder,
                                   std::wstring_view commandLine, std::string_view program) {
    std::optional<HelpPage> page = parseHelpCommand(commandLine);
    if (!page || program.empty()) return std::nullopt;
    std::optional<fs::path> file = existingPageFile(helpFolder, page->name);
    if (!file) return std::nullopt;
    std::string url = "file://" + percentEncodedPath(file->native());
    if (!page->anchor.empty()) url += "#" + page->anchor;
    return startDetached(std::string(program), url);
}

HelpVerdict awaitHelpVerdict(HelpLaunch& launch, int milliseconds) {
    if (launch.verdictFd < 0) return HelpVerdict::shown;
    if (!readableWithin(launch.verdictFd, milliseconds)) return HelpVerdict::pending;
    const bool shown = readVerdict(launch.verdictFd);
    close(launch.verdictFd);
    launch.verdictFd = -1;
    // The launcher exits right after its report (or has, when it sent none).
    while (waitpid(launch.launcher, nullptr, 0) < 0 && errno == EINTR) {
    }
    launch.launcher = -1;
    return shown ? HelpVerdict::shown : HelpVerdict::failed;
}

}  // namespace platform::host
