// "Import rates file": a picked file takes a download's road, with its checks, its limit and
// its messages, and replaces the rates file only when it is sound.
#include <gtest/gtest.h>

#include "convert/rates_file.h"
#include "fetch/fetch_rates.h"
#include "tests/base/temp_data_folder.h"

namespace quillo {
namespace {

std::string testDocument(const char* name) {
    return readBytes(std::filesystem::path(QUILLO_TEST_DATA) / name);
}

constexpr char kOldRates[] = "2006-11-11\nDEM 1.95583\nEUR 1\n";

TEST(RatesImportTest, TheBanksXmlAndTheOwnTextReplaceTheRatesFile) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t count;
        const char* date;
    };
    const Case cases[] = {
        {"eurofxref-daily.xml", testDocument("ecb_daily.xml"), 31, "2024-05-02"},
        {"own.txt", testDocument("own_format.txt"), 5, "2024-04-30"},
        // The program's own default file, as a user may have kept it.
        {"Currencies.txt", "2006-11-11\nDEM 1.95583\nEUR 1\nFRF 6.55957\nUSD 1.2864\n", 4,
         "2006-11-11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        writeBytes(folder / kRatesFileName, kOldRates);
        const FetchOutcome outcome = importRates(c.name, c.bytes.size(), c.bytes, folder.path());
        ASSERT_TRUE(outcome.ok) << outcome.message;
        EXPECT_EQ(outcome.count, c.count);
        EXPECT_EQ(outcome.date, c.date);
        EXPECT_EQ(outcome.source, c.name);
        const std::string written = readBytes(folder / kRatesFileName);
        EXPECT_EQ(written.rfind(std::string("; Rates imported from ") + c.name + ", ", 0), 0u)
            << written;
        CalcState state;
        UnitCatalog units;
        initUnitCatalog(units);
        CapturingSink sink;
        ASSERT_TRUE(loadRates(state, units, folder.context(&sink)));
        EXPECT_EQ(units.unitCount[kCurrencyCategory], static_cast<int>(c.count));
        EXPECT_TRUE(sink.shown.empty());
    }
}

TEST(RatesImportTest, ARefusedFileSaysWhyAndLeavesTheRatesFile) {
    struct Case {
        std::string name;
        std::uintmax_t size;
        std::string bytes;
        const char* message;
    };
    const std::string page = testDocument("html_page.html");
    const Case cases[] = {
        {"page.html", page.size(), page,
         "the rates in page.html are not usable: line 1: an HTML page, not a rates document"},
        {"empty.txt", 0, "", "the rates in empty.txt are not usable: "},
        {"old.txt", 12, "2006-11-11\nUSD 0\n", "the rates in old.txt are not usable: "},
        // Larger than a download may be: not read at all, whatever bytes came with it.
        {"big.xml", kMaxImportedRatesBytes + 1, testDocument("ecb_daily.xml"),
         "cannot import the rates from big.xml: it is larger than 1 MiB"},
        // A name cannot break the message's line.
        {"two\nlines.txt", 3, "abc", "the rates in two?lines.txt are not usable: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        writeBytes(folder / kRatesFileName, kOldRates);
        const FetchOutcome outcome = importRates(c.name, c.size, c.bytes, folder.path());
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message.rfind(c.message, 0), 0u) << outcome.message;
        EXPECT_EQ(outcome.message.find('\n'), std::string::npos) << outcome.message;
        EXPECT_EQ(readBytes(folder / kRatesFileName), kOldRates);
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{kRatesFileName});
    }
}

}  // namespace
}  // namespace quillo
