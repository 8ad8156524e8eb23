// The replacement on Windows, where the standard library has no exclusive creation, no flush to
// the disk and no atomic replace either: CreateFileW with CREATE_NEW (which never opens or
// follows anything already at the name), FlushFileBuffers, and MoveFileExW, which puts the new
// file in the old one's place in one step and returns only once the move is on the disk.
#include "files/file_replacement.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "text/utf8.h"

namespace quillo {

namespace {

// A name already taken (by a file, a folder or a link) is tried again with other letters.
constexpr int kNameAttempts = 100;

std::wstring randomSuffix(std::mt19937& random) {
    static constexpr wchar_t letters[] =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, std::size(letters) - 2);
    std::wstring suffix;
    for (std::size_t i = 0; i < kTemporarySuffixLength; ++i)
        suffix += letters[pick(random)];
    return suffix;
}

// The system's text for the last error, one line, in UTF-8.
std::string lastErrorText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring message = length > 0 ? std::wstring(text, length) : std::wstring();
    if (text != nullptr) LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' '))
        message.pop_back();
    if (message.empty()) return "error " + std::to_string(code);
    return utf8::encode(message);
}

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path target) : target_(std::move(target)) {
    std::random_device seed;
    std::mt19937 random(seed());
    HANDLE file = INVALID_HANDLE_VALUE;
    std::filesystem::path temp;
    for (int attempt = 0; attempt < kNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = target_.native() + utf8::decode(kTemporaryMarker) + randomSuffix(random);
        file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        fail("cannot create a temporary file");
        return;
    }
    temp_ = temp;
    // The stream owns the handle from here: closing the stream closes it.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (descriptor < 0 || (stream_ = _fdopen(descriptor, "wb")) == nullptr) {
        fail("cannot prepare the temporary file");
        if (descriptor >= 0) {
            _close(descriptor);
        } else {
            CloseHandle(file);
        }
    }
}

FileReplacement::~FileReplacement() {
    if (stream_ != nullptr) std::fclose(stream_);
    if (!committed_ && !temp_.empty()) DeleteFileW(temp_.c_str());
}

bool FileReplacement::fail(const char* step) {
    failure_ = std::string(step).append(": ").append(lastErrorText(GetLastError()));
    return false;
}

bool FileReplacement::commit() {
    if (stream_ == nullptr) return false;
    std::FILE* stream = stream_;
    stream_ = nullptr;
    bool written = std::fflush(stream) == 0 && std::ferror(stream) == 0;
    if (!written) {
        failure_ = std::string("cannot write: ").append(std::strerror(errno));
    }
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (written && FlushFileBuffers(handle) == 0) written = fail("cannot sync");
    if (std::fclose(stream) != 0 && written) {
        failure_ = std::string("cannot close: ").append(std::strerror(errno));
        written = false;
    }
    if (!written) return false;
    if (MoveFileExW(temp_.c_str(), target_.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
        return fail("cannot rename");
    committed_ = true;
    return true;
}

// Windows removes no leftovers while the program runs, and an open folder cannot be removed
// there: the hold is only kept for the interface.
WriterHold::WriterHold(const std::filesystem::path&) : fd_(0) {}

WriterHold::~WriterHold() = default;

bool removeUnheldLeftover(const std::filesystem::path&) {
    return false;
}

}  // namespace quillo
