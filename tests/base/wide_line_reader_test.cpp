// The line reader (pieces of at most 1023 characters, UTF-8 with a Latin-1 fallback) and the
// tokens and numbers taken from a line.
#include "base/wide_line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/line_tokens.h"
#include "tests/base/temp_data_folder.h"

namespace quillo {
namespace {

using namespace std::string_literals;

constexpr std::uintmax_t kTestLimit = 1024 * 1024;

std::vector<std::wstring> readAllPieces(const std::filesystem::path& file) {
    WideLineReader reader(file, kTestLimit);
    std::vector<std::wstring> pieces;
    wchar_t line[kLineCapacity];
    while (reader.readLine(line))
        pieces.emplace_back(line);
    return pieces;
}

std::vector<std::wstring> piecesOf(std::string_view bytes) {
    TempDataFolder folder;
    writeBytes(folder / "lines.txt", bytes);
    return readAllPieces(folder / "lines.txt");
}

TEST(WideLineReader, LinesComeAsFgetwsGivesThem) {
    const std::wstring a1023(1023, L'a');
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::wstring> pieces;
    } cases[] = {
        {"two lines, the last without line feed", "ab\ncd", {L"ab\n", L"cd"}},
        {"empty lines", "\n\n", {L"\n", L"\n"}},
        {"carriage return kept", "x\r\n\r\ny", {L"x\r\n", L"\r\n", L"y"}},
        {"1023 characters and a line feed", std::string(1023, 'a') + "\n", {a1023, L"\n"}},
        {"2500 characters",
         std::string(2500, 'b') + "\nc",
         {std::wstring(1023, L'b'), std::wstring(1023, L'b'), std::wstring(454, L'b') + L"\n",
          L"c"}},
        {"empty file", "", {}},
        {"byte order mark dropped",
         "\xEF\xBB\xBF"
         "ab\n",
         {L"ab\n"}},
        {"byte order mark only at the start", "a\xEF\xBB\xBF\n", {L"a\uFEFF\n"}},
        {"a zero byte ends the text of its line", "a\0b\nc"s, {L"a", L"c"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(piecesOf(c.bytes), c.pieces) << c.name;
        WideLineReader inMemory{std::string_view(c.bytes)};
        std::vector<std::wstring> pieces;
        wchar_t line[kLineCapacity];
        while (inMemory.readLine(line))
            pieces.emplace_back(line);
        EXPECT_EQ(pieces, c.pieces) << c.name << ", from memory";
    }
}

TEST(WideLineReader, DecodesUtf8AndTakesEveryOtherByteAsLatin1) {
    const struct {
        const char* name;
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {"two-byte sequence", "Z\xC3\xA9Z", L"Z\u00E9Z"},
        {"three-byte sequence", "\xE2\x82\xAC", L"\u20AC"},
        {"four-byte sequence", "\xF0\x9F\x92\xB6", L"\U0001F4B6"},
        {"lone Latin-1 letter", "Z\xE9Z", L"Z\u00E9Z"},
        {"bytes that never start UTF-8", "\xFF\xFE\x80", L"\u00FF\u00FE\u0080"},
        {"overlong form", "\xC0\xAF", L"\u00C0\u00AF"},
        {"surrogate", "\xED\xA0\x80", L"\u00ED\u00A0\u0080"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\u00F4\u0090\u0080\u0080"},
        {"sequence cut by a letter",
         "\xE2\x82"
         "A",
         L"\u00E2\u0082A"},
        {"sequence cut by the end of the file", "A\xE2\x82", L"A\u00E2\u0082"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(piecesOf(c.bytes), std::vector<std::wstring>{c.text}) << c.name;
    }
}

TEST(WideLineReader, SequencesAcrossTheReadBlocksAndPieces) {
    // Two-byte characters fall across every block boundary of the reader at some point.
    std::string bytes;
    for (int i = 0; i < 20000; ++i) {
        bytes += "\xC3\xA9";
    }
    bytes += "a\xE2\x82\xAC\n";
    const std::vector<std::wstring> pieces = piecesOf(bytes);
    std::wstring joined;
    for (const std::wstring& piece : pieces) {
        EXPECT_LE(piece.size(), 1023u);
        joined += piece;
    }
    EXPECT_EQ(joined, std::wstring(20000, L'\u00E9') + L"a\u20AC\n");
    EXPECT_EQ(pieces.size(), 20u);
}

// A character above U+FFFF is one wchar_t on Linux and a surrogate pair on Windows; a piece
// that has room for one unit only ends before it, so no piece holds half a character.
TEST(WideLineReader, CharacterAboveU10000IsNeverCutBetweenPieces) {
    const std::wstring money = L"\U0001F4B6";
    const std::vector<std::wstring> pieces =
        piecesOf(std::string(1022, 'a') + "\xF0\x9F\x92\xB6\n");
    const std::wstring a1022(1022, L'a');
    if (money.size() == 1) {
        EXPECT_EQ(pieces, (std::vector<std::wstring>{a1022 + money, L"\n"}));
    } else {
        EXPECT_EQ(pieces, (std::vector<std::wstring>{a1022, money + L"\n"}));
    }
}

TEST(WideLineReader, MissingFileOrFolderIsNotOpen) {
    TempDataFolder folder;
    for (const std::filesystem::path& file : {folder / "none.txt", folder.path()}) {
        WideLineReader reader(file, kTestLimit);
        wchar_t line[kLineCapacity];
        EXPECT_FALSE(reader.isOpen()) << file;
        EXPECT_FALSE(reader.readLine(line)) << file;
    }
}

TEST(LineTokens, TokensAndTheirNumbers) {
    const struct {
        const wchar_t* line;
        std::vector<std::wstring> tokens;
        double firstNumber;
        bool nonZeroInteger;
    } cases[] = {
        {L"2006-11-11\n", {L"2006", L"11", L"11\n"}, 2006.0, true},
        {L" ,;=\tUSD=1.2864\n", {L"USD", L"1.2864\n"}, 0.0, false},
        {L"1,2864", {L"1", L"2864"}, 1.0, true},
        {L"1e-5", {L"1e", L"5"}, 1.0, true},
        {L"2.5e2\r\n", {L"2.5e2\r\n"}, 250.0, true},
        {L"+3 .5", {L"+3", L".5"}, 3.0, true},
        {L"0000 x", {L"0000", L"x"}, 0.0, false},
        {L"0x10 inf nan", {L"0x10", L"inf", L"nan"}, 0.0, false},
        {L"1e999", {L"1e999"}, 0.0, true},
        {L"\r5", {L"\r5"}, 5.0, true},
        {L" -=", {}, 0.0, false},
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> tokens;
        std::vector<TextSpan> spans;
        const wchar_t* cursor = c.line;
        TextSpan token;
        while (nextToken(cursor, token)) {
            tokens.emplace_back(token.begin, token.length);
            spans.push_back(token);
        }
        EXPECT_EQ(tokens, c.tokens) << c.line;
        if (spans.empty()) continue;
        EXPECT_EQ(leadingDecimal(spans[0]), c.firstNumber) << c.line;
        EXPECT_EQ(hasNonZeroInteger(spans[0]), c.nonZeroInteger) << c.line;
    }
}

}  // namespace
}  // namespace quillo
