// The command line as getopt_long reads it: the short forms -h and -V are --help and --version
// (grouped too), nothing else is taken for a short form, a value follows its option or its "=",
// and "--" ends the options.
#include <gtest/gtest.h>

#include <vector>

#include "linux/options.h"

namespace quillo {
namespace {

std::optional<Options> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "quillo");
    return parseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(Options, ShortFormsAreTheLongOnes) {
    struct Case {
        std::vector<const char*> args;
        bool help;
        bool version;
    };
    const Case cases[] = {
        {{"-h"}, true, false},        {{"--help"}, true, false},           {{"-V"}, false, true},
        {{"--version"}, false, true}, {{"--headless", "-V"}, false, true}, {{"-hV"}, true, true},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = parse(c.args, error);
        ASSERT_TRUE(options) << c.args.back() << ": " << error;
        EXPECT_EQ(options->help, c.help) << c.args.back();
        EXPECT_EQ(options->version, c.version) << c.args.back();
    }
}

TEST(Options, OtherShortFormsAreRefused) {
    for (const char* arg : {"-v", "-H", "-", "--h"}) {
        std::string error;
        EXPECT_FALSE(parse({arg}, error)) << arg;
        EXPECT_EQ(error, std::string("unknown option ") + arg);
    }
}

TEST(Options, ValuesAfterEqualsOrApartAndTheEndOfTheOptions) {
    struct Case {
        std::vector<const char*> args;
        int scale;          // 0: the line is refused
        const char* error;  // when refused
    };
    const Case cases[] = {
        {{"--scale=2"}, 2, ""},
        {{"--scale", "3"}, 3, ""},
        {{"--sca=4"}, 4, ""},  // shortened while unambiguous
        {{"--scale=2", "--"}, 2, ""},
        {{"--", "--scale=2"}, 0, "unknown option --scale=2"},
        {{"--", "notes.txt"}, 0, "unexpected argument notes.txt"},
        {{"notes.txt"}, 0, "unexpected argument notes.txt"},
        {{"--scale"}, 0, "--scale needs a value"},
        {{"--scale="}, 0, "--scale needs a whole number from 1 to 16"},
        {{"--help=yes"}, 0, "--help takes no value"},
        {{"-hx"}, 0, "unknown option -x"},
        {{"--bogus=1"}, 0, "unknown option --bogus=1"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = parse(c.args, error);
        const std::string line = c.args.front();
        if (c.scale == 0) {
            EXPECT_FALSE(options) << line;
            EXPECT_EQ(error, c.error) << line;
        } else {
            ASSERT_TRUE(options) << line << ": " << error;
            EXPECT_EQ(options->scale, c.scale) << line;
        }
    }
}

}  // namespace
}  // namespace quillo
