// The currency rates file: fixture files, date lines, the limits, the start-up load and the
// "Update rates" report.
#include "convert/rates_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/build_settings.h"
#include "convert/convert_value.h"
#include "tests/base/temp_data_folder.h"

namespace quillo {
namespace {

struct Currency {
    std::wstring name;
    double rate;
    bool operator==(const Currency&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Currency& currency) {
    return out << ::testing::PrintToString(currency.name) << " " << currency.rate;
}

// The messages name the rates file of the data folder by its absolute path, with the host's
// separator (the test folders are absolute and ASCII).
std::wstring ratesFileShown(const std::filesystem::path& dataFolder) {
    return (dataFolder / "Currencies.txt").lexically_normal().wstring();
}

// The address Download rates fetches from when the run names none.
const std::wstring builtInAddress(ratesDownloadUrl, ratesDownloadUrl + sizeof ratesDownloadUrl - 1);

ShownMessage missingMessage(const std::filesystem::path& dataFolder,
                            const std::wstring& address = builtInAddress) {
    return {L" Missing Currencies", L"Choose Menu, Download rates, which gets the rates from\n" +
                                        address + L"\nor put a rates file at\n" +
                                        ratesFileShown(dataFolder)};
}
// A file that is there and is not read.
ShownMessage notReadMessage(const std::filesystem::path& dataFolder, const std::wstring& reason) {
    return {L" Currencies not read", ratesFileShown(dataFolder) + L" is not read: " + reason +
                                         L".\nCurrency has the rates loaded before, if any."};
}

const ShownMessage formatMessage{
    L" Format problem: Currencies",
    L"First line must formatted as YYYY-MM-DD. Currency rates are not updated"};

ShownMessage updateReport(int count, const std::filesystem::path& dataFolder,
                          const std::wstring& address = builtInAddress) {
    return {L" Currency rates refresh",
            std::to_wstring(count) + L" rates updated from file:\n" + ratesFileShown(dataFolder) +
                L"\n\nMenu, Download rates gets current ones from\n" + address};
}

const char defaultRatesFile[] = "2006-11-11\nDEM 1.95583\nEUR 1\nFRF 6.55957\nUSD 1.2864\n";

const std::vector<Currency> defaultCurrencies = {
    {L"DEM\tGermany, D. Mark [old]", 1.95583},
    {L"EUR\tEuro Countries, Euro", 1.0},
    {L"FRF\tFrance, Franc [old]", 6.55957},
    {L"USD\tUSA, Dollar", 1.2864},
};

class RatesFileTest : public ::testing::Test {
  protected:
    void SetUp() override { initUnitCatalog(units); }

    CoreContext context() const { return folder.context(&sink); }
    std::filesystem::path ratesFile() const { return folder / kRatesFileName; }
    void writeRates(std::string_view bytes) const { writeBytes(ratesFile(), bytes); }
    void copyFixture(const char* name) const {
        writeRates(readBytes(std::filesystem::path(QUILLO_TEST_DATA) / name));
    }
    bool load() { return loadRates(state, units, context()); }

    // Loads the default file and forgets its messages, as a state to compare against.
    void loadDefaults() {
        writeRates(defaultRatesFile);
        ASSERT_TRUE(load());
        sink.shown.clear();
    }

    std::vector<Currency> loadedCurrencies() const {
        std::vector<Currency> loaded;
        for (int k = 0; k < units.unitCount[kCurrencyCategory]; ++k) {
            loaded.push_back(slot(k));
        }
        return loaded;
    }
    Currency slot(int k) const {
        return {units.unitNames[kFirstCurrencySlot + k], units.unitFactors[kFirstCurrencySlot + k]};
    }
    std::wstring ratesDate() const { return state.ratesDate; }

