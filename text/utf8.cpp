// UTF-8 decoding and encoding, with the validity rules of the Unicode standard's table of
// well-formed byte sequences: the second byte's range depends on the lead byte.
#include "text/utf8.h"

namespace utf8 {

namespace {

// Converts between UTF-8 bytes and wide text without keeping state or reporting errors from
// whole-text conversions: what is malformed comes out as kReplacement. decode() takes one sequence
// at a time through decodeFirst(), which checks it against the lead byte's rule, and widens it
// with toWideUnits(). encode() joins surrogate pairs and hands each character to append(), which
// picks the byte length.
constexpr char32_t kHighestCode = 0x10FFFF;

bool isSurrogate(char32_t code) {
    return code >= 0xD800 && code <= 0xDFFF;
}

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// A lead byte's sequence length and the allowed range of the byte after it. The narrowed ranges
// refuse overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4); C0, C1 and
// F5..FF start nothing.
struct LeadRule {
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

// ED must be tested before the E1..EF range that contains it, or surrogates would pass. Length 0
// marks a byte that cannot lead a longer sequence, continuation bytes included.
LeadRule leadRule(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    return {};
}

}  // namespace

WideUnits toWideUnits(char32_t code) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (code > 0xFFFF) {
            // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200,
            // give DE00.
            code -= 0x10000;
            return {{static_cast<wchar_t>(0xD800 + (code >> 10)),
                     static_cast<wchar_t>(0xDC00 + (code & 0x3FF))},
                    2};
        }
    }
    return {{static_cast<wchar_t>(code)}, 1};
}

// For E2 82 AC the lead gives 2, then 0x82, then 0x20AC. Empty input has length 0, just like an
// invalid sequence, so a caller must test for the end itself.
Sequence decodeFirst(std::string_view bytes) {
    if (bytes.empty()) return {};
    const auto byteAt = [bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byteAt(0);
    if (lead < 0x80) return {lead, 1};
    const LeadRule rule = leadRule(lead);
    if (rule.length == 0 || bytes.size() < rule.length) return {};
    if (byteAt(1) < rule.low || byteAt(1) > rule.high) return {};
    // Indexed by sequence length; keeps the lead byte's payload of 5, 4 or 3 bits.
    static constexpr unsigned char leadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t code = lead & leadMask[rule.length];
    for (std::size_t i = 1; i < rule.length; ++i) {
        if (!isContinuation(byteAt(i))) return {};
        code = (code << 6) | (byteAt(i) & 0x3F);
    }
    return {code, rule.length};
}

std::wstring decode(std::string_view bytes) {
    std::wstring out;
    // Enough for any input: no sequence gives more wide units than it has bytes.
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const Sequence sequence = decodeFirst(bytes);
        const WideUnits wide = toWideUnits(sequence.length == 0 ? kReplacement : sequence.code);
        out.append(wide.units, wide.count);
        // An invalid start drops one byte only, so the loop advances and a good character after it
        // survives: E2 82 41 becomes two U+FFFD and then "A".
        bytes.remove_prefix(sequence.length == 0 ? 1 : sequence.length);
    }
    return out;
}

// The limits are what 7, 11 and 16 payload bits can hold. U+0416 takes two bytes: 0xC0 | 0x10 is
// D0 and 0x80 | 0x16 is 96.
void append(std::string& out, char32_t code) {
    if (isSurrogate(code) || code > kHighestCode) code = kReplacement;
    const auto put = [&out](char32_t bits) { out += static_cast<char>(bits); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
}

std::string encode(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto code = static_cast<char32_t>(text[i]);
        // The bounds test comes before text[i + 1] is read, so a high surrogate at the very end
        // counts as unpaired and append() replaces it.
        const bool pairFollows = code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() &&
                                 text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (pairFollows) {
            // The increment consumes the low half, which would otherwise be written again as
            // U+FFFD. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            const auto low = static_cast<char32_t>(text[++i]);
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        append(out, code);
    }
    return out;
}

}  // namespace utf8
