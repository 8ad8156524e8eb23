// A screen reader's view of a running quillo.exe, through Active Accessibility from another
// process (run by tools/check_windows_desktop.sh): the client area's children are the 30 keys
// by their spoken names and the value rows; pressing seven, plus, eight, equals through their
// default actions makes the first row read "15.00", and a value change is announced. Prints
// what it finds; ends with 0 when all holds, 1 otherwise.
#include <windows.h>
// After windows.h: the accessibility interfaces build on it.
#include <oleacc.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "text/utf8.h"

namespace {

// Each name is compared for exact equality with what a push button reports, so a reworded spoken
// name has to change here too. The order does not matter, but the number of entries must agree
// with the 30 that check() demands.
constexpr const wchar_t* kKeyNames[] = {
    L"percent",
    L"memory recall",
    L"memory plus",
    L"memory clear",
    L"clear",
    L"backspace",
    L"plus percent",
    L"seven",
    L"eight",
    L"nine",
    L"plus",
    L"times",
    L"minus percent",
    L"four",
    L"five",
    L"six",
    L"minus",
    L"divided by",
    L"store percent base",
    L"one",
    L"two",
    L"three",
    L"change sign",
    L"reciprocal",
    L"square root",
    L"zero",
    L"decimal point",
    L"equals",
    L"open parenthesis",
    L"close parenthesis",
};

// Both variables need no lock: out-of-context events are delivered on the thread that set the
// hook, while it pumps messages, and that same thread reads them.
int valueChanges = 0;
LONG focusedChildHeard = 0;

void CALLBACK onWinEvent(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD) {
    if (object != OBJID_CLIENT) return;
    if (event == EVENT_OBJECT_VALUECHANGE) ++valueChanges;
    // Child 0 stands for the client area itself; only a focus event that names a part inside it is
    // remembered.
    if (event == EVENT_OBJECT_FOCUS && child > 0) focusedChildHeard = child;
}

// Waits without going deaf: a plain sleep would hold back the hook's events, which reach
// onWinEvent only while this thread fetches messages.
void pumpFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

VARIANT child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Takes over the BSTR and frees it in every case; SysFreeString accepts null. A failed call and a
// null text both come out as an empty string.
std::wstring textOf(HRESULT result, BSTR text) {
    std::wstring out = SUCCEEDED(result) && text != nullptr ? std::wstring(text) : L"";
    SysFreeString(text);
    return out;
}

std::wstring nameOf(IAccessible* object, long id) {
    BSTR text = nullptr;
    // The call stands in its own statement because the order in which arguments are evaluated is
    // not fixed: inside textOf(...) the null text could be passed before it is filled.
    const HRESULT result = object->get_accName(child(id), &text);
    return textOf(result, text);
}

std::wstring valueOf(IAccessible* object, long id) {
    BSTR text = nullptr;
    const HRESULT result = object->get_accValue(child(id), &text);
    return textOf(result, text);
}

long roleOf(IAccessible* object, long id) {
    VARIANT role;
    VariantInit(&role);
    // A role may also come as a string; that and a failure give 0, which matches no push button.
    if (FAILED(object->get_accRole(child(id), &role)) || role.vt != VT_I4) return 0;
    return role.lVal;
}

bool fail(const char* what) {
    std::printf("msaa_client: %s\n", what);
    return false;
}

bool check(IAccessible* client, HWND window) {
    long count = 0;
    if (FAILED(client->get_accChildCount(&count)) || count < 33)
        return fail("fewer children than two rows, the expression line and 30 keys");
    // Maps spoken name to child id, so the keys are found by name wherever they stand among the
    // children.
    std::map<std::wstring, long> keys;
    for (long id = 1; id <= count; ++id)
        if (roleOf(client, id) == ROLE_SYSTEM_PUSHBUTTON) keys[nameOf(client, id)] = id;
    std::printf("msaa_client: %ld children, %zu keys\n", count, keys.size());
    for (const wchar_t* name : kKeyNames) {
        if (keys.count(name) == 0) {
            std::printf("msaa_client: no key named %s\n", utf8::encode(name).c_str());
            return false;
        }
    }
    // All the expected names are present by now, so another count means a push button with a name
    // not in the list.
    if (keys.size() != 30) return fail("not 30 keys");

    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Hooked before the first key is pressed, so no announcement is missed. The range also covers
    // events between the two, which onWinEvent drops.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr,
                                         onWinEvent, process, 0, WINEVENT_OUTOFCONTEXT);
    // The leading clear removes input left in the running program; then 7 + 8 = 15.
    for (const wchar_t* name : {L"clear", L"seven", L"plus", L"eight", L"equals"}) {
        if (FAILED(client->accDoDefaultAction(child(keys[name]))))
            return fail("a key's default action failed");
        pumpFor(std::chrono::milliseconds(200));
    }
    std::wstring shown;
    // Polls for about five seconds at most and stops at the first match.
    for (int i = 0; i < 50 && shown != L"15.00"; ++i) {
        shown = valueOf(client, 1);
        pumpFor(std::chrono::milliseconds(100));
    }
    std::printf("msaa_client: the first row reads \"%s\" (%s)\n", utf8::encode(shown).c_str(),
                utf8::encode(nameOf(client, 1)).c_str());
    // The announcement may arrive later than the value itself, so it gets its own wait.
    for (int i = 0; i < 50 && valueChanges == 0; ++i)
        pumpFor(std::chrono::milliseconds(100));
    std::printf("msaa_client: %d value changes heard\n", valueChanges);
    if (shown != L"15.00") return fail("the first row does not read 15.00");
    if (valueChanges == 0) return fail("no value change was announced");

    // Tab gives the first row the keyboard focus: the client's focus names it, and a focus
    // event names it too (the events come out of context: an earlier one may still arrive).
    PostMessageW(window, WM_KEYDOWN, VK_TAB, 1);
    // The two top bits mark a key that was down and is now released; the low 1 is the repeat
    // count.
    PostMessageW(window, WM_KEYUP, VK_TAB, 0xC0000001);
    VARIANT focus{};
    for (int i = 0; i < 50; ++i) {
        pumpFor(std::chrono::milliseconds(100));
        client->get_accFocus(&focus);
        // Both sources must agree on the child, so a late event for another part only prolongs the
        // wait.
        if (focus.vt == VT_I4 && focus.lVal > 0 && focusedChildHeard == focus.lVal) break;
    }
    if (hook != nullptr) UnhookWinEvent(hook);
    std::printf("msaa_client: the focus is on child %ld (heard %ld)\n",
                focus.vt == VT_I4 ? focus.lVal : -1L, focusedChildHeard);
    if (focus.vt != VT_I4 || focus.lVal <= 0) return fail("no part has the focus after Tab");
    if (focusedChildHeard != focus.lVal) return fail("no focus event named the focused part");
    return true;
}

}  // namespace

int wmain() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND window = FindWindowW(L"Quillo", L"Quillo");
    if (window == nullptr) return fail("no Quillo window"), 1;
    IAccessible* client = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&client))) ||
        client == nullptr)
        return fail("no accessible object for the client area"), 1;
    const bool held = check(client, window);
    // The interface pointer must be released before COM is shut down, hence the result kept in a
    // variable.
    client->Release();
    CoUninitialize();
    return held ? 0 : 1;
}