    TempDataFolder folder;
    mutable CapturingSink sink;
    CalcState state;
    UnitCatalog units;
};

TEST_F(RatesFileTest, FixtureFiles) {
    const Currency usd{L"USD\tUSA, Dollar", 1.2864};
    const Currency eur{L"EUR\tEuro Countries, Euro", 1.0};
    const struct {
        const char* fixture;
        std::vector<Currency> currencies;
    } cases[] = {
        {"rates_comments_before_date.txt", {eur, usd}},
        {"rates_delimiters.txt", {usd, usd, usd, usd, usd, usd}},
        {"rates_numbers.txt",
         {{L"AAA\t(?)", 1.0},
          {L"BBB\t(?)", 1.0},
          {L"CCC\t(?)", 250.0},
          {L"GGG\t(?)", 0.5},
          {L"HHH\t(?)", 3.0}}},
        {"rates_codes.txt",
         {{L"usd\t(?)", 1.0},
          {L"US\t(?)", 2.0},
          {L"USD\tUSA, Dollar", 3.0},
          {L"EUR\tEuro Countries, Euro", 4.0},
          {L"EUR\tEuro Countries, Euro", 5.0},
          {L"XCD\tEast Caribbean Dollar", 6.0},
          {L"STD\tS\u00E3o Tome & Principe, Dobra", 7.0}}},
        {"rates_crlf.txt", {usd, eur}},
        {"rates_high_bytes.txt",
         {{L"ZZ\u00E9\t(?)", 2.0},
          {L"ZZ\u00E9\t(?)", 3.0},
          {L"\u00FF\u00FEZ\t(?)", 4.0},
          {L"E\u20ACR\t(?)", 5.0},
          {L"\u00E2\u0082Z\t(?)", 6.0}}},
    };
    for (const auto& c : cases) {
        initUnitCatalog(units);
        state = CalcState{};
        copyFixture(c.fixture);
        EXPECT_TRUE(load()) << c.fixture;
        EXPECT_EQ(ratesDate(), L"2006-11-11") << c.fixture;
        EXPECT_EQ(loadedCurrencies(), c.currencies) << c.fixture;
    }
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(RatesFileTest, UncountedRateLineStaysInItsSlot) {
    // Its last lines read 0x10 and inf, neither a decimal number.
    copyFixture("rates_numbers.txt");
    ASSERT_TRUE(load());
    EXPECT_EQ(slot(5), (Currency{L"JJJ\t(?)", 0.0}));
}

TEST_F(RatesFileTest, AcceptedDateLines) {
    const struct {
        const char* file;
        const wchar_t* date;
    } cases[] = {
        {"11/11/2006\nUSD 1\n", L"11/11/2006"},
        {"11/11/06\nUSD 1\n", L"11/11/06\n"},
        {"11/11/06\r\nUSD 1\r\n", L"11/11/06\r\n"},
        {"2006-11-11 and more text\nUSD 1\n", L"2006-11-11"},
        {"-2006\nUSD 1\n", L"-2006\n"},
        {"\n;\n  2006-11-11\nUSD 1\n", L"  2006-11-"},
    };
    for (const auto& c : cases) {
        writeRates(c.file);
        EXPECT_TRUE(load()) << c.file;
        EXPECT_EQ(ratesDate(), c.date) << c.file;
        EXPECT_EQ(units.unitCount[kCurrencyCategory], 1) << c.file;
    }
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(RatesFileTest, RejectedDateLineChangesNothing) {
    const std::string cases[] = {
        "0000-00-00\nUSD 1\n",     "Rates of 2006-11-11\nUSD 1\n", "x\n2006-11-11\nUSD 1\n",
        "  \n2006-11-11\nUSD 1\n", "\r\n2006-11-11\nUSD 1\n",      " -=",
    };
    for (const std::string& file : cases) {
        initUnitCatalog(units);
        loadDefaults();
        writeRates(file);
        EXPECT_FALSE(load()) << file;
        EXPECT_EQ(sink.shown, std::vector<ShownMessage>{formatMessage}) << file;
        EXPECT_EQ(ratesDate(), L"2006-11-11") << file;
        EXPECT_EQ(loadedCurrencies(), defaultCurrencies) << file;
        sink.shown.clear();
    }
}

TEST_F(RatesFileTest, FileWithoutRatesGivesNoCurrency) {
    const struct {
        const char* file;
        const wchar_t* date;
    } cases[] = {
        {"2007-01-02\n", L"2007-01-02"},
        {"2007-01-02\nUSD 0\nEUR\n", L"2007-01-02"},
        {"; only a comment\n\n", L"2006-11-11"},
        {"", L"2006-11-11"},
    };
    for (const auto& c : cases) {
        loadDefaults();
        writeRates(c.file);
        EXPECT_TRUE(load()) << c.file;
        EXPECT_EQ(units.unitCount[kCurrencyCategory], 0) << c.file;
        EXPECT_EQ(ratesDate(), c.date) << c.file;
    }
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(RatesFileTest, MissingFileTellsWhereToDownloadIt) {
    loadDefaults();
    std::filesystem::remove(ratesFile());
    EXPECT_FALSE(load());
    EXPECT_EQ(sink.shown, std::vector<ShownMessage>{missingMessage(folder.path())});
    EXPECT_EQ(loadedCurrencies(), defaultCurrencies);
    EXPECT_EQ(ratesDate(), L"2006-11-11");
}

TEST_F(RatesFileTest, DefaultFileIsWrittenAndLoaded) {
    EXPECT_TRUE(writeDefaultRates(context()));
    EXPECT_EQ(readBytes(ratesFile()), defaultRatesFile);
    ASSERT_TRUE(load());
    EXPECT_EQ(ratesDate(), L"2006-11-11");
    EXPECT_EQ(loadedCurrencies(), defaultCurrencies);

    state.category = kCurrencyCategory;
    state.unitOne[kCurrencyCategory] = 0;  // DEM
    state.unitTwo[kCurrencyCategory] = 3;  // USD
    state.currentValue = 100.0;
    convertValue(state, units);
    EXPECT_EQ(std::wstring(state.valueTwoText), L"65.77");
}

TEST_F(RatesFileTest, NoMoreThan190Currencies) {
    std::string file = "2006-11-11\n";
    for (int i = 1; i <= 200; ++i) {
        file += 'X';
        file += std::to_string(i) + " " + std::to_string(i) + "\n";
    }
    writeRates(file + "X201 0\n; a comment\n");
    state.unitTwo[kCurrencyCategory] = 195;
    ASSERT_TRUE(load());
    EXPECT_EQ(units.unitCount[kCurrencyCategory], kCurrencySlotCount);
    EXPECT_EQ(slot(189), (Currency{L"X19\t(?)", 190.0}));
    EXPECT_EQ(state.unitTwo[kCurrencyCategory], 189);

    // The report and the start say how many were left out: the 10 that would have counted.
    const std::wstring leftOut = L"10 more rates were left out: the program holds 190 currencies.";
    ASSERT_TRUE(updateRates(state, units, context()));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].title, L" Currency rates refresh");
    EXPECT_EQ(sink.shown[0].text,
              L"190 rates updated from file:\n" + ratesFileShown(folder.path()) + L"\n" + leftOut +
                  L"\n\nMenu, Download rates gets current ones from\n" + builtInAddress);
    sink.shown.clear();
    loadRatesAtStartup(state, units, context());
    EXPECT_EQ(sink.shown,
              (std::vector<ShownMessage>{
                  {L" Currencies left out", ratesFileShown(folder.path()) + L":\n" + leftOut}}));
}

TEST_F(RatesFileTest, LongLinesComeInPieces) {
    // The rest of the long line is a rate line of its own, without a rate.
    writeRates("2006-11-11\nUSD 1.5 " + std::string(1100, 'x') + "\nEUR 2\n");
    ASSERT_TRUE(load());
    EXPECT_EQ(loadedCurrencies(), (std::vector<Currency>{{L"USD\tUSA, Dollar", 1.5},
                                                         {L"EUR\tEuro Countries, Euro", 2.0}}));

    // A line as long as the file may be: every piece after the date is a code without a rate.
    writeRates("2006-11-11 " + std::string(kRatesFileLimit - 11, '7'));
    ASSERT_TRUE(load());
    EXPECT_EQ(ratesDate(), L"2006-11-11");
    EXPECT_EQ(units.unitCount[kCurrencyCategory], 0);
    EXPECT_EQ(slot(0), (Currency{L"777\t(?)", 0.0}));
}

TEST_F(RatesFileTest, CurrencySelectionsStayOnLoadedCurrencies) {
    const struct {
        const char* name;
        const char* file;
        int unitOne, unitTwo;
        int expectedOne, expectedTwo;
    } cases[] = {
        {"both beyond four currencies", defaultRatesFile, 150, 4, 3, 3},
        {"both within", defaultRatesFile, 0, 3, 0, 3},
        {"no currency loaded", "2006-11-11\n", 150, 1, 150, 1},
    };
    for (const auto& c : cases) {
        writeRates(c.file);
        state.unitOne[kCurrencyCategory] = c.unitOne;
        state.unitTwo[kCurrencyCategory] = c.unitTwo;
        ASSERT_TRUE(load()) << c.name;
        EXPECT_EQ(state.unitOne[kCurrencyCategory], c.expectedOne) << c.name;
        EXPECT_EQ(state.unitTwo[kCurrencyCategory], c.expectedTwo) << c.name;
    }
    // With no currency the second value repeats the first.
    state.category = kCurrencyCategory;
    state.currentValue = 42.0;
    convertValue(state, units);
    EXPECT_EQ(std::wstring(state.valueTwoText), L"42.00");
}

// A reload keeps the chosen currencies by code, wherever the new file lists them; a code no
// longer listed falls back to the first currency. The selections stay positions (the
// settings file stores them so).
TEST_F(RatesFileTest, AReloadKeepsTheChosenCurrenciesByCode) {
    loadDefaults();
    int& one = state.unitOne[kCurrencyCategory];
    int& two = state.unitTwo[kCurrencyCategory];
    const struct {
        const char* name;
        const char* file;
        int expectedOne, expectedTwo;  // after USD (3 of the default file) and EUR (1)
    } cases[] = {
        {"currencies added before them",
         "2024-05-02\nAUD 1.6\nCHF 0.97\nEUR 1\nJPY 160\nUSD 1.07\n", 4, 2},
        {"currencies dropped before them", "2024-05-02\nUSD 1.07\nEUR 1\n", 0, 1},
        {"USD no longer listed", "2024-05-02\nAUD 1.6\nCHF 0.97\nEUR 1\n", 0, 2},
        {"a code listed twice keeps its place", "2024-05-02\nEUR 1\nEUR 1\nFRF 6.5\nUSD 1.2\n", 3,
         1},
    };
    for (const auto& c : cases) {
        loadDefaults();
        one = 3;
        two = 1;
        writeRates(c.file);
        ASSERT_TRUE(load()) << c.name;
        EXPECT_EQ(one, c.expectedOne) << c.name;
        EXPECT_EQ(two, c.expectedTwo) << c.name;
    }
    // Codes that are not in the catalogue count by their code as well.
    writeRates("2024-05-02\nQQQ 2\nZZZ 3\n");
    ASSERT_TRUE(load());
    one = 1;
    writeRates("2024-05-02\nAAA 1\nQQQ 2\nXXX 5\nZZZ 3\n");
    ASSERT_TRUE(load());
    EXPECT_EQ(one, 3);
}

TEST_F(RatesFileTest, StartupLoad) {
    const std::string userFile = "2007-03-04\nUSD 1.25\nEUR 1\n";
    const std::string rejectedFile = "Rates of today\nUSD 1.25\n";
    const struct {
        const char* name;
        const std::string* file;             // null: no rates file
        std::vector<ShownMessage> messages;  // with no file: the missing message, always
        const char* fileAfter;               // null: the file as it was
        int currencies;
    } cases[] = {
        {"no file: the default one is written and loaded", nullptr, {}, defaultRatesFile, 4},
        {"the user's file", &userFile, {}, nullptr, 2},
        {"a rejected file is kept", &rejectedFile, {formatMessage}, nullptr, 0},
    };
    for (const auto& c : cases) {
        TempDataFolder own;
        CapturingSink messages;
        UnitCatalog catalog;
        CalcState start;
        initUnitCatalog(catalog);
        if (c.file != nullptr) writeBytes(own / kRatesFileName, *c.file);
        loadRatesAtStartup(start, catalog, own.context(&messages));
        const std::vector<ShownMessage> expected =
            c.file ? c.messages : std::vector<ShownMessage>{missingMessage(own.path())};
        EXPECT_EQ(messages.shown, expected) << c.name;
        EXPECT_EQ(readBytes(own / kRatesFileName), c.fileAfter ? c.fileAfter : *c.file) << c.name;
        EXPECT_EQ(catalog.unitCount[kCurrencyCategory], c.currencies) << c.name;
    }
}

TEST_F(RatesFileTest, StartupLoadNeverReplacesWhatIsThere) {
    // A folder where the file should be cannot be read, and is not replaced either.
    std::filesystem::create_directory(ratesFile());
    loadRatesAtStartup(state, units, context());
    EXPECT_EQ(sink.shown, std::vector<ShownMessage>{
                              notReadMessage(folder.path(), L"it is not a regular file")});
    EXPECT_TRUE(std::filesystem::is_directory(ratesFile()));
    EXPECT_EQ(units.unitCount[kCurrencyCategory], 0);
}

TEST_F(RatesFileTest, DefaultFileThatCannotBeCreatedIsReported) {
    writeBytes(folder / "plain", "not a folder");
    EXPECT_FALSE(writeDefaultRates({folder / "plain", &sink}));
    std::filesystem::create_directory(ratesFile());
    EXPECT_FALSE(writeDefaultRates(context()));
    EXPECT_TRUE(std::filesystem::is_directory(ratesFile()));
    EXPECT_TRUE(sink.shown.empty());
}

// The missing file is reported once, then why the default file could not take its place.
TEST_F(RatesFileTest, StartupLoadWhenTheDefaultFileCannotBeWritten) {
    writeBytes(folder / "plain", "not a folder");
    loadRatesAtStartup(state, units, {folder / "plain", &sink});
    const ShownMessage missing = missingMessage(folder / "plain");
    // The system's own words for the reason: POSIX's strerror, or Windows' message text.
    const std::wstring reason =
        sizeof(std::filesystem::path::value_type) == 1 ? L"Not a directory" : L"";
    const std::wstring why = L"The default rates could not be written to\n" +
                             (folder / "plain" / kRatesFileName).wstring() +
                             L":\ncannot create a temporary file: " + reason;
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0], missing);
    EXPECT_EQ(sink.shown[1].title, L" Missing Currencies");
    EXPECT_TRUE(sink.shown[1].text.starts_with(why)) << sink.shown[1].text;
    EXPECT_GT(sink.shown[1].text.size(), why.size() - reason.size()) << "a reason follows";
    EXPECT_EQ(sink.kinds, (std::vector<MessageKind>{MessageKind::warning, MessageKind::error}));
    EXPECT_EQ(units.unitCount[kCurrencyCategory], 0);
}

TEST_F(RatesFileTest, UpdateReportOnlyAfterACompletedLoad) {
    const struct {
        const char* name;
        const char* file;  // null: no rates file
        bool loaded;
        std::vector<ShownMessage> messages;
        MessageKind kind;  // a report informs, refused input warns, a file not read is an error
    } cases[] = {
        {"completed",
         defaultRatesFile,
         true,
         {updateReport(4, folder.path())},
         MessageKind::information},
        {"completed without rates",
         "2006-11-11\n",
         true,
         {updateReport(0, folder.path())},
         MessageKind::information},
        {"missing file", nullptr, false, {missingMessage(folder.path())}, MessageKind::warning},
        {"rejected date line", "0000-00-00\n", false, {formatMessage}, MessageKind::warning},
        {"past the size limit",
         nullptr,
         false,
         {notReadMessage(folder.path(), L"it is larger than 1 MiB")},
         MessageKind::error},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(ratesFile());
        if (c.file != nullptr) writeRates(c.file);
        if (c.name == std::string("past the size limit")) {
            writeRates(defaultRatesFile);
            std::filesystem::resize_file(ratesFile(), kRatesFileLimit + 1);
        }
        sink.shown.clear();
        sink.kinds.clear();
        EXPECT_EQ(updateRates(state, units, context()), c.loaded) << c.name;
        EXPECT_EQ(sink.shown, c.messages) << c.name;
        EXPECT_EQ(sink.kinds, std::vector<MessageKind>{c.kind}) << c.name;
    }
}

// The file is named as the program finds it: a relative data folder is shown from the current
// folder on, and a byte of a name that is no valid UTF-8 shows as U+FFFD rather than failing.
TEST_F(RatesFileTest, MessagesNameTheFileByItsAbsolutePath) {
    struct Case {
        std::filesystem::path folder;
        std::wstring shown;
    };
    std::vector<Case> cases = {
        {"no-such-folder", L"no-such-folder"},
        {"./no-such-folder/../other", L"other"},
        {u8"caf\u00E9", L"caf\u00E9"},
    };
    // Only a POSIX name is bytes: one that is no valid UTF-8 cannot name a file on Windows.
    if (sizeof(std::filesystem::path::value_type) == 1)
        cases.push_back({std::string("caf\xE9"), L"caf\uFFFD"});
    for (const auto& c : cases) {
        sink.shown.clear();
        EXPECT_FALSE(loadRates(state, units, {c.folder, &sink}));
        ASSERT_EQ(sink.shown.size(), 1u) << c.folder;
        const std::wstring separator(1, std::filesystem::path::preferred_separator);
        const std::wstring expected = std::filesystem::current_path().wstring() + separator +
                                      c.shown + separator + L"Currencies.txt";
        EXPECT_TRUE(sink.shown[0].text.ends_with(L"\nor put a rates file at\n" + expected))
            << c.folder;
    }
}

// The messages name the address Download rates really fetches from: the run's own when it
// has one (--rates-url), and never one it does not use.
TEST_F(RatesFileTest, MessagesNameTheAddressOfTheRunsDownload) {
    const std::wstring own = L"http://127.0.0.1:8080/rates.txt";
    const CoreContext ctx(folder.path(), &sink, own);
    EXPECT_FALSE(loadRates(state, units, ctx));
    writeRates(defaultRatesFile);
    EXPECT_TRUE(updateRates(state, units, ctx));
    EXPECT_EQ(sink.shown, (std::vector<ShownMessage>{missingMessage(folder.path(), own),
                                                     updateReport(4, folder.path(), own)}));
}

TEST_F(RatesFileTest, MessagesWithoutASinkAreDropped) {
    EXPECT_FALSE(loadRates(state, units, {folder.path(), nullptr}));
    EXPECT_FALSE(updateRates(state, units, {folder.path(), nullptr}));
}

}  // namespace
}  // namespace quillo
