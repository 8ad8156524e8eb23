// UTF-8 encoding and decoding of 16-bit and wider texts.
#include "app/text_codec.h"

#include <cstdint>

namespace quillo {

// Converts between wide text and UTF-8, one code point at a time. toUtf8 picks a length of one to
// four bytes by the size of the value; U+20AC, for example, becomes E2 82 AC. fromUtf8 goes the
// other way: continuationCount reads the sequence length from the lead byte, and the loop then
// checks and joins the bytes after it.
std::string toUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        const auto c = static_cast<std::uint32_t>(wc);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

// How many continuation bytes follow a lead byte, or -1 for a byte that cannot lead.
int continuationCount(unsigned char lead) {
    if (lead < 0x80) return 0;
    if ((lead >> 5) == 0x6) return 1;
    if ((lead >> 4) == 0xE) return 2;
    if ((lead >> 3) == 0x1E) return 3;
    // Continuation bytes (80 to BF) and F8 to FF end here.
    return -1;
}

}  // namespace

std::wstring fromUtf8(std::string_view text) {
    std::wstring out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = continuationCount(lead);
        // The last continuation byte must lie inside the text, or the loop below would read past
        // its end.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        // Keeps the payload bits of the lead: for E2 with two bytes to follow the mask is 0F,
        // giving 2, and 82 AC then make it 20AC.
        std::uint32_t c = extra <= 0 ? lead : lead & (0x3Fu >> extra);
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            out += static_cast<wchar_t>(0xFFFD);
            // Moves on by one byte only, so a valid character right after a broken sequence is
            // still read. E2 82 at the end of the text gives two U+FFFD.
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace quillo
