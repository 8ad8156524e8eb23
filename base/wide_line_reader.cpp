// Line reading in bounded pieces, decoded by the UTF-8 codec with a Latin-1 fallback per byte.
#include "base/wide_line_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/utf8_text.h"
#include "text/utf8.h"

namespace quillo {

WideLineReader::WideLineReader(const std::filesystem::path& file, std::uintmax_t limit)
    : unread_(limit) {
    // Only a regular file is read: a folder, a pipe without a writer or an endless device
    // such as /dev/zero would end the load early, block it or never let it end.
    OpenedFile opened = openRegularFile(file, limit);
    file_ = opened.stream;
    problem_ = opened.problem;
    reason_ = std::move(opened.reason);
    if (file_ == nullptr) return;
    dropByteOrderMark();
}

WideLineReader::WideLineReader(std::string_view text)
    : unread_(text.size()), fromMemory_(true), memory_(text) {
    dropByteOrderMark();
}

void WideLineReader::dropByteOrderMark() {
    refill();
    static constexpr unsigned char byteOrderMark[] = {0xEF, 0xBB, 0xBF};
    if (end_ - begin_ >= 3 && std::memcmp(bytes_, byteOrderMark, 3) == 0) begin_ += 3;
}

std::size_t WideLineReader::readBytes(unsigned char* into, std::size_t capacity) {
    if (!fromMemory_) return std::fread(into, 1, capacity, file_);
    const std::size_t count = std::min(capacity, memory_.size());
    if (count > 0) std::memcpy(into, memory_.data(), count);
    memory_.remove_prefix(count);
    return count;
}

WideLineReader::~WideLineReader() {
    if (file_ != nullptr) std::fclose(file_);
}

void WideLineReader::refill() {
    if (fileEnded_ || end_ - begin_ >= utf8::kLongestSequence) return;
    const std::size_t kept = end_ - begin_;
    std::memmove(bytes_, bytes_ + begin_, kept);
    begin_ = 0;
    end_ = kept;
    while (!fileEnded_ && end_ < utf8::kLongestSequence) {
        const std::size_t room = sizeof bytes_ - end_;
        const std::size_t wanted = unread_ < room ? static_cast<std::size_t>(unread_) : room;
        const std::size_t got = wanted == 0 ? 0 : readBytes(bytes_ + end_, wanted);
        end_ += got;
        unread_ -= got;
        if (got == 0) fileEnded_ = true;
    }
}

bool WideLineReader::readLine(wchar_t (&line)[kLineCapacity]) {
    if (!isOpen()) return false;
    std::size_t count = 0;
    while (count < kLineCapacity - 1) {
        refill();
        if (begin_ == end_) break;
        const DecodedChar c = decodeUtf8(bytes_ + begin_, end_ - begin_);
        const utf8::WideUnits wide = utf8::toWideUnits(c.character);
        // A surrogate pair that would not fit whole starts the next piece.
        if (count + wide.count > kLineCapacity - 1) break;
        begin_ += c.length;
        for (std::size_t i = 0; i < wide.count; ++i)
            line[count++] = wide.units[i];
        if (c.character == U'\n') break;
    }
    line[count] = L'\0';
    return count > 0;
}

}  // namespace quillo
