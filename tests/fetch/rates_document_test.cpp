// Reading downloaded rates documents (the central bank's XML and the rates file's own text),
// the checks they must pass, and the rates file written from them.
#include "fetch/rates_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <memory>

#include "base/calc_state.h"
#include "base/quoted_text.h"
#include "convert/rates_file.h"
#include "fetch/rates_writer.h"
#include "tests/base/temp_data_folder.h"

namespace quillo {
namespace {

// Checks the way from downloaded text to a usable rates file in two halves. parseRatesDocument
// takes XML or the program's own text format and gives either a checked list or a one-line reason;
// writeRatesFile turns a list into the file. The writer tests mostly read that file back through
// loadFrom, so they judge what the program's loader makes of it and not its text alone. XML comes
// from stored documents or from fragments that ecbWith wraps.
std::string fixture(const char* name) {
    return readBytes(std::filesystem::path(QUILLO_TEST_DATA) / name);
}

std::string ecbWith(const std::string& cubes) {
    return "<?xml version=\"1.0\"?>\n<gesmes:Envelope xmlns:gesmes=\"g\" xmlns=\"e\">\n<Cube>\n" +
           cubes + "\n</Cube>\n</gesmes:Envelope>\n";
}

TEST(RatesDocumentTest, DailyXmlGivesItsRatesSortedWithTheEuroAdded) {
    const ParsedRates parsed = parseRatesDocument(fixture("ecb_daily.xml"));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.list.date, "2024-05-02");
    // The reference currency is counted: the parser adds EUR with the rate 1 to what the XML
    // lists.
    ASSERT_EQ(parsed.list.rates.size(), 31u);
    EXPECT_EQ(parsed.list.rates.front().code, "AUD");
    EXPECT_EQ(parsed.list.rates.back().code, "ZAR");
    // Strictly less, so this proves both the order and that no code appears twice.
    for (std::size_t i = 1; i < parsed.list.rates.size(); ++i)
        EXPECT_LT(parsed.list.rates[i - 1].code, parsed.list.rates[i].code);
    // Gives -1 for a missing code, which cannot be mistaken for a rate because the parser accepts
    // only numbers above 0.
    auto rateOf = [&](const std::string& code) {
        for (const CurrencyRate& r : parsed.list.rates)
            if (r.code == code) return r.rate;
        return -1.0;
    };
    EXPECT_EQ(rateOf("EUR"), 1.0);
    // Exact comparison is meant: the parsed text must give the same double as the literal.
    EXPECT_EQ(rateOf("USD"), 1.0705);
    EXPECT_EQ(rateOf("IDR"), 17306.01);
}

TEST(RatesDocumentTest, OwnTextFormatIsReadWithTheLoadersSeparators) {
    const ParsedRates parsed = parseRatesDocument(fixture("own_format.txt"));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.list.date, "2024-04-30");
    ASSERT_EQ(parsed.list.rates.size(), 5u);  // no euro added: this file's reference is USD
    // In sorted order, since the parser sorts this format too. The size check above keeps the
    // indexes below within the list.
    const char* codes[] = {"CHF", "EUR", "GBP", "JPY", "USD"};
    const double rates[] = {0.9167, 0.9335, 0.7991, 157.76, 1.0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(parsed.list.rates[i].code, codes[i]);
        EXPECT_EQ(parsed.list.rates[i].rate, rates[i]);
    }
}

TEST(RatesDocumentTest, ByteOrderMarkAndCrLfAreAccepted) {
    // The three bytes are the UTF-8 byte order mark. If it were not skipped, the first line would
    // no longer begin with ";" and would not count as a comment.
    EXPECT_TRUE(parseRatesDocument("\xEF\xBB\xBF; x\r\n2024-01-02\r\nUSD 1.5\r\n").ok);
    EXPECT_TRUE(parseRatesDocument("\xEF\xBB\xBF" + ecbWith("<Cube time='2024-01-02'>"
                                                            "<Cube currency='USD' rate='1.1'/>"
                                                            "</Cube>"))
                    .ok);
}

