// The recording window class and the fixture of the conformance tests.
#include "tests/conformance/conformance.h"

#include <algorithm>

namespace conformance {

namespace {

constexpr wchar_t kClassName[] = L"Conformance";
Answer currentAnswer = nullptr;
std::vector<HWND> made;

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    received().push_back({message, wParam, lParam});
    if (currentAnswer != nullptr) {
        bool handled = false;
        const LRESULT result = currentAnswer(window, message, wParam, lParam, handled);
        if (handled) return result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

std::vector<Received>& received() {
    static std::vector<Received> messages;
    return messages;
}

std::vector<UINT> watchedMessages(std::initializer_list<UINT> watched) {
    std::vector<UINT> kinds;
    for (const Received& r : received())
        if (std::find(watched.begin(), watched.end(), r.message) != watched.end())
            kinds.push_back(r.message);
    return kinds;
}

void setAnswer(Answer answer) {
    currentAnswer = answer;
}

void HostTest::SetUp() {
    startHost();
    received().clear();
    currentAnswer = nullptr;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = recordingProc;
    windowClass.hInstance = nullptr;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);  // on Windows the class stays from the test before
}

void HostTest::TearDown() {
    for (HWND window : made)
        if (IsWindow(window)) DestroyWindow(window);
    made.clear();
    currentAnswer = nullptr;
    stopHost();
}

HWND makeWindow(DWORD style, int width, int height, HWND parent, LPVOID parameter) {
    // Below the handheld's taskbar, which the stand-in draws over the top of the screen.
    HWND window = CreateWindowExW(0, kClassName, L"Conformance", style, 0, 40, width, height,
                                  parent, nullptr, nullptr, parameter);
    if (window != nullptr) made.push_back(window);
    return window;
}

}  // namespace conformance
