// The check is made on the descriptor: a name checked first and opened later could be a pipe
// by then. O_NONBLOCK keeps the open of a pipe without a writer from waiting for one.
#include "files/regular_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "text/path_text.h"
#include "text/utf8.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillo {

namespace {

OpenedFile problem(FileProblem kind, std::string reason) {
    OpenedFile opened;
    opened.problem = kind;
    opened.reason = std::move(reason);
    return opened;
}

OpenedFile tooLarge(std::uintmax_t limit) {
    return problem(FileProblem::tooLarge, sizeLimitText(limit));
}

constexpr char kNotRegular[] = "it is not a regular file";

}  // namespace

std::string sizeLimitText(std::uintmax_t limit) {
    constexpr std::uintmax_t kKibibyte = 1024;
    constexpr std::uintmax_t kMebibyte = kKibibyte * kKibibyte;
    const std::string amount = limit % kMebibyte == 0   ? std::to_string(limit / kMebibyte) + " MiB"
                               : limit % kKibibyte == 0 ? std::to_string(limit / kKibibyte) + " KiB"
                                                        : std::to_string(limit) + " bytes";
    return "it is larger than " + amount;
}

std::wstring notReadText(const std::filesystem::path& file, const std::string& reason,
                         std::wstring_view outcome) {
    return utf8::shownPath(file)
        .append(L" is not read: ")
        .append(utf8::decode(reason))
        .append(L".\n")
        .append(outcome);
}

#ifdef _WIN32

// Windows has no pipes or devices at a plain path of a folder; the checks by name suffice.
OpenedFile openRegularFile(const std::filesystem::path& file, std::uintmax_t limit) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) return problem(FileProblem::missing, {});
    if (!std::filesystem::is_regular_file(status))
        return problem(FileProblem::notRegular, kNotRegular);
    if (std::filesystem::file_size(file, error) > limit && !error) return tooLarge(limit);
    std::FILE* stream = _wfopen(file.c_str(), L"rb");
    if (stream == nullptr) return problem(FileProblem::unreadable, std::strerror(errno));
    OpenedFile opened;
    opened.stream = stream;
    opened.problem = FileProblem::none;
    return opened;
}

#else

OpenedFile openRegularFile(const std::filesystem::path& file, std::uintmax_t limit) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A name under something that is no folder names nothing either.
        if (errno == ENOENT || errno == ENOTDIR) return problem(FileProblem::missing, {});
        return problem(FileProblem::unreadable, std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return problem(FileProblem::unreadable, std::strerror(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return problem(FileProblem::notRegular, kNotRegular);
    }
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        ::close(fd);
        return tooLarge(limit);
    }
    // Reads of a regular file never wait; the flag only mattered for the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
        const int error = errno;
        ::close(fd);
        return problem(FileProblem::unreadable, std::strerror(error));
    }
    OpenedFile opened;
    opened.stream = stream;
    opened.problem = FileProblem::none;
    return opened;
}

#endif

}  // namespace quillo
