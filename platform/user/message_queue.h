// The message queue and the loops: posted messages, input events waiting to be routed, the
// quit state, the event source of a headless run and the open modal loops.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "platform/device/device.h"
#include "platform/winapi.h"

namespace platform {

enum class InputKind { penDown, penMove, penUp, character, keyDown, keyUp, wheel };
struct InputEvent {
    InputKind kind;
    int x = 0;
    int y = 0;
    wchar_t character = 0;
    UINT virtualKey = 0;
    unsigned modifiers = 0;  // kShiftHeld, kControlHeld, kAltHeld
    int wheelDelta = 0;
};

struct MessageQueue {
    std::deque<MSG> posted;
    std::deque<InputEvent> input;
    bool quitPosted = false;
    int quitCode = 0;
    bool closeHandedOut = false;  // headless: the top-level window got its WM_CLOSE
    // sdl: how many of the open modal loops were open when the window manager asked to
    // close; those close first, later ones are not affected.
    std::size_t modalLoopsToClose = 0;
    // The program is closing for a stop signal or a lost window: nobody is there to answer a
    // box it opens now (a failed save, say), so such a box closes at once.
    bool closingUnattended = false;
    EventSource eventSource;
    bool inEventSource = false;
    bool penDown = false;
    unsigned keyModifiers = 0;     // held with the key message taken last
    UINT lastKeyDown = 0;          // the key that went down last, 0 after a pen-down
    std::vector<HWND> modalStack;  // open menus and boxes, innermost last
};

// PostMessageW may be called from any thread; a message posted from a thread other than the
// one running the loops waits here until that thread moves it into `posted`. True when it
// moved any.
bool takeCrossThreadPosts();
// Called, on the posting thread, after each message posted from another thread: a backend that
// sleeps until its display has input wakes its loop with it. Null for none. `wake` runs under
// the posts' lock, so once this returns the one it replaced is no longer running.
void setCrossThreadWake(void (*wake)());

enum class PumpResult { message, idle, exhausted };
// Takes the next message: posted ones, then input, then WM_QUIT, then WM_PAINT. When there is
// nothing and `wait` is set, asks the backend (and so the event source) for more.
PumpResult pumpMessage(MSG& msg, bool wait);
// Turns one input event into a message for the window it reaches; false when it reaches none.
bool routeInput(const InputEvent& event, MSG& msg);
// Runs a nested loop until `*open` turns false; `cancel` closes the modal window when no
// input will come any more.
void runModalLoop(HWND modalWindow, const bool* open, void (*cancel)(HWND));

}  // namespace platform
