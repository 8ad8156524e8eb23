// A run whose fonts are all in the cache of font files (XDG_CACHE_HOME/quillo/Fonts.txt) opens
// them by path: the dynamic loader's own list of what it loaded has no fontconfig, and the
// screen is the one a run that asked fontconfig drew.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/run_quillo.h"

namespace quillo::test {
namespace {

struct LoadedRun {
    std::string loaded;  // what the dynamic loader reported (LD_DEBUG=files)
    std::string screenshot;
};

LoadedRun runWithCache(const std::filesystem::path& cacheHome, const std::string& name) {
    const auto folder = freshDataFolder(name);
    const auto report = folder.parent_path() / (name + "_loader");
    const auto shot = folder.parent_path() / (name + ".png");
    const RunResult result =
        runScript(folder, "type 12.5x(3+4)-7\nscreenshot " + shot.string() + "\n", "",
                  "XDG_CACHE_HOME='" + cacheHome.string() + "' LD_DEBUG=files LD_DEBUG_OUTPUT='" +
                      report.string() + "' ");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    LoadedRun run;
    // One report per process: LD_DEBUG_OUTPUT.PID.
    for (const auto& entry : std::filesystem::directory_iterator(folder.parent_path()))
        if (entry.path().filename().string().starts_with(report.filename().string() + "."))
            run.loaded += readFile(entry.path());
    run.screenshot = readFile(shot);
    return run;
}

TEST(FontCacheRun, AWarmStartLoadsNoFontconfigAndDrawsTheSameScreen) {
    const auto cacheHome = freshDataFolder("font_cache_home");
    const LoadedRun cold = runWithCache(cacheHome, "font_cache_cold");
    const LoadedRun warm = runWithCache(cacheHome, "font_cache_warm");
    ASSERT_NE(cold.loaded.find("file=libstdc++"), std::string::npos) << "no loader report";
    EXPECT_NE(cold.loaded.find("libfontconfig.so"), std::string::npos)
        << "a start without the cache looks its fonts up";
    EXPECT_TRUE(std::filesystem::is_regular_file(cacheHome / "quillo" / "Fonts.txt"));
    EXPECT_EQ(warm.loaded.find("libfontconfig"), std::string::npos);
    ASSERT_FALSE(cold.screenshot.empty());
    EXPECT_EQ(warm.screenshot, cold.screenshot);
}

}  // namespace
}  // namespace quillo::test
