// What the program loads: a headless run maps none of the window's libraries (the window
// backend is a module loaded only for a window) nor libcurl (the download's), and a window run
// without that module ends with one line saying where it was looked for.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "linux/program.h"
#include "tests/app/run_quillo.h"

namespace quillo::test {
namespace {

// The loader's log (LD_DEBUG=files) names every library the run loads, at start and later.
TEST(ProgramModules, AHeadlessRunLoadsNoWindowAudioWaylandOrDownloadLibrary) {
    const auto folder = freshDataFolder("headless_libraries");
    const RunResult r = runScript(folder, "type 12.5x(3+4)-7\nshow\n", "", "LD_DEBUG=files ");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("expression: 12.5x(3+4)-7\n"), std::string::npos) << r.out;
    ASSERT_NE(r.err.find("file=libc.so.6"), std::string::npos) << "no loader log: " << r.err;
    for (const char* library : {"platform_sdl.so", "libSDL2", "libX11", "libxcb", "libpulse",
                                "libasound", "libwayland", "libdbus", "fetch_curl.so", "libcurl"})
        EXPECT_EQ(r.err.find(std::string("file=") + library), std::string::npos)
            << library << " is loaded";
}

// The program alone in a folder: its module folders are that folder and the installed one.
TEST(ProgramModules, AWindowWithoutItsModuleIsOneLineAndAFailure) {
    const std::filesystem::path installed = moduleFolders().back();
    if (std::filesystem::exists(installed / "platform_sdl.so"))
        GTEST_SKIP() << "a window module is installed in " << installed;
    const auto folder = freshDataFolder("window_without_module");
    const auto alone = folder.parent_path() / "program_alone";
    std::filesystem::create_directories(alone);
    std::filesystem::copy_file(QUILLO_PROGRAM, alone / "quillo",
                               std::filesystem::copy_options::overwrite_existing);
    const auto err = alone / "err.txt";
    const std::string program = (alone / "quillo").string();
    const std::string command = "'" + program + "' --data-dir '" + folder.string() +
                                "' >/dev/null 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readFile(err), "quillo: cannot open a window: platform_sdl.so not found in " +
                                 alone.string() + ", " + installed.string() + "\n");
}

}  // namespace
}  // namespace quillo::test
