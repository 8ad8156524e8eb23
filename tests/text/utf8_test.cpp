// The UTF-8 codec: which sequences are valid, what invalid bytes become, and the encoder.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/text/utf8_cases.h"

namespace {

TEST(Utf8, DecodesValidFormsAndRefusesEachInvalidByte) {
    for (const utf8_cases::Case& c : utf8_cases::cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8::decode(c.bytes), c.decoded);
        const utf8::Sequence first = utf8::decodeFirst(c.bytes);
        if (c.valid) {
            // One character: one wide unit, or a surrogate pair where wchar_t has 16 bits.
            const utf8::WideUnits wide = utf8::toWideUnits(first.code);
            EXPECT_EQ(std::wstring(wide.units, wide.count), c.decoded.substr(0, wide.count));
        } else {
            EXPECT_EQ(first.length, 0u);
        }
    }
}

TEST(Utf8, EncodesEveryScalarValueAndRoundTrips) {
    for (const utf8_cases::Case& c : utf8_cases::cases()) {
        if (!c.valid) continue;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8::encode(c.decoded), c.bytes);
    }
    EXPECT_EQ(utf8::encode(L"Z\u00E4hler \u20AC"), "Z\xC3\xA4hler \xE2\x82\xAC");
}

TEST(Utf8, EncoderWritesOnlyValidUtf8) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::wstring text;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"surrogate pair of a 16-bit text", {wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},
        {"lone high surrogate", {wchar_t(0xD800), L'a'}, replacement + "a"},
        {"lone low surrogate", {wchar_t(0xDC00)}, replacement},
        {"low before high", {wchar_t(0xDC00), wchar_t(0xD800)}, replacement + replacement},
    };
    // Only a 32-bit wchar_t holds a value above U+10FFFF.
    if constexpr (sizeof(wchar_t) == 4)
        cases.push_back({"above U+10FFFF", {static_cast<wchar_t>(0x110000)}, replacement});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8::encode(c.text), c.bytes);
    }
}

}  // namespace
