// The socket path of a key: a hash of the key and the display, in a folder only the user can
// enter. The key never reaches the file system as text, so any byte in it is harmless.
#include "platform/host/endpoint_path.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform::host {

namespace {

constexpr std::string_view kFallbackFolderPrefix = "/tmp/shell-endpoints-";
constexpr std::string_view kSocketNamePrefix = "shell-window-";
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// The longest socket name, "/" and the prefix and 16 hex digits, must fit after the folder.
constexpr std::size_t kSocketNameLength = 1 + kSocketNamePrefix.size() + 16;

bool isPrivateFolder(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 0777) == 0700;
}

bool fitsSocketPath(const std::string& folder) {
    return folder.size() + kSocketNameLength < sizeof(sockaddr_un::sun_path);
}

// /tmp is sticky, so once the folder is ours nobody else can swap it.
std::string privateTmpFolder(std::string* reason) {
    std::string folder = std::string(kFallbackFolderPrefix) + std::to_string(geteuid());
    if (mkdir(folder.c_str(), 0700) == 0) {
        chmod(folder.c_str(), 0700);  // the umask may have taken bits away
    } else if (errno != EEXIST) {
        if (reason) *reason = "cannot make " + folder + ": " + std::strerror(errno);
        return {};
    }
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !isPrivateFolder(info)) {
        if (reason)
            *reason =
                "no private folder for it: " + folder + " is not a folder of this user's alone";
        return {};
    }
    return folder;
}

// $XDG_RUNTIME_DIR when it is private and short enough for a socket path; else a folder of
// the user's in /tmp.
std::string runtimeFolder(std::string* reason) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime != nullptr && runtime[0] == '/' && fitsSocketPath(runtime) &&
        stat(runtime, &info) == 0 && isPrivateFolder(info)) {
        return runtime;
    }
    return privateTmpFolder(reason);
}

// One X display has many spellings: ":5", ":5.0", "unix:5" and "unix:5.1" all name display 5
// of this machine (the screen number does not matter to a window's copy). A host name other
// than "unix" stays, since "localhost:10" is an ssh forwarding, not local display 10.
std::string canonicalXDisplay(std::string_view display) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string_view::npos) return std::string(display);
    std::string_view host = display.substr(0, colon);
    std::string_view number = display.substr(colon + 1);
    if (host == "unix") host = {};
    if (const std::size_t dot = number.find('.'); dot != std::string_view::npos)
        number = number.substr(0, dot);
    return std::string(host).append(":").append(number);
}

// A Wayland display named relative to the runtime folder is that folder's socket.
std::string canonicalWaylandDisplay(std::string_view display) {
    if (display.empty() || display.front() == '/') return std::string(display);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return std::string(runtime != nullptr ? runtime : "").append("/").append(display);
}

std::uint64_t mixBytes(std::uint64_t hash, std::string_view bytes) {
    for (unsigned char byte : bytes)
        hash = (hash ^ byte) * kFnvPrime;
    return hash;
}

// Each field goes in with its length first, so ("ab", "c") and ("a", "bc") hash apart.
std::uint64_t mixField(std::uint64_t hash, std::string_view field) {
    std::uint64_t length = field.size();
    for (int shift = 0; shift < 64; shift += 8) {
        hash = (hash ^ ((length >> shift) & 0xFF)) * kFnvPrime;
    }
    return mixBytes(hash, field);
}

std::string_view environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

std::string socketName(std::string_view key) {
    std::uint64_t hash = kFnvOffset;
    hash = mixField(hash, key);
    hash = mixField(hash, canonicalXDisplay(environmentText("DISPLAY")));
    hash = mixField(hash, canonicalWaylandDisplay(environmentText("WAYLAND_DISPLAY")));
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string name(kSocketNamePrefix);
    for (int shift = 60; shift >= 0; shift -= 4)
        name += kHexDigits[(hash >> shift) & 0xF];
    return name;
}

}  // namespace

std::string endpointPath(std::string_view key, std::string* reason) {
    std::string folder = runtimeFolder(reason);
    if (folder.empty()) return {};
    return folder + "/" + socketName(key);
}

bool isEndpointSocketName(std::string_view name) {
    if (name.size() != kSocketNamePrefix.size() + 16 || !name.starts_with(kSocketNamePrefix))
        return false;
    for (char c : name.substr(kSocketNamePrefix.size()))
        if ((c < '0' || c > '9') && (c < 'a' || c > 'f')) return false;
    return true;
}

}  // namespace platform::host
