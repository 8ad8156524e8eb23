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

namespace platform::host {

namespace {

constexpr std::string_view kFallbackFolderPrefix = "/tmp/shell-endpoints-";
constexpr std::string_view kSocketNamePrefix = "shell-window-";
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

bool isPrivateFolder(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 0777) == 0700;
}

// /tmp is sticky, so once the folder is ours nobody else can swap it.
std::string privateTmpFolder() {
    std::string folder = std::string(kFallbackFolderPrefix) + std::to_string(geteuid());
    if (mkdir(folder.c_str(), 0700) == 0) {
        chmod(folder.c_str(), 0700);  // the umask may have taken bits away
    } else if (errno != EEXIST) {
        return {};
    }
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !isPrivateFolder(info)) return {};
    return folder;
}

std::string runtimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &info) == 0 &&
        isPrivateFolder(info)) {
        return runtime;
    }
    return privateTmpFolder();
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
    hash = mixField(hash, environmentText("DISPLAY"));
    hash = mixField(hash, environmentText("WAYLAND_DISPLAY"));
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string name(kSocketNamePrefix);
    for (int shift = 60; shift >= 0; shift -= 4)
        name += kHexDigits[(hash >> shift) & 0xF];
    return name;
}

}  // namespace

std::string endpointPath(std::string_view key) {
    std::string folder = runtimeFolder();
    if (folder.empty()) return {};
    std::string path = folder + "/" + socketName(key);
    if (path.size() >= sizeof(sockaddr_un::sun_path)) return {};
    return path;
}

}  // namespace platform::host
