// Benchmarks of the platform layer on the headless device: one short text element drawn the
// way a program redraws a value (context, font, fill, text), a full paint of a 238 x 266 client
// with 40 labels, and the allocations made per drawn glyph once the glyph cache is warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/device/device.h"

namespace {

// Counts every call of the replaced operator new in the process, the benchmark library's included,
// so a reading means something only as a difference between two loads. Memory taken straight from
// malloc is not counted.
std::atomic<long> allocations{0};

}  // namespace

// The replaced operators pair malloc with free; GCC cannot see that they belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would be taken for exhaustion here; asking for one byte
    // gives a zero-sized new its non-null pointer.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Shared by the window procedure and the benchmarks: whatever font was drawn with last stays
// current for the next paint.
HFONT currentFont = nullptr;

HFONT font(LONG height, LONG width, LONG weight) {
    LOGFONTW logFont{};
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfWeight = weight;
    return CreateFontIndirectW(&logFont);
}

// The element step of a program: make the font current, fill, draw the text.
void drawElement(HDC dc, const RECT& rect, const wchar_t* text, HFONT next, UINT format) {
    // Takes over ownership of next and deletes the font it replaces, so a caller must not delete
    // or reuse the handle it passed. A null next keeps the current font.
    if (next) {
        if (currentFont) DeleteObject(currentFont);
        currentFont = next;
    }
    SelectObject(dc, currentFont);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &rect, white);
    DeleteObject(white);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT box = rect;
    DrawTextW(dc, text, -1, &box, format);
}

void paintLabels(HDC dc) {
    RECT keypad{0, 81, 238, 266};
    HBRUSH blue = CreateSolidBrush(RGB(42, 145, 211));
    FillRect(dc, &keypad, blue);
    DeleteObject(blue);
    static const wchar_t* const labels[] = {L"%", L"Mr", L"M+", L"MC", L"C",   L"<", L"+p%", L"7",
                                            L"8", L"9",  L"+",  L"x",  L"-p%", L"4", L"5",   L"6",
                                            L"-", L"/",  L"P",  L"1",  L"2",   L"3", L"n",   L"1/x",
                                            L"v", L"0",  L".",  L"=",  L"(",   L")"};
    SelectObject(dc, currentFont);
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < 30; ++i) {
        // Six columns of 39 and five rows of 37: i = 29 is column 5, row 4, giving left 195, top
        // 229, right 234, bottom 266, the keypad's lower edge.
        RECT cell{(i % 6) * 39, 81 + (i / 6) * 37, (i % 6) * 39 + 39, 81 + (i / 6 + 1) * 37};
        DrawTextW(dc, labels[i], -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    const RECT rows[] = {{1, 1, 79, 27},   {1, 27, 79, 54},  {80, 1, 237, 27}, {80, 27, 237, 54},
                         {1, 56, 237, 81}, {1, 56, 79, 81},  {1, 1, 79, 27},   {1, 27, 79, 54},
                         {80, 1, 237, 27}, {80, 27, 237, 54}};
    const wchar_t* const texts[] = {
        L"m\u00b2", L"cm\u00b2", L"12.50", L"125000", L"12.5x10", L"Rates updated\n2024-01-31",
        L"km",      L"mi",       L"3.33",  L"2.07"};
    // Each step makes a new font, alternating two sizes and weights. Entry 5 gets format 0 because
    // DT_SINGLELINE would ignore its line feed. The font of i = 9 stays current, so later paints
    // draw the keypad with weight 400, not the starting 200.
    for (int i = 0; i < 10; ++i)
        drawElement(dc, rows[i], texts[i], font(i % 2 ? 18 : 12, i % 2 ? 8 : 6, i % 2 ? 400 : 200),
                    i == 5 ? 0 : DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

LRESULT benchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    paintLabels(dc);
    EndPaint(window, &paint);
    return 0;
}

HWND startDevice() {
    platform::deviceStart({});
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = benchProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = L"Bench";
    RegisterClassW(&windowClass);
    // The one-pixel border on each side leaves a client of 238 x 266, the size paintLabels fills.
    HWND window = CreateWindowExW(0, L"Bench", L"Bench", WS_VISIBLE | WS_BORDER, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 240, 268, nullptr, nullptr, nullptr, nullptr);
    // Must be set before the queue runs, since painting selects this font.
    currentFont = font(18, 8, 200);
    platform::deviceRunUntilIdle();
    return window;
}

void stopDevice() {
    currentFont = nullptr;
    platform::deviceStop();
}

void BM_ShortTextElementWarmCache(benchmark::State& state) {
    HWND window = startDevice();
    RECT value{80, 1, 237, 27};
    for (auto _ : state) {
        // Context and font creation are timed too, as part of one redraw.
        HDC dc = GetDC(window);
        drawElement(dc, value, L"12345.67", font(18, 8, 400),
                    DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        ReleaseDC(window, dc);
    }
    stopDevice();
}
BENCHMARK(BM_ShortTextElementWarmCache);

void BM_FullPaint40Labels(benchmark::State& state) {
    HWND window = startDevice();
    for (auto _ : state) {
        // UpdateWindow sends WM_PAINT at once, but only when something is invalid; without this
        // call the loop would time nothing.
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
    }
    stopDevice();
}
BENCHMARK(BM_FullPaint40Labels);

void BM_DrawTextAllocationsPerGlyph(benchmark::State& state) {
    HWND window = startDevice();
    HDC dc = GetDC(window);
    SelectObject(dc, currentFont);
    const wchar_t text[] = L"0123456789.+-x/()=";
    RECT box{0, 0, 238, 30};
    DrawTextW(dc, text, -1, &box, DT_LEFT | DT_SINGLELINE);  // warms the cache
    long before = allocations.load();
    for (auto _ : state)
        DrawTextW(dc, text, -1, &box, DT_LEFT | DT_SINGLELINE);
    // Read before the counter is stored, because adding to the counters map allocates as well.
    long made = allocations.load() - before;
    // The size of text includes the terminator, hence 19 - 1 = 18 glyphs; 36 allocations over 2
    // iterations would give 1.0.
    state.counters["allocations_per_glyph"] =
        static_cast<double>(made) /
        (static_cast<double>(state.iterations()) * (std::size(text) - 1));
    ReleaseDC(window, dc);
    stopDevice();
}
BENCHMARK(BM_DrawTextAllocationsPerGlyph);

}  // namespace

BENCHMARK_MAIN();
