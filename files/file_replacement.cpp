// The standard library has no exclusive unique creation, no fsync and no file modes, so the
// replacement uses the POSIX calls for them.
#include "files/file_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace quillo {

namespace {

constexpr mode_t kNewFileMode = 0600;
// A name a cleaner took in the instant between its creation and its hold is made anew.
constexpr int kHoldAttempts = 16;

// The mode of the regular file that will be replaced, when the user owns it, without set-id,
// sticky or execute bits: a file planted by someone else, or made set-id, hands on nothing.
// 0600 otherwise. The user can always read and write the new file: a file of mode 0000 is
// not handed on, or the settings saved in it would be lost at every start.
mode_t modeToKeep(const std::filesystem::path& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
        return (info.st_mode & 0666) | kNewFileMode;
    return kNewFileMode;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool sameOpenedFile(int a, int b) {
    struct stat infoA {};
    struct stat infoB {};
    return ::fstat(a, &infoA) == 0 && ::fstat(b, &infoB) == 0 && sameFile(infoA, infoB);
}

// Locks `fd` without waiting and checks that it is still what `path` names. A file system
// without flock has no holds to honour: the lock then counts as taken.
bool holdIfStillNamed(int fd, const std::filesystem::path& path) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(held, named);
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
    int fd = -1;
    for (int attempt = 0; attempt < kHoldAttempts && fd < 0; ++attempt) {
        std::string pattern =
            target_.string() + kTemporaryMarker + std::string(kTemporarySuffixLength, 'X');
        // mkstemp creates the file with O_EXCL, so a link planted at the name is never followed.
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            fail("cannot create a temporary file");
            return;
        }
        // The hold is a second opening of its own, kept after the stream closes its descriptor:
        // a lock belongs to the opening, so the write's descriptor needs none.
        const int hold = ::open(pattern.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (hold < 0 && errno != ENOENT) {  // not a cleaner's doing: made here, removed here
            const int error = errno;
            ::unlink(pattern.c_str());
            ::close(fd);
            errno = error;
            fail("cannot prepare the temporary file");
            return;
        }
        if (hold >= 0 && holdIfStillNamed(hold, pattern) && sameOpenedFile(fd, hold)) {
            temp_ = pattern;
            holdFd_ = hold;
        } else {
            // The cleaner that holds it removes it.
            if (hold >= 0) ::close(hold);
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        errno = EBUSY;
        fail("cannot hold a temporary file");
        return;
    }
    if (::fchmod(fd, modeToKeep(target_)) != 0 || (stream_ = ::fdopen(fd, "wb")) == nullptr) {
        fail("cannot prepare the temporary file");
        ::close(fd);
    }
}

FileReplacement::~FileReplacement() {
    if (stream_ != nullptr) std::fclose(stream_);
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
    if (holdFd_ >= 0) ::close(holdFd_);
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
    ::close(holdFd_);
    holdFd_ = -1;
    // The new file is in place; a folder that cannot be synced leaves it in place all the same.
    syncFolder(target_.parent_path());
    return true;
}

WriterHold::WriterHold(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    if (holdIfStillNamed(fd, path)) {
        fd_ = fd;
    } else {
        ::close(fd);
    }
}

WriterHold::~WriterHold() {
    if (fd_ >= 0) ::close(fd_);
}

bool removeUnheldLeftover(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    // Only a lock taken at once counts: a file system without flock removes nothing.
    bool removed = false;
    struct stat held {};
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && sameFile(held, named)) {
        std::error_code error;
        // remove_all takes links inside as links: nothing outside the folder is touched.
        removed = S_ISDIR(held.st_mode) ? std::filesystem::remove_all(path, error) > 0
                                        : ::unlink(path.c_str()) == 0;
    }
    ::close(fd);
    return removed;
}

}  // namespace quillo
