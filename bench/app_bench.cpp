// bench_app: one keypad tap on the headless screen (pen-down, key handler, repaint of the two
// values and the expression line, pen-up, and the composition of the image a window shows),
// at scale 1 and at output scale 2 (every drawing step also made at twice the resolution);
// beside them the copy of one whole frame at scale 1, the measure a tap is compared with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/app_shell.h"
#include "linux/data_folder.h"
#include "linux/program.h"
#include "platform/device/device.h"

namespace {

void runKeypadTaps(benchmark::State& state, int scale) {
    const auto folder = std::filesystem::temp_directory_path() / "quillo_bench_app";
    std::filesystem::remove_all(folder);
    quillo::Options options;
    options.headless = true;
    options.scale = scale;
    std::string error;
    quillo::prepareDataFolder(folder, error);
    quillo::startDevice(options, folder);
    platform::setBoxHook([](const platform::BoxOpened&) { return platform::BoxReply::answerOk; });
    quillo::initInstance(platform::deviceInstance(), SW_SHOW);
    platform::deviceRunUntilIdle();
    const quillo::ScreenLayout& l = quillo::app().screen.layout;
    // Key "7" then "C" in turn, so the expression stays short.
    const POINT seven = quillo::keyCentre(l, 1, 1);
    const POINT clear = quillo::keyCentre(l, 4, 0);
    RECT outer{};
    GetWindowRect(quillo::app().mainWindow, &outer);
    int n = 0;
    for (auto _ : state) {
        const POINT& p = (++n % 8 == 0) ? clear : seven;
        platform::injectTap(outer.left + 1 + p.x, outer.top + 1 + p.y);
        platform::deviceRunUntilIdle();
        // The headless device composes nothing it does not show: the image is composed here,
        // as a window composes what changed.
        benchmark::DoNotOptimize(platform::deviceOutputPixel(0, 0));
    }
    quillo::releaseScreenFont(quillo::app().screen);
    platform::deviceStop();
    std::filesystem::remove_all(folder);
}

void BM_KeypadTap(benchmark::State& state) {
    runKeypadTaps(state, 1);
}
BENCHMARK(BM_KeypadTap)->Unit(benchmark::kMicrosecond);

void BM_KeypadTapAtScale2(benchmark::State& state) {
    runKeypadTaps(state, 2);
}
BENCHMARK(BM_KeypadTapAtScale2)->Unit(benchmark::kMicrosecond);

// 240 x 320 pixels of 32 bits copied from one buffer into another.
void BM_FullFrameCopy(benchmark::State& state) {
    const std::vector<std::uint32_t> frame(240 * 320, 0x00E0E0E0u);
    std::vector<std::uint32_t> copy(frame.size());
    for (auto _ : state) {
        std::copy(frame.begin(), frame.end(), copy.begin());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullFrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
