// Reads a text file line by line into wide characters, the way fgetws fills a buffer of
// 1024 characters, for the rates and the preferences readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "files/regular_file.h"

namespace quillo {

inline constexpr int kLineCapacity = 1024;  // 1023 characters and the terminator

// The file is read in pieces of a fixed size, never whole. Valid UTF-8 is decoded; every
// other byte above 127 is taken as Latin-1, so no byte ends the reading early or fails it.
// A byte order mark at the very start of the file is dropped. A carriage return is an
// ordinary character, and a zero byte is read as the character 0.
class WideLineReader {
  public:
    // Opens `file` as openRegularFile does: only a regular file of at most `limit` bytes, and
    // never more than `limit` bytes are read, however the file grows meanwhile.
    WideLineReader(const std::filesystem::path& file, std::uintmax_t limit);
    // Reads `text` as the bytes of a file, which it must outlive: a file's text checked in
    // memory before it is written.
    explicit WideLineReader(std::string_view text);
    ~WideLineReader();
    WideLineReader(const WideLineReader&) = delete;
    WideLineReader& operator=(const WideLineReader&) = delete;

    // False when the file could not be opened: `problem` and `reason` say why.
    bool isOpen() const { return file_ != nullptr || fromMemory_; }
    FileProblem problem() const { return problem_; }
    const std::string& reason() const { return reason_; }

    // Reads at most 1023 characters, up to and including the next line feed, which stays in
    // the line; a longer line comes in pieces of 1023 (a surrogate pair, where wchar_t has
    // 16 bits, is never cut between two pieces). False when nothing was left to read.
    // A read error counts as the end of the file.
    bool readLine(wchar_t (&line)[kLineCapacity]);

  private:
    // Makes sure at least one whole UTF-8 sequence is buffered, unless the file has ended.
    void refill();

    // Up to `capacity` bytes of the file or of the text, at `into`; 0 at the end.
    std::size_t readBytes(unsigned char* into, std::size_t capacity);
    void dropByteOrderMark();

    std::FILE* file_ = nullptr;
    FileProblem problem_ = FileProblem::missing;
    std::string reason_;
    std::uintmax_t unread_ = 0;  // bytes the limit still lets in
    bool fromMemory_ = false;
    std::string_view memory_;  // what is left of the text
    unsigned char bytes_[8192];
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool fileEnded_ = false;
};

}  // namespace quillo
