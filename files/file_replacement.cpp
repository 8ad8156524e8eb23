// The standard library has no exclusive unique creation, no fsync and no file modes, so the
// replacement uses the POSIX calls for them.
#include "files/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillo {

namespace {

constexpr mode_t kNewFileMode = 0600;

// The mode of the regular file that will be replaced, when the user owns it, without set-id,
// sticky or execute bits: a file planted by someone else, or made set-id, hands on nothing.
// 0600 otherwise.
mode_t modeToKeep(const std::filesystem::path& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
        return info.st_mode & 0666;
    return kNewFileMode;
}

// A rename is durable only once the folder that holds the names is synced too.
void syncFolder(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path target) : target_(std::move(target)) {
    std::string pattern =
        target_.string() + kTemporaryMarker + std::string(kTemporarySuffixLength, 'X');
    // mkstemp creates the file with O_EXCL, so a link planted at the name is never followed.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        fail("cannot create a temporary file");
        return;
    }
    temp_ = pattern;
    if (::fchmod(fd, modeToKeep(target_)) != 0 || (stream_ = ::fdopen(fd, "wb")) == nullptr) {
        fail("cannot prepare the temporary file");
        ::close(fd);
    }
}

FileReplacement::~FileReplacement() {
    if (stream_ != nullptr) std::fclose(stream_);
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool FileReplacement::fail(const char* step) {
    failure_ = std::string(step).append(": ").append(std::strerror(errno));
    return false;
}

bool FileReplacement::commit() {
    if (stream_ == nullptr) return false;
    std::FILE* stream = stream_;
    stream_ = nullptr;
    bool written = std::fflush(stream) == 0 && std::ferror(stream) == 0;
    if (!written) fail("cannot write");
    if (written && ::fsync(::fileno(stream)) != 0) written = fail("cannot sync");
    if (std::fclose(stream) != 0 && written) written = fail("cannot close");
    if (!written) return false;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return fail("cannot rename");
    committed_ = true;
    // The new file is in place; a folder that cannot be synced leaves it in place all the same.
    syncFolder(target_.parent_path());
    return true;
}

}  // namespace quillo