TEST(RatesDocumentTest, LeapDaysAreDaysOfTheCalendar) {
    // 2024 is a leap year as a multiple of 4 and 2000 as a multiple of 400; 2100, tested among the
    // faults below, is neither kind. The other two are last days of a month, where a limit wrong
    // by one would show.
    for (const char* date : {"2024-02-29", "2000-02-29", "2026-12-31", "2026-04-30"}) {
        EXPECT_TRUE(isRatesDate(date)) << date;
        EXPECT_TRUE(parseRatesDocument(std::string(date) + "\nUSD 1\n").ok) << date;
    }
}

// What the server sent is quoted in the refusal: line breaks and escape sequences become
// "?", and a long text is cut, so the reason stays one short line.
TEST(RatesDocumentTest, ServerTextInARefusalIsQuotedOnOneShortLine) {
    const std::string longCode(1000, 'Q');
    // Built with append: "literal" + a temporary string makes g++ 12 warn falsely (-Wrestrict).
    const std::string longQuoted = std::string("\"").append(kQuotedTextLength, 'Q').append("...\"");
    // Line breaks in the XML cases are written as character references, because a parser turns a
    // literal one in an attribute into a space before the program sees it. The last document is
    // split into two literals since a hex escape takes in all hex digits after it, and "31" would
    // become part of \x9B.
    const struct {
        std::string document;
        std::string error;
    } cases[] = {
        {ecbWith("<Cube time='2024-05-02'><Cube currency='U&#10;SD' rate='1'/></Cube>"),
         "the Cube currency \"U?SD\" is not three capital letters"},
        {ecbWith("<Cube time='2024-05-02'><Cube currency='&#13;&#10;' rate='1'/></Cube>"),
         "the Cube currency \"??\" is not"},
        {ecbWith("<Cube time='2024-05-02'><Cube currency='USD' rate='1&#10;2'/></Cube>"),
         "the rate \"1?2\" of USD"},
        {ecbWith("<Cube time='2024-&#10;-02'/>"), "the Cube time \"2024-?-02\""},
        {ecbWith("<Cube time='2024-05-02'><Cube currency='" + longCode + "' rate='1'/></Cube>"),
         "the Cube currency " + longQuoted + " is not"},
        {"2024-05-02\n\x1B[31mUSD 1\n", "line 2: the currency code \"?[31mUSD\" is not"},
        {"2024-05-02\n\x1B[2J\x1B[H 1\n", "line 2: the currency code \"?[2J?[H\" is not"},
        {"2024-05-02\n" + longCode + " 1\n", "line 2: the currency code " + longQuoted},
        {"2024-05-02\nUSD 1\x9B"
         "31m\n",
         "the rate \"1?31m\" of USD"},
    };
    for (const auto& c : cases) {
        const ParsedRates parsed = parseRatesDocument(c.document);
        ASSERT_FALSE(parsed.ok) << c.document;
        // A copy, because the table is const and the Windows branch changes the text.
        std::string wanted = c.error;
#ifdef _WIN32
        // Wine's XmlLite makes a character reference in an attribute value a space, as the XML
        // rule does for a literal line break only: no control character reaches the text either
        // way.
        if (c.document.starts_with("<")) std::replace(wanted.begin(), wanted.end(), '?', ' ');
#endif
        // Searches for a part, so the table need not repeat the whole message.
        EXPECT_NE(parsed.error.find(wanted), std::string::npos)
            << "got: " << parsed.error << "\nwanted: " << wanted;
        // The cases with 1000 letters show that the limit comes from cutting the quoted text, not
        // from short input.
        EXPECT_LT(parsed.error.size(), 120u) << parsed.error;
        // Read as unsigned char: bytes from 0x80 up would be negative as signed char and fail the
        // comparison with 0x20.
        for (unsigned char byte : parsed.error)
            EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << parsed.error;
    }
}

