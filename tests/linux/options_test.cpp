// The command line: the short forms -h and -V are --help and --version, and nothing else is
// taken for a short form.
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
        {{"--version"}, false, true}, {{"--headless", "-V"}, false, true},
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
    for (const char* arg : {"-v", "-H", "-hV", "-", "--h"}) {
        std::string error;
        EXPECT_FALSE(parse({arg}, error)) << arg;
        EXPECT_EQ(error, std::string("unknown option ") + arg);
    }
}

}  // namespace
}  // namespace quillo
