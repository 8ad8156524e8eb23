// The clipboard through Xlib, as the inter-client conventions describe it: a paste asks the
// owner to convert the CLIPBOARD selection to UTF8_STRING into a property of the asking window.
#include "tests/x11/x_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "tests/x11/wait_until.h"

namespace x11_test {

namespace {

// Plays both sides of a clipboard exchange, each over its own connection and with its own window
// that is never mapped. clipboardText is the pasting side: it requests a conversion, polls for the
// notice and reads the property. ClipboardOwner is the owning side: serve() drains the events that
// have arrived, and the two waits call it repeatedly until taken_ or pastes_ shows what they wait
// for.
Window makeWindow(Display* x) {
    return XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
}

Atom atom(Display* x, const char* name) {
    return XInternAtom(x, name, False);
}

}  // namespace

// Does not run any ClipboardOwner::serve() while it waits, so an owner living on the same thread
// cannot answer it. Closing the connection also destroys the window.
std::optional<std::string> clipboardText(const std::string& display) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return std::nullopt;
    const Window window = makeWindow(x);
    const Atom property = atom(x, "QUILLO_TEST_PASTE");
    XConvertSelection(x, atom(x, "CLIPBOARD"), atom(x, "UTF8_STRING"), property, window,
                      CurrentTime);
    XFlush(x);
    std::optional<std::string> text;
    // Zeroed so that after a time-out the type is still 0 and the check below yields no text.
    XEvent event{};
    // The server answers for an owner that is gone or absent: property None.
    waitUntil([&] { return XCheckTypedWindowEvent(x, window, SelectionNotify, &event) == True; });
    if (event.type == SelectionNotify && event.xselection.property != 0) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so 1 << 16 reads up to 262144 bytes. True deletes the
        // property once it is read to its end. A missing property also returns Success, but with
        // format 0, which the format check turns away.
        if (XGetWindowProperty(x, window, property, 0, 1 << 16, True, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            format == 8)
            text = std::string(reinterpret_cast<char*>(data), count);
        // Outside the check above, because data can be allocated even when the format is not 8.
        if (data) XFree(data);
    }
    XCloseDisplay(x);
    return text;
}

ClipboardOwner::ClipboardOwner(const std::string& display, std::string text)
    : text_(std::move(text)) {
    x_ = XOpenDisplay(display.c_str());
    if (x_ == nullptr) return;
    window_ = makeWindow(x_);
    const Atom clipboard = atom(x_, "CLIPBOARD");
    XSetSelectionOwner(x_, clipboard, window_, CurrentTime);
    // Setting the owner reports no result, so asking the server who owns the selection is the way
    // to know.
    took_ = XGetSelectionOwner(x_, clipboard) == window_;
}

ClipboardOwner::~ClipboardOwner() {
    if (x_ != nullptr) XCloseDisplay(x_);
}

// XPending guards XNextEvent, which would otherwise block when the queue is empty. Without a
// connection this does nothing, and the waits run to their time-out.
void ClipboardOwner::serve() {
    if (x_ == nullptr) return;
    const Atom targets = atom(x_, "TARGETS");
    const Atom utf8 = atom(x_, "UTF8_STRING");
    while (XPending(x_) > 0) {
        XEvent event{};
        XNextEvent(x_, &event);
        // Stays set: nothing here takes the clipboard back.
        if (event.type == SelectionClear) taken_ = true;
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XSelectionEvent answer{};
        answer.type = SelectionNotify;
        answer.requestor = request.requestor;
        answer.selection = request.selection;
        answer.target = request.target;
        answer.time = request.time;
        // Old clients name no property: the target's name serves as one.
        answer.property = request.property != 0 ? request.property : request.target;
        if (request.target == targets) {
            // Xlib takes format 32 data as an array of longs, which is what Atom is. The count of
            // 3 in the call must match this array.
            const Atom offered[] = {targets, utf8, XA_STRING};
            XChangeProperty(x_, request.requestor, answer.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 3);
        } else if (request.target == utf8 || request.target == XA_STRING) {
            XChangeProperty(x_, request.requestor, answer.property, request.target, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(text_.data()),
                            static_cast<int>(text_.size()));
            // Only a request for the text counts; a program that merely asks for TARGETS does not
            // end waitUntilPasted.
            ++pastes_;
        } else {
            answer.property = 0;  // refused
        }
        // Sent after the property is written, since the asking program reads the property as soon
        // as this notice arrives.
        XSendEvent(x_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&answer));
        XFlush(x_);
    }
}

bool ClipboardOwner::waitUntilTaken() {
    return waitUntil([this] {
        serve();
        return taken_;
    });
}

bool ClipboardOwner::waitUntilPasted() {
    // Only pastes from here on count: with pastes_ at 2, the wait needs it to reach 3.
    const int before = pastes_;
    waitUntil([&] {
        serve();
        return pastes_ > before || taken_;
    });
    // Checked again because one serve() can handle both a paste and the loss of the clipboard;
    // that gives false.
    return pastes_ > before && !taken_;
}

}  // namespace x11_test
