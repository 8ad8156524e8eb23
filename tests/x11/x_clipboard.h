// The desktop clipboard (the CLIPBOARD selection) from a test: reading it as a pasting program
// does, and owning it with a text of the test's choice.
#pragma once

#include <optional>
#include <string>

struct _XDisplay;  // Xlib's Display, named without Xlib's macros

namespace x11_test {

// The clipboard's text (UTF-8) as its owner gives it; nothing when nobody owns the clipboard
// or the owner does not answer within the state time-out.
std::optional<std::string> clipboardText(const std::string& display);

// Owns the clipboard with a text from construction on: answers the requests of programs that
// paste it, and notes when another program takes the clipboard. It answers only within
// `serve`, which the waits call: a test that has a program paste waits for the paste.
class ClipboardOwner {
  public:
    ClipboardOwner(const std::string& display, std::string text);
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;
    ~ClipboardOwner();

    // Whether the clipboard was taken at construction.
    bool tookClipboard() const { return took_; }
    // Answers the requests that have arrived and notes a loss of the clipboard.
    void serve();
    // Answering requests meanwhile: true once another program owns the clipboard.
    bool waitUntilTaken();
    // Answering requests meanwhile: true once a program has asked for the text, false when
    // the time-out passed or the clipboard was taken first.
    bool waitUntilPasted();
    bool taken() const { return taken_; }

  private:
    _XDisplay* x_ = nullptr;
    unsigned long window_ = 0;
    std::string text_;
    bool took_ = false;
    bool taken_ = false;
    int pastes_ = 0;
};

}  // namespace x11_test
