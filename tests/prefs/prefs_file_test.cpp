// The preferences file: the lines written, reading them back, header and section lines, odd
// key lines, values out of range, and writes that fail.
#include "prefs/prefs_file.h"

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#include <sys/stat.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "convert/unit_catalog.h"
#include "tests/base/temp_data_folder.h"

namespace quillo {
namespace {

// getline drops the newline and gives no extra element for the one that ends the text, so a text
// of 89 ended lines comes back as 89 strings. A carriage return stays at the end of its line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Expects text with bare newlines: a "\r\n" already there would become "\r\r\n", an ending the
// reader refuses on the header line.
std::string withCrLf(const std::string& text) {
    std::string converted;
    for (char c : text) {
        converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return converted;
}

const std::string header = "[Quillo preferences]\n";

// The header and the section lines of categories 0 to `last`.
std::string sectionsThrough(int last) {
    // With `last` at -1 the loop does not run and the header comes back alone, which puts whatever
    // is appended in the general part.
    std::string text = header;
    for (int k = 0; k <= last; ++k) {
        char line[32];
        // The names are wide strings, hence %ls. snprintf cuts a line that does not fit in the 32
        // bytes, so a category name much longer than the present ones would need a larger buffer
        // here.
        std::snprintf(line, sizeof line, "[%02d=%ls]\n", k, categoryNames[k]);
        text += line;
    }
    return text;
}

// Gives each test a temporary folder of its own and one set of settings. `state` lives through the
// whole test, so a test that reads several files resets it between them, or values from one file
// could pass for values of the next.
class PrefsFileTest : public ::testing::Test {
  protected:
    CoreContext context() const { return folder.context(nullptr); }
    std::filesystem::path prefsFile() const { return folder / kPrefsFileName; }
    // Replaces the whole file before reading, so cases run one after another do not mix on disk.
    // What was read lands in `state`, also when the result is false.
    bool read(const std::string& bytes) {
        writeBytes(prefsFile(), bytes);
        return readPrefs(state, context());
    }

    TempDataFolder folder;
    CalcState state;
};

// Compares the whole file with a stored sample, which fixes the order of the lines as well as
// their text. The values mix ones that fit six decimals, such as 1234567.891, with -0.0000004 and
// 1e-7, which six decimals would round to zero.
TEST_F(PrefsFileTest, WritesTheLinesInOrder) {
    // A file is already there, so the write has to replace old content and not just create a file.
    writeBytes(prefsFile(), "an older file");
    applyDefaults(state);
    state.category = 13;
    state.display = 12.5;
    state.unitOne[13] = 5;
    state.unitTwo[0] = 2;
    state.memory[0] = 1234567.891;
    state.memory[2] = -0.0000004;
    state.memory[3] = -2.5;
    state.percent[1] = 1e-7;
    state.percent[13] = 0.125;
    ASSERT_TRUE(writePrefs(state, context()));

    const std::vector<std::string> written = linesOf(readBytes(prefsFile()));
    const std::vector<std::string> expected =
        linesOf(readBytes(std::filesystem::path(QUILLO_TEST_DATA) / "written_prefs.txt"));
    // The sizes are asserted first because the loop below indexes both lists; with a shorter one
    // it would read past the end.
    ASSERT_EQ(expected.size(), 89u);
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(written[i], expected[i]) << "line " << i + 1;
    }
    // linesOf gives the same list with or without the last newline, so that newline needs its own
    // check.
    EXPECT_EQ(readBytes(prefsFile()).back(), '\n');
    // The preferences file must be the only name in the folder: a write may leave no helper file
    // behind.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{kPrefsFileName});
}

TEST_F(PrefsFileTest, ReadsBackWhatWasWritten) {
    CalcState saved;
    saved.version = 7;
    saved.category = 13;
    saved.display = -3.25;
    // The units stay within 0 to 2 and differ between unitOne and unitTwo in each category, so
    // swapped keys or a shifted category would show.
    for (int k = 0; k < kCategoryCount; ++k) {
        saved.unitOne[k] = k % 3;
        saved.unitTwo[k] = (k + 1) % 3;
        saved.memory[k] = -1.5 * k;
        saved.percent[k] = 0.125 * k;
    }
    // 189 is the highest unit category 13 accepts, so the top of the widest range tested here
    // makes the round trip too.
    saved.unitTwo[13] = 189;
    ASSERT_TRUE(writePrefs(saved, context()));
    const std::string written = readBytes(prefsFile());

    // The same content must load with either line ending. `loaded` is made anew in each pass, so
    // the second cannot pass on values left from the first.
    for (const std::string& file : {written, withCrLf(written)}) {
        CalcState loaded;
        writeBytes(prefsFile(), file);
        ASSERT_TRUE(readPrefs(loaded, context())) << file;
        EXPECT_EQ(loaded.version, saved.version);
        EXPECT_EQ(loaded.category, saved.category);
        EXPECT_EQ(loaded.display, saved.display);
        for (int k = 0; k < kCategoryCount; ++k) {
            EXPECT_EQ(loaded.unitOne[k], saved.unitOne[k]) << "category " << k;
            EXPECT_EQ(loaded.unitTwo[k], saved.unitTwo[k]) << "category " << k;
            EXPECT_EQ(loaded.memory[k], saved.memory[k]) << "category " << k;
            EXPECT_EQ(loaded.percent[k], saved.percent[k]) << "category " << k;
        }
    }
}

// The value shown and the registers come back bit for bit, whatever they hold: 10 000
// random doubles of every magnitude (random bit patterns), the smallest and largest, and -0.
TEST_F(PrefsFileTest, RegistersComeBackBitForBit) {
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(5);
    std::vector<double> values = {0.0000004,
                                  0.00012345,
                                  -0.0,
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::max(),
                                  0.1 + 0.2};
    while (values.size() < 10000) {
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // NaN and the infinities are left out because the writer turns them into 0, and they could
        // not come back as the same bits.
        if (std::isfinite(value)) values.push_back(value);
    }
    // One file carries the display and two registers for each category: 2 * 14 + 1 = 29 values.
    // The 10 000 values therefore take 345 files.
    const std::size_t perFile = 2 * kCategoryCount + 1;
    for (std::size_t first = 0; first < values.size(); first += perFile) {
        // The index wraps round at the end. The last file starts at value 9976 and finds 24 values
        // left, so its other five are values 0 to 4 again.
        auto valueAt = [&values, first](std::size_t i) {
            return values[(first + i) % values.size()];
        };
        applyDefaults(state);
        state.display = valueAt(0);
        for (int k = 0; k < kCategoryCount; ++k) {
            // Value 0 went to the display, so category 0 takes values 1 and 2, category 1 takes 3
            // and 4, and category 13 takes 27 and 28. No value of a file's 29 is skipped or used
            // twice.
            state.memory[k] = valueAt(1 + 2 * static_cast<std::size_t>(k));
            state.percent[k] = valueAt(2 + 2 * static_cast<std::size_t>(k));
        }
        ASSERT_TRUE(writePrefs(state, context()));
        CalcState loaded;
        ASSERT_TRUE(readPrefs(loaded, context()));
        // Compares bytes because == holds -0.0 and 0.0 equal and would miss a lost sign. The
        // failure message prints in hexadecimal, which shows each bit of the value.
        EXPECT_EQ(std::memcmp(&loaded.display, &state.display, sizeof(double)), 0)
            << std::hexfloat << state.display;
        for (int k = 0; k < kCategoryCount; ++k) {
            EXPECT_EQ(std::memcmp(&loaded.memory[k], &state.memory[k], sizeof(double)), 0)
                << std::hexfloat << state.memory[k];
            EXPECT_EQ(std::memcmp(&loaded.percent[k], &state.percent[k], sizeof(double)), 0)
                << std::hexfloat << state.percent[k];
        }
    }
}

// A value that needs no more than six decimals is written as earlier versions wrote it, with
// "%f", so that their files and these read alike in both.
TEST_F(PrefsFileTest, ValuesOfSixDecimalsAreWrittenAsBefore) {
    applyDefaults(state);
    state.memory[3] = 0.000123;
    state.percent[4] = -2.5;
    state.display = 1234567.891;
    ASSERT_TRUE(writePrefs(state, context()));
    const std::string written = readBytes(prefsFile());
    // The newlines on both sides of the searched text make it match a complete line: further
    // decimals or a longer key would not be found.
    EXPECT_NE(written.find("\ndisplay=1234567.891000\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nmemory03=0.000123\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\npercent04=-2.500000\n"), std::string::npos) << written;
    CalcState loaded;
    ASSERT_TRUE(readPrefs(loaded, context()));
    EXPECT_EQ(loaded.memory[3], 0.000123);
    EXPECT_EQ(loaded.percent[4], -2.5);
    EXPECT_EQ(loaded.display, 1234567.891);
}

// An overflowed register used to be written as "inf", which the reader takes for no number:
// the file said one thing and was read as another.
TEST_F(PrefsFileTest, WhatIsNoNumberIsWrittenAsZero) {
    // NaN and both infinities are put in three different fields, so the display, memory and
    // percent lines each have to make the replacement.
    applyDefaults(state);
    state.display = std::numeric_limits<double>::quiet_NaN();
    state.memory[0] = std::numeric_limits<double>::infinity();
    state.percent[1] = -std::numeric_limits<double>::infinity();
    ASSERT_TRUE(writePrefs(state, context()));
    const std::vector<std::string> written = linesOf(readBytes(prefsFile()));
    // The line count is asserted before the fixed positions below are used: index 3 is the
    // display, 8 is memory00 and 15 is percent01.
    ASSERT_EQ(written.size(), 89u);
    EXPECT_EQ(written[3], "display=0.000000");
    EXPECT_EQ(written[8], "memory00=0.000000");
    EXPECT_EQ(written[15], "percent01=0.000000");
    CalcState loaded;
    ASSERT_TRUE(readPrefs(loaded, context()));
    EXPECT_EQ(loaded.display, 0.0);
    EXPECT_EQ(loaded.memory[0], 0.0);
    EXPECT_EQ(loaded.percent[1], 0.0);
}

// Lines before the header are skipped, so category=4 there has no effect. The first line in
// brackets must be the header to the letter, with at most one carriage return after it; otherwise
// the file is refused. A file with no bracket line at all is accepted, but its keys count for
// nothing and the defaults stand.
TEST_F(PrefsFileTest, HeaderLine) {
    const struct {
        std::string file;
        bool accepted;
        int category;  // 2, the default, when nothing was set
    } cases[] = {
        {"[Quillo preferences]", true, 2},
        {"[Quillo preferences]\ncategory=5\n", true, 5},
        {"[Quillo preferences]\r\ncategory=5\r\n", true, 5},
        {"; comment\n\ncategory=4\n[Quillo preferences]\ncategory=5", true, 5},
        {"", true, 2},
        {"category=5\nversion=3\n", true, 2},
        {"[Quillo preferences] \ncategory=5\n", false, 2},
        {"[Quillo preferences]\r\r\ncategory=5\n", false, 2},
        {"[Quillo preferences]x\ncategory=5\n", false, 2},
        {"[quillo preferences]\ncategory=5\n", false, 2},
        {"[00=Temperature]\ncategory=5\n", false, 2},
    };
    for (const auto& c : cases) {
        state = CalcState{};
        EXPECT_EQ(read(c.file), c.accepted) << c.file;
        EXPECT_EQ(state.category, c.category) << c.file;
    }
}

// Category sections must come in order from 00, each with two digits and the exact name. Text
// after the closing bracket does no harm. A line without that bracket opens no section, so
// unitOne00 after it still stands in the general part and is ignored. A refusal does not undo
// earlier lines: with [02=Area] straight after category 0, the 2 already read remains in `state`.
TEST_F(PrefsFileTest, CategorySectionLines) {
    const struct {
        std::string file;
        bool accepted;
        int unitOne0;  // what unitOne00 holds after reading
    } cases[] = {
        {header + "[01=Length]\nunitOne00=2\n", false, 0},
        {header + "[00=Temp]\nunitOne00=2\n", false, 0},
        {header + "[0=Temperature]\nunitOne00=2\n", false, 0},
        {header + "[00=Temperature]\nunitOne00=2\n[02=Area]\n", false, 2},
        {header + "[00=Temperature] and more\nunitOne00=2\n", true, 2},
        {header + "[00=Temperature\nunitOne00=2\n", true, 0},
        {sectionsThrough(13) + "unitOne00=2\n", true, 0},
    };
    for (const auto& c : cases) {
        state = CalcState{};
        EXPECT_EQ(read(c.file), c.accepted) << c.file;
        EXPECT_EQ(state.unitOne[0], c.unitOne0) << c.file;
    }
}

using FieldReader = double (*)(const CalcState&);

// One line of a file and the single field to look at afterwards. The field is fetched through a
// function that returns double, so whole-number settings and registers fit in one table.
struct KeyLineCase {
    int section;  // -1 the general part, else the category section the line stands in
    const char* line;
    FieldReader field;
    double expected;
};

// These readers widen whole numbers to double, which is exact for values of the size tested, so
// the table can compare with ==.
double version(const CalcState& s) {
    return s.version;
}
double category(const CalcState& s) {
    return s.category;
}
double display(const CalcState& s) {
    return s.display;
}
double unitOne0(const CalcState& s) {
    return s.unitOne[0];
}
double unitOne5(const CalcState& s) {
    return s.unitOne[5];
}
double unitTwo3(const CalcState& s) {
    return s.unitTwo[3];
}
double unitTwo5(const CalcState& s) {
    return s.unitTwo[5];
}
double unitOne13(const CalcState& s) {
    return s.unitOne[13];
}
double memory3(const CalcState& s) {
    return s.memory[3];
}

// Every field read here starts at 1. The reader first puts the defaults over the settings
// (category 2, unitOne 0, unitTwo 1, version 1), so an ignored line leaves those, and 1 in
// display and memory, which have no default.
constexpr double kDefaultCategory = 2;
// Differs from the 1 that startingState puts in unitOne, so an ignored unitOne line is seen to
// leave the default and not the old value.
constexpr double kDefaultUnitOne = 0;

CalcState startingState() {
    CalcState s;
    s.version = 1;
    s.category = 1;
    s.display = 1.0;
    s.unitOne[0] = s.unitOne[5] = s.unitOne[13] = 1;
    s.unitTwo[3] = s.unitTwo[5] = 1;
    s.memory[3] = 1.0;
    return s;
}

// Each line is read alone, after the section lines that lead to its section.
class KeyLineTest : public PrefsFileTest {
  protected:
    // Each case gets fresh settings and a file of its own. Reading must succeed for all of them: a
    // key line that cannot be used is skipped and does not make the file refused.
    void expectKeyLines(std::span<const KeyLineCase> cases) {
        for (const KeyLineCase& c : cases) {
            CalcState s = startingState();
            writeBytes(prefsFile(), sectionsThrough(c.section) + c.line);
            ASSERT_TRUE(readPrefs(s, context())) << c.line;
            EXPECT_EQ(c.field(s), c.expected) << c.line << " in section " << c.section;
        }
    }
};

// A key is known by how it starts, in exact case, and what stands between it and the equals sign
// is passed over: version2=7 sets the version. A key counts only in its own section, so unitOne04
// in section 5 and version in section 0 are ignored.
TEST_F(KeyLineTest, OddKeyLines) {
    // The value is a plain decimal number that ends at the first character that does not fit:
    // 2.5e-1 reads as 2.5 and 1,5 as 1. Units drop their fraction, so 2.9 becomes 2. Without an
    // equals sign the minus in memory03-2.5 is lost. Letters in place of a number give 0, while a
    // value that is empty leaves the setting alone.
    const KeyLineCase cases[] = {
        {-1, "version2=7\n", version, 7},
        {5, "unitOne05xyz=3\n", unitOne5, 3},
        {5, "unitTwo05=2.9\n", unitTwo5, 2},
        {3, "memory03=-2.500000\n", memory3, -2.5},
        {3, "memory03 = -2.5\n", memory3, -2.5},
        {3, "memory03-2.5\n", memory3, 2.5},
        {3, "memory03=2.5e-1\n", memory3, 2.5},
        {3, "memory03=1,5\n", memory3, 1},
        {5, "unitOne04=1\n", unitOne5, kDefaultUnitOne},
        {5, "unitOne05=\t 4", unitOne5, 4},
        {-1, "display=-3.25\r\n", display, -3.25},
        {-1, "categoryX=4\n", category, 4},
        {-1, "category=abc\n", category, 0},
        {-1, "VERSION=7\n", version, 1},
        {-1, "version\n", version, 1},
        {-1, "version=\n", version, 1},
        {-1, "version=\r\n", version, 1},
        {-1, " = ,\t", version, 1},
        {-1, "unitOne00=2\n", unitOne0, kDefaultUnitOne},
        {0, "version=7\n", version, 1},
    };
    expectKeyLines(cases);
}

TEST_F(KeyLineTest, ValuesOutOfRangeAreIgnored) {
    // A value outside the range is dropped, not moved to the nearest limit: unitOne00=3 gives the
    // default 0 and not 2. The pairs stand on both sides of each limit: categories end at 13, and
    // units at 2 in category 0, 33 in category 3 and 189 in category 13. The fraction goes before
    // the check, so category=0.5 is a valid 0. The version may be negative.
    const KeyLineCase cases[] = {
        {-1, "category=13\n", category, 13},
        {-1, "category=0.5\n", category, 0},
        {-1, "category=14\n", category, kDefaultCategory},
        {-1, "category=-1\n", category, kDefaultCategory},
        {-1, "version=-5\n", version, -5},
        {-1, "version=1e10\n", version, 1},
        {0, "unitOne00=2\n", unitOne0, 2},
        {0, "unitOne00=3\n", unitOne0, kDefaultUnitOne},
        {0, "unitOne00=-1\n", unitOne0, kDefaultUnitOne},
        {3, "unitTwo03=33\n", unitTwo3, 33},
        {3, "unitTwo03=34\n", unitTwo3, 1},
        {13, "unitOne13=189\n", unitOne13, 189},
        {13, "unitOne13=190\n", unitOne13, kDefaultUnitOne},
    };
    expectKeyLines(cases);
}

// After category 13 one more section may follow under any of the names tried here, but the one
// after that must be [specific], with or without text behind the bracket; [other] in its place
// refuses the file. Sections after [specific] are accepted again.
TEST_F(PrefsFileTest, SectionsAfterTheCategories) {
    const std::string categories = sectionsThrough(13) + "unitOne13=2\n";
    const struct {
        std::string file;
        bool accepted;
    } cases[] = {
        {categories + "[14=More]\nunitOne13=3\n[specific]\nunitOne13=4\npercent15=1\n"
                      "[end]\nunitOne13=5\n[99]\n",
         true},
        {categories + "[anything]\nunitOne13=3\n", true},
        {categories + "[14]\n[specific] and more\nunitOne13=4\n", true},
        {categories + "[14=More]\n[other]\nunitOne13=4\n", false},
    };
    for (const auto& c : cases) {
        state = CalcState{};
        EXPECT_EQ(read(c.file), c.accepted) << c.file;
        // The 2 was set inside section 13. The later unitOne13 lines stand in other sections and
        // must not change it, whether the file is accepted or refused.
        EXPECT_EQ(state.unitOne[13], 2) << c.file;
    }
}

// The comment is 2 + 1021 = 1023 characters long. The count has to be exact: with one x more the
// next piece would start with that x, with one fewer it would start at "emory00", and neither is a
// key.
TEST_F(PrefsFileTest, LongLineArrivesInPieces) {
    // The comment fills a whole piece; what follows it is a key line of its own.
    ASSERT_TRUE(read(sectionsThrough(0) + "; " + std::string(1021, 'x') + "memory00=7\n"));
    EXPECT_EQ(state.memory[0], 7.0);
}

// No file gives false, unlike an empty file, which is accepted.
TEST_F(PrefsFileTest, MissingFile) {
    EXPECT_FALSE(readPrefs(state, context()));
}

// The defaults come first and the file's keys override them: a file that names nothing starts
// like a first start, and a key that is missing keeps its default.
TEST_F(PrefsFileTest, MissingKeysKeepTheirDefaults) {
    const struct {
        std::string file;
        int category;
        int unitOne3;
        int unitTwo3;
    } cases[] = {
        {"", 2, 0, 1},
        {header, 2, 0, 1},
        {withCrLf(header), 2, 0, 1},
        {"; only a comment\n", 2, 0, 1},
        {header + "category=5\n", 5, 0, 1},
        {sectionsThrough(3) + "unitOne03=4\n", 2, 4, 1},
        {sectionsThrough(3) + "unitTwo03=0\n", 2, 0, 0},
    };
    for (const auto& c : cases) {
        state = CalcState{};
        // Set before reading, so the last check shows that the reader leaves registers alone when
        // the file does not name them.
        state.memory[3] = 6.5;
        ASSERT_TRUE(read(c.file)) << c.file;
        EXPECT_EQ(state.version, 1) << c.file;
        EXPECT_EQ(state.category, c.category) << c.file;
        EXPECT_EQ(state.unitOne[3], c.unitOne3) << c.file;
        EXPECT_EQ(state.unitTwo[3], c.unitTwo3) << c.file;
        // The first and last categories have no lines in any of these files, so they must hold the
        // defaults even where category 3 was changed.
        for (int k : {0, 13}) {
            EXPECT_EQ(state.unitOne[k], 0) << c.file << " category " << k;
            EXPECT_EQ(state.unitTwo[k], 1) << c.file << " category " << k;
        }
        EXPECT_EQ(state.memory[3], 6.5) << "registers have no default";
    }
}

// The start-up path: a file refused after some of its lines was read used to leave those
// values (the shown value, a register) in the settings the program started with.
TEST_F(PrefsFileTest, LoadKeepsNothingOfARefusedFile) {
    const std::string general = header + "version=7\ncategory=5\ndisplay=4.5\n";
    // Three ways to be refused, each after values were read: the first section is not 00, category
    // 01 is left out, and a wrong name follows the section after the categories.
    const std::string refused[] = {
        general + "[01=Length]\n",
        general + "[00=Temperature]\nunitOne00=2\nmemory00=3\npercent00=9\n[02=Area]\n",
        sectionsThrough(13) + "memory13=3\n[14=More]\n[other]\n",
    };
    CalcState defaults;
    applyDefaults(defaults);
    for (const std::string& file : refused) {
        state = CalcState{};
        writeBytes(prefsFile(), file);
        // readPrefs leaves the lines read so far in the settings when it refuses a file; loadPrefs
        // must put the defaults back, and zero in the display and the registers.
        EXPECT_FALSE(loadPrefs(state, context())) << file;
        EXPECT_EQ(state.version, defaults.version) << file;
        EXPECT_EQ(state.category, defaults.category) << file;
        EXPECT_EQ(state.display, 0.0) << file;
        for (int k = 0; k < kCategoryCount; ++k) {
            EXPECT_EQ(state.unitOne[k], defaults.unitOne[k]) << file << "category " << k;
            EXPECT_EQ(state.memory[k], 0.0) << file << "category " << k;
            EXPECT_EQ(state.percent[k], 0.0) << file << "category " << k;
        }
    }
    state = CalcState{};
    // A file may stop after any category: this one ends in section 00 and is still accepted, so
    // its values are kept.
    writeBytes(prefsFile(), general + "[00=Temperature]\nmemory00=3\n");
    EXPECT_TRUE(loadPrefs(state, context()));
    EXPECT_EQ(state.category, 5);
    EXPECT_EQ(state.display, 4.5);
    EXPECT_EQ(state.memory[0], 3.0);
    // `state` still holds category 5 from the load above, so the last check shows that a missing
    // file also brings the defaults back.
    std::filesystem::remove(prefsFile());
    EXPECT_FALSE(loadPrefs(state, context()));
    EXPECT_EQ(state.category, defaults.category);
}

TEST(ApplyDefaults, SetsVersionUnitsAndCategoryOnly) {
    CalcState state;
    state.version = 9;
    state.category = 7;
    state.display = 4.5;
    // The units start at 3, which is neither default, so each one has to be set. Each register
    // gets its category's number, so a register cleared or moved would show.
    for (int k = 0; k < kCategoryCount; ++k) {
        state.unitOne[k] = state.unitTwo[k] = 3;
        state.memory[k] = state.percent[k] = k;
    }
    applyDefaults(state);
    EXPECT_EQ(state.version, 1);
    EXPECT_EQ(state.category, 2);
    EXPECT_EQ(state.display, 4.5);
    for (int k = 0; k < kCategoryCount; ++k) {
        EXPECT_EQ(state.unitOne[k], 0) << "category " << k;
        EXPECT_EQ(state.unitTwo[k], 1) << "category " << k;
        EXPECT_EQ(state.memory[k], k) << "category " << k;
        EXPECT_EQ(state.percent[k], k) << "category " << k;
    }
}

// Failures that stop a write also when the tests run as root.
// Settings as they stand on disk are not written again: the same file (inode and time) stays;
// any change, or a file that is not what would be written, is replaced.
TEST_F(PrefsFileTest, UnchangedSettingsAreNotWrittenAgain) {
    applyDefaults(state);
    ASSERT_TRUE(writePrefs(state, context()));
    // The time alone is weak evidence, since a rewrite within one tick of the file clock would
    // keep it. The checks below therefore also ask whether it is still the same file.
    const auto writtenAt = std::filesystem::last_write_time(prefsFile());
#ifdef __EMSCRIPTEN__
    // Node's file system as emscripten gives it makes no hard links: the file's number is the
    // witness, which a replacement changes.
    struct stat before {};
    ASSERT_EQ(::stat(prefsFile().c_str(), &before), 0);
    ASSERT_TRUE(writePrefs(state, context()));
    struct stat after {};
    ASSERT_EQ(::stat(prefsFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
#else
    // A second name of the file: a replacement would give the name a new file.
    const std::filesystem::path witness = folder / "witness";
    std::filesystem::create_hard_link(prefsFile(), witness);
    ASSERT_TRUE(writePrefs(state, context()));
    EXPECT_TRUE(std::filesystem::equivalent(prefsFile(), witness));
#endif
    EXPECT_EQ(std::filesystem::last_write_time(prefsFile()), writtenAt);

    const std::string written = readBytes(prefsFile());
    std::string otherByte = written;
    // Replaces the last character before the final newline, so the length stays the same and only
    // a comparison of the content can tell the files apart.
    otherByte[otherByte.size() - 2] = 'x';
    const std::pair<const char*, std::string> changed[] = {
        {"one more byte", written + "\n"},
        {"one byte other", otherByte},
        {"empty", ""},
    };
    // Each damaged file must be put right although the settings have not changed: what counts is
    // what is on disk, not what was written last. The longer file starts with all the right bytes,
    // so comparing only that many would miss it.
    for (const auto& [name, bytes] : changed) {
        SCOPED_TRACE(name);
        writeBytes(prefsFile(), bytes);
        ASSERT_TRUE(writePrefs(state, context()));
        EXPECT_EQ(readBytes(prefsFile()), written);
    }
    // The other direction: the file is as written, but a setting has changed, so it must be
    // replaced.
    state.display = 42.0;
    ASSERT_TRUE(writePrefs(state, context()));
    EXPECT_NE(readBytes(prefsFile()).find("display=42.000000"), std::string::npos);
}

// Both obstacles are of the wrong kind, a folder where a file belongs and a file where a folder
// belongs, so they do not depend on permissions.
TEST_F(PrefsFileTest, FailedWriteLeavesThePreviousFile) {
    const std::string previous = sectionsThrough(13);
    applyDefaults(state);

    {
        SCOPED_TRACE("the preferences file is a folder");
        std::filesystem::remove(prefsFile());
        // The folder is given content so that it cannot be removed as an empty one to make room,
        // and so that the test can see it was left whole.
        std::filesystem::create_directories(prefsFile() / "inside");
        EXPECT_FALSE(writePrefs(state, context()));
        EXPECT_TRUE(std::filesystem::is_directory(prefsFile() / "inside"));
        // A failed write must clear up after itself: no half-finished file may stay next to the
        // obstacle.
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{kPrefsFileName});
    }
    {
        SCOPED_TRACE("the data folder is a file");
        writeBytes(folder / "plain", previous);
        // The context names a plain file as its data folder, so no path below it can be opened.
        // The write must report false and leave that file's bytes as they were.
        EXPECT_FALSE(writePrefs(state, {folder / "plain", nullptr}));
        EXPECT_EQ(readBytes(folder / "plain"), previous);
    }
}

}  // namespace
}  // namespace quillo
