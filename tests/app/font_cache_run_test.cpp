// A run whose fonts are all in the cache of font files (XDG_CACHE_HOME/quillo/Fonts.txt) opens
// them by path: the dynamic loader's own list of what it loaded has no fontconfig, and the
// screen is the one a run that asked fontconfig drew.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/app/run_quillo.h"

namespace quillo::test {
namespace {

struct LoadedRun {
    std::string loaded;  // what the dynamic loader reported (LD_DEBUG=files)
    std::string screenshot;
};

LoadedRun runWithCache(const std::filesystem::path& cacheHome, const std::string& name,
                       const std::string& environment = "") {
    const auto folder = freshDataFolder(name);
    const auto report = folder.parent_path() / (name + "_loader");
    const auto shot = folder.parent_path() / (name + ".png");
    const RunResult result =
        runScript(folder, "type 12.5x(3+4)-7\nscreenshot " + shot.string() + "\n", "",
                  environment + "XDG_CACHE_HOME='" + cacheHome.string() +
                      "' LD_DEBUG=files LD_DEBUG_OUTPUT='" + report.string() + "' ");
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
    ASSERT_NE(cold.loaded.find("file=libc.so"), std::string::npos) << "no loader report";
    EXPECT_NE(cold.loaded.find("libfontconfig.so"), std::string::npos)
        << "a start without the cache looks its fonts up";
    EXPECT_TRUE(std::filesystem::is_regular_file(cacheHome / "quillo" / "Fonts.txt"));
    EXPECT_EQ(warm.loaded.find("libfontconfig"), std::string::npos);
    ASSERT_FALSE(cold.screenshot.empty());
    EXPECT_EQ(warm.screenshot, cold.screenshot);
}

// Each entry of the cache made to name `file` with its true size and time, as a cache would
// after a font was replaced in place by something that is no font.
void pointEveryEntryAt(const std::filesystem::path& cache, const std::filesystem::path& file) {
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    const std::string stamp =
        std::to_string(info.st_size) + "\t" +
        std::to_string(info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec);
    std::string text;
    int entries = 0;
    for (const std::string& line : lines(readFile(cache))) {
        std::size_t tab = 0;
        for (int field = 0; field < 3 && tab != std::string::npos; ++field)
            tab = line.find('\t', tab == 0 ? 0 : tab + 1);
        if (line.starts_with("font files") || line.starts_with("config") ||
            tab == std::string::npos) {
            text += line + "\n";
            continue;
        }
        text += line.substr(0, tab + 1) + stamp + "\t" + file.string() + "\n";
        ++entries;
    }
    ASSERT_GT(entries, 0);
    writeFile(cache, text);
}

TEST(FontCacheRun, AnEntryThatIsNoFontIsDroppedAndTheFontLookedUpAgain) {
    const auto cacheHome = freshDataFolder("font_cache_nofont_home");
    const LoadedRun cold = runWithCache(cacheHome, "font_cache_nofont_cold");
    const auto notAFont = cacheHome / "not-a-font.ttf";
    writeFile(notAFont, std::string(4096, 'x'));
    pointEveryEntryAt(cacheHome / "quillo" / "Fonts.txt", notAFont);

    const LoadedRun mended = runWithCache(cacheHome, "font_cache_nofont_mended");
    EXPECT_NE(mended.loaded.find("libfontconfig.so"), std::string::npos);
    EXPECT_EQ(mended.screenshot, cold.screenshot) << "the text is drawn again";
    EXPECT_EQ(readFile(cacheHome / "quillo" / "Fonts.txt").find(notAFont.string()),
              std::string::npos);
    const LoadedRun warm = runWithCache(cacheHome, "font_cache_nofont_warm");
    EXPECT_EQ(warm.loaded.find("libfontconfig"), std::string::npos);
    EXPECT_EQ(warm.screenshot, cold.screenshot);
}

// A fonts.conf of the user's that is new or changed may prefer other fonts: the cache made
// before it is not used.
TEST(FontCacheRun, ChangedFontconfigSettingsMakeTheCacheStale) {
    const auto cacheHome = freshDataFolder("font_cache_config_home");
    const auto configHome = freshDataFolder("font_cache_config_settings");
    const std::string environment = "XDG_CONFIG_HOME='" + configHome.string() + "' ";
    runWithCache(cacheHome, "font_cache_config_cold", environment);
    EXPECT_EQ(
        runWithCache(cacheHome, "font_cache_config_warm", environment).loaded.find("libfontconfig"),
        std::string::npos);
    std::filesystem::create_directories(configHome / "fontconfig");
    writeFile(configHome / "fontconfig" / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig/>\n");
    EXPECT_NE(runWithCache(cacheHome, "font_cache_config_changed", environment)
                  .loaded.find("libfontconfig.so"),
              std::string::npos);
}

}  // namespace
}  // namespace quillo::test
