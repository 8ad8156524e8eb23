// Line reading in bounded pieces with UTF-8 decoding and a Latin-1 fallback per byte.
#include "base/wide_line_reader.h"

#include <cstring>
#include <system_error>

namespace quillo {

namespace {

constexpr std::size_t kLongestSequence = 4;

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at `p` (at most `available` bytes), or 0 when the bytes
// there form none: overlong forms, surrogates and values beyond U+10FFFF are refused.
std::size_t validSequenceLength(const unsigned char* p, std::size_t available) {
    const unsigned char lead = p[0];
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (available < length || p[1] < low || p[1] > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(p[i])) return 0;
    }
    return length;
}

wchar_t decodeSequence(const unsigned char* p, std::size_t length) {
    static constexpr unsigned char leadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t code = p[0] & leadMask[length];
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6) | (p[i] & 0x3F);
    }
    return static_cast<wchar_t>(code);
}

}  // namespace

WideLineReader::WideLineReader(const std::filesystem::path& file) {
    // Only a regular file is read: a folder, a pipe without a writer or an endless device
    // such as /dev/zero would end the load early, block it or never let it end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return;
    file_ = std::fopen(file.c_str(), "rb");
    if (file_ == nullptr) return;
    refill();
    static constexpr unsigned char byteOrderMark[] = {0xEF, 0xBB, 0xBF};
    if (end_ - begin_ >= 3 && std::memcmp(bytes_, byteOrderMark, 3) == 0) begin_ += 3;
}

WideLineReader::~WideLineReader() {
    if (file_ != nullptr) std::fclose(file_);
}

void WideLineReader::refill() {
    if (fileEnded_ || end_ - begin_ >= kLongestSequence) return;
    const std::size_t kept = end_ - begin_;
    std::memmove(bytes_, bytes_ + begin_, kept);
    begin_ = 0;
    end_ = kept;
    while (!fileEnded_ && end_ < kLongestSequence) {
        const std::size_t got = std::fread(bytes_ + end_, 1, sizeof bytes_ - end_, file_);
        end_ += got;
        if (got == 0) fileEnded_ = true;
    }
}

wchar_t WideLineReader::decodeNext() {
    const unsigned char* p = bytes_ + begin_;
    if (p[0] < 0x80) {
        ++begin_;
        return static_cast<wchar_t>(p[0]);
    }
    const std::size_t length = validSequenceLength(p, end_ - begin_);
    if (length == 0) {
        ++begin_;
        return static_cast<wchar_t>(p[0]);  // Latin-1
    }
    begin_ += length;
    return decodeSequence(p, length);
}

bool WideLineReader::readLine(wchar_t (&line)[kLineCapacity]) {
    if (file_ == nullptr) return false;
    std::size_t count = 0;
    while (count < kLineCapacity - 1) {
        refill();
        if (begin_ == end_) break;
        const wchar_t c = decodeNext();
        line[count++] = c;
        if (c == L'\n') break;
    }
    line[count] = L'\0';
    return count > 0;
}

}  // namespace quillo