TEST(RatesDocumentTest, FaultsAreRefusedWithWhereTheDocumentBroke) {
    std::string many;
    // 191 is one more than the 190 currencies allowed.
    for (int i = 0; i < 191; ++i) {
        // Counts through the first two letters in base 26, from AAQ for 0 to HIQ for 190 (190 = 7
        // * 26 + 8). The codes are all different, so the refusal for a repeated currency cannot
        // come first. The final zero makes the array a C string for the concatenation below.
        const char code[] = {char('A' + i / 26 % 26), char('A' + i % 26), 'Q', '\0'};
        many += std::string("<Cube currency='") + code + "' rate='2'/>";
    }
    struct Case {
        std::string document;
        const char* error;
    };
    const Case cases[] = {
        {fixture("ecb_daily.xml").substr(0, 900), "not well-formed XML at line"},
        {fixture("html_page.html"), "an HTML page, not a rates document"},
        {"<html><body>Moved</body></html>", "line 1: an HTML page"},
        {fixture("ecb_no_date.xml"),
         "line 5: Cube currency=\"USD\" is not inside a Cube with a time"},
        {ecbWith(""), "no Cube element with a time"},
        {ecbWith("<Cube time='2024-05-02'></Cube>"), "no Cube element with a currency and a rate"},
        {fixture("ecb_no_rate.xml"), "line 6: Cube currency=\"JPY\" has no rate"},
        {fixture("ecb_rate_zero.xml"), "line 10: the rate \"0\" of JPY is not a number above 0"},
        {fixture("ecb_rate_abc.xml"), "line 10: the rate \"abc\" of JPY is not a number above 0"},
        {ecbWith("<Cube time='2024-5-2'/>"), "the Cube time \"2024-5-2\" is not a date"},
        {ecbWith("<Cube time='2026-02-31'/>"), "the Cube time \"2026-02-31\" is not a date"},
        {ecbWith("<Cube time='2023-02-29'/>"), "the Cube time \"2023-02-29\" is not a date"},
        {ecbWith("<Cube time='2100-02-29'/>"), "the Cube time \"2100-02-29\" is not a date"},
        {"2024-04-31\nUSD 1\n", "line 1: the first line must be the date"},
        {ecbWith("<Cube time='2024-05-02'><Cube currency='usd' rate='1'/></Cube>"),
         "the Cube currency \"usd\" is not three capital letters"},
        {ecbWith("<Cube time='2024-05-02'><Cube currency='USD' rate='1e-5'/></Cube>"),
         "the rate \"1e-5\" of USD"},
        {ecbWith("<Cube time='2024-05-02'><Cube currency='USD' rate='inf'/></Cube>"),
         "the rate \"inf\" of USD"},
        {ecbWith("<Cube time='2024-05-02'><Cube currency='USD' rate='1e-308'/></Cube>"),
         "the rate \"1e-308\" of USD is too small to hold"},
        {ecbWith("<Cube time='2024-05-02'><Cube currency='USD' rate='1e-400'/></Cube>"),
         "the rate \"1e-400\" of USD is too small to hold"},
        {ecbWith("<Cube time='2024-05-02'><Cube currency='USD' rate='1e308'/></Cube>"),
         "the rate \"1e308\" of USD is too large: conversions with it would overflow"},
        {ecbWith("<Cube time='2999-01-01'><Cube currency='USD' rate='1'/></Cube>"),
         "the date of the rates, 2999-01-01, is after tomorrow"},
        {ecbWith("<Cube time='2024-05-02'><Cube currency='EUR' rate='1.1'/></Cube>"),
         "the rate of EUR, the reference, is not 1"},
        {ecbWith("<Cube time='2024-05-02'><Cube currency='USD' rate='1'/>"
                 "<Cube currency='USD' rate='2'/></Cube>"),
         "the currency USD is listed twice"},
        {ecbWith("<Cube time='2024-05-02'/><Cube time='2024-05-03'/>"),
         "a second Cube with a time"},
        {ecbWith("<Cube time='2024-05-02'>" + many + "</Cube>"), "more than 190 currencies"},
        {"<?xml version='1.0'?><!DOCTYPE r [<!ENTITY a 'aaaa'><!ENTITY b '&a;&a;&a;'>]><r>&b;</r>",
         "a document type declaration"},
        {"11/11/2006\nUSD 1\n", "line 1: the first line must be the date, written YYYY-MM-DD"},
        {"; c\n\n0000-01-01\nUSD 1\n", "line 3: the first line must be the date"},
        {"2024-05-02\nusd 1\n", "line 2: the currency code \"usd\" is not three capital letters"},
        {"2024-05-02\nUSDOLLAR 1\n", "line 2: the currency code \"USDOLLAR\""},
        {"2024-05-02\nUSD\n", "line 2: USD has no rate"},
        {"2024-05-02\nUSD 0\n", "line 2: the rate \"0\" of USD is not a number above 0"},
        {"2024-05-02\nUSD abc\n", "line 2: the rate \"abc\" of USD"},
        {"2024-05-02\nUSD 1.2.3\n", "line 2: the rate \"1.2.3\" of USD"},
        {"2024-05-02\nUSD 0." + std::string(307, '0') + "1\n", "of USD is too small to hold"},
        {"2024-05-02\nUSD 0." + std::string(150, '0') + "1\n",
         "of USD is too small: conversions with it would overflow"},
        {"2024-05-02\nUSD 1e+400\n", "line 2: the rate \"1e+400\" of USD is too large"},
        {"2999-01-01\nUSD 1\n", "the date of the rates, 2999-01-01, is after tomorrow"},
        {"2024-05-02\nUSD 1\nUSD 2\n", "the currency USD is listed twice"},
        {"2024-05-02\n", "no currency rates after the date"},
        {"; only a comment\n", "no date line"},
        {"", "no date line"},
        {"2024-05-02\nUSD 1\n" + std::string(1100, 'x') + "\n", "line 3: longer than 1023"},
        {std::string("2024-05-02\nUSD 1\0\n", 18), "line 2: a zero byte"},
    };
    for (const Case& c : cases) {
        const ParsedRates parsed = parseRatesDocument(c.document);
        EXPECT_FALSE(parsed.ok) << c.document;
        EXPECT_NE(parsed.error.find(c.error), std::string::npos)
            << "got: " << parsed.error << "\nwanted: " << c.error;
        // The program prints the reason as one line, so a line break from the document must not
        // get into it.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
    }
}

// A document cut anywhere (a download that broke off) is read to its end: every prefix gives
// the rates or one line that says why not, and never a reading that goes on for good.
TEST(RatesDocumentTest, EveryCutOfTheDailyDocumentEnds) {
    const std::string daily = fixture("ecb_daily.xml");
    // Stops one short of the full length, so the whole document is not among the cuts.
    for (std::size_t length = 1; length < daily.size(); ++length) {
        const ParsedRates parsed = parseRatesDocument(daily.substr(0, length));
        // A cut may still be a whole document, for example when just white space after the root
        // element is lost, so success is allowed here.
        if (parsed.ok) continue;
        EXPECT_FALSE(parsed.error.empty()) << length;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << length << ": " << parsed.error;
    }
    // Cut after the rates' last element but before the document's end: not a whole document.
    const std::size_t lastRate = daily.rfind("/>") + 2;
    EXPECT_FALSE(parseRatesDocument(daily.substr(0, lastRate)).ok);
    EXPECT_FALSE(parseRatesDocument(daily.substr(0, lastRate + 3)).ok);
}

TEST(RatesDocumentTest, ACancelStopsTheReading) {
    // Set before the call, so the outcome does not depend on timing and needs no second thread.
    // The document is a good one, which leaves the cancel as the reason to fail.
    const std::atomic<bool> cancel = true;
    const ParsedRates parsed = parseRatesDocument(fixture("ecb_daily.xml"), &cancel);
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.error, "stopped");
}

// The file written for a list, loaded by the program's own loader.
struct Loaded {
    // Held by pointer, so returning a Loaded moves two pointers and leaves the large contents
    // where they are; it cannot be copied.
    std::unique_ptr<CalcState> state = std::make_unique<CalcState>();
    std::unique_ptr<UnitCatalog> units = std::make_unique<UnitCatalog>();
    bool ok = false;
};
// The catalog has to be set up before the rates are loaded into it. A load counts as good only if
// it also showed no message, so a loader that complains but returns true still fails the test.
Loaded loadFrom(const TempDataFolder& folder) {
    Loaded loaded;
    initUnitCatalog(*loaded.units);
    CapturingSink sink;
    loaded.ok =
        loadRates(*loaded.state, *loaded.units, folder.context(&sink)) && sink.shown.empty();
    return loaded;
}

// Below 1 a rate is written without an exponent (its "-" would split the line for the
// loader); a huge one in the scientific form, not in 309 digits.
TEST(RatesWriterTest, RatesReadBackToTheSameDoubleInACompactForm) {
    // Chosen for the number's written form: 0.1 + 0.2 needs 17 digits to read back the same,
    // 5e-324 is the smallest double above zero and DBL_MAX the largest. The parser would refuse
    // some of these, but the list is built by hand and goes straight to the writer.
    const double values[] = {1e-5, 0.1 + 0.2,     1.0705, 17306.01,
                             1e22, 123456789.125, 5e-324, DBL_MAX};
    RatesList list{"2024-05-02", {}};
    // Makes the codes ABA to ABH, already in sorted order, so position i in the file and in the
    // catalog belongs to values[i].
    for (std::size_t i = 0; i < std::size(values); ++i)
        list.rates.push_back({std::string{"AB"} + char('A' + i), values[i]});
    TempDataFolder folder;
    ASSERT_EQ(writeRatesFile(folder.path(), list, "test"), "");
    const std::string text = readBytes(folder / kRatesFileName);
    EXPECT_EQ(text.rfind("; test\n2024-05-02\nABA 0.00001\nABB 0.30000000000000004\n", 0), 0u)
        << text;
    // Holds for 5e-324 as well, which must therefore be written out with all its zeros.
    EXPECT_EQ(text.find("e-"), std::string::npos);
    EXPECT_NE(text.find("\nABE 1e+22\nABF 123456789.125\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nABH 1.7976931348623157e+308\n"), std::string::npos) << text;
    const Loaded loaded = loadFrom(folder);
    ASSERT_TRUE(loaded.ok);
    // Checked before the loop, so that a lost line is reported as a wrong count and not as a
    // shifted value.
    ASSERT_EQ(loaded.units->unitCount[kCurrencyCategory], static_cast<int>(std::size(values)));
    // Compared for equality, without a tolerance: writing and reading must lose no bit.
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(loaded.units->unitFactors[kFirstCurrencySlot + i], values[i]) << i;
    EXPECT_STREQ(loaded.state->ratesDate, L"2024-05-02");
}

TEST(RatesWriterTest, ReplacesTheOldFileAndLeavesNoTemporaryBehind) {
    TempDataFolder folder;
    // The old file has another date and one currency, so the count of 2 and the new date below
    // prove that it was replaced.
    writeBytes(folder / kRatesFileName, "2006-11-11\nDEM 1.95583\n");
    const RatesList list{"2024-05-02", {{"EUR", 1.0}, {"USD", 1.0705}}};
    // A note with a line break and a length beyond a line of the loader stays one comment.
    const std::string note = "from http://x/\n2099-01-01" + std::string(2000, 'n');
    ASSERT_EQ(writeRatesFile(folder.path(), list, note), "");
    const Loaded loaded = loadFrom(folder);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.units->unitCount[kCurrencyCategory], 2);
    EXPECT_STREQ(loaded.state->ratesDate, L"2024-05-02");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    // The rates file alone; a temporary file left behind would make it 2.
    EXPECT_EQ(entries, 1u);
}

TEST(RatesWriterTest, AFileThatCannotBeReplacedIsReportedAndNothingIsLeft) {
    TempDataFolder folder;
    // A folder with the name of the rates file, made non-empty by the next line, cannot be
    // replaced by renaming a file onto it. The write thus fails at its last step, when a temporary
    // file may already exist.
    std::filesystem::create_directories(folder / kRatesFileName);
    writeBytes(folder / "Currencies.txt/keep", "x");
    const RatesList list{"2024-05-02", {{"EUR", 1.0}}};
    // The function returns the reason as text; the tests above take an empty result as success.
    const std::string fault = writeRatesFile(folder.path(), list, "n");
    EXPECT_NE(fault.find("cannot replace"), std::string::npos) << fault;
    EXPECT_EQ(readBytes(folder / "Currencies.txt/keep"), "x");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    // The folder standing in the way is the one entry. The file inside it is not counted, as this
    // iterator does not go into subfolders.
    EXPECT_EQ(entries, 1u);
}

}  // namespace
}  // namespace quillo
