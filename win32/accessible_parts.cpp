// The main window's client area for screen readers on desktop Windows: an IAccessible built
// from the painted-parts record the window fills (app/painted_parts.cpp, asked for with
// WM_GETOBJECT and kPaintedPartsObjectId), with each part as a simple child: its name, role,
// value, state and place, and a default action that taps its centre as the pen would (a key
// is pressed, a row opens its unit picker). The record is asked for anew at every call, so
// the object always tells what the window shows. After each input the parts that changed are
// announced with WinEvents.
#include <windows.h>
// After windows.h: the accessibility interfaces build on it.
#include <oleacc.h>

#include <cwchar>
#include <new>

#include "app/rates_download.h"
#include "platform/winapi.h"
#include "win32/desktop_hooks.h"

namespace quillo {

namespace {

// Posted to the window after an input: the changes are announced once it has been handled.
constexpr UINT WM_ANNOUNCE_CHANGES = WM_APP + 0x29;

// Sends the window a request with the address of a local record in wParam; SendMessageW returns
// only after the window has handled it, so the record is filled by then. A zero answer, which is
// also what a destroyed window gives, sets the count to 0, and callers then see a window without
// parts.
PaintedParts readParts(HWND window) {
    PaintedParts parts{};
    parts.cbSize = sizeof parts;
    if (!SendMessageW(window, WM_GETOBJECT, reinterpret_cast<WPARAM>(&parts),
                      kPaintedPartsObjectId))
        parts.count = 0;
    return parts;
}

// The part a child id names (1 is the first part); null for the client itself or an id of no
// part.
const PaintedPart* partOf(const PaintedParts& parts, const VARIANT& child) {
    // Child ids count from 1 and the array from 0: with 3 parts, id 3 gives index 2 and id 4 gives
    // null. The sign is tested before the cast, which would turn a negative id into a huge
    // unsigned number.
    if (child.vt != VT_I4 || child.lVal <= 0 || static_cast<UINT>(child.lVal) > parts.count)
        return nullptr;
    // Points into the caller's record, so that record must outlive the pointer; the methods below
    // keep both as locals of one call.
    return &parts.parts[child.lVal - 1];
}

bool isSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Hands a string to a COM client, which then owns the BSTR and frees it. A null or empty value
// gives a null string and S_FALSE, the interface's way to say that there is nothing to tell; the
// methods without an answer pass nullptr for this.
HRESULT text(BSTR* out, const wchar_t* value) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (value == nullptr || *value == L'\0') return S_FALSE;
    *out = SysAllocString(value);
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

void setChild(VARIANT* out, LONG id) {
    out->vt = VT_I4;
    out->lVal = id;
}

// Buttons are always focusable. Any other part is read-only, and focusable only when it can be
// pressed.
LONG partState(const PaintedPart& part) {
    const LONG focus = part.focused ? STATE_SYSTEM_FOCUSED : 0;
    if (part.role == ROLE_SYSTEM_PUSHBUTTON) return STATE_SYSTEM_FOCUSABLE | focus;
    return STATE_SYSTEM_READONLY | (part.pressable ? STATE_SYSTEM_FOCUSABLE : 0) | focus;
}

// The child id of the part with the keyboard focus; CHILDID_SELF when no part has it.
LONG focusedChild(const PaintedParts& parts) {
    for (UINT i = 0; i < parts.count; ++i)
        if (parts.parts[i].focused) return static_cast<LONG>(i + 1);
    return CHILDID_SELF;
}

// Null for a part that cannot be pressed, which text() turns into S_FALSE. accDoDefaultAction
// tests the same flag, so an action is named exactly where one can be done.
const wchar_t* defaultActionOf(const PaintedPart& part) {
    if (!part.pressable) return nullptr;
    return part.role == ROLE_SYSTEM_PUSHBUTTON ? L"Press" : L"Choose unit";
}

// One object stands for the whole client area and keeps no copy of the parts. Each question about
// a part reads a new record, finds the part by its child id and answers from it, so an id is a
// position at that moment, not a lasting identity: if the parts change between two calls, the same
// id may name another part.
class PartsAccessible final : public IAccessible {
  public:
    explicit PartsAccessible(HWND window) : window_(window) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (IsEqualIID(id, __uuidof(IUnknown)) || IsEqualIID(id, __uuidof(IDispatch)) ||
            IsEqualIID(id, __uuidof(IAccessible))) {
            *out = static_cast<IAccessible*>(this);
            // The pointer handed out counts as a reference of its own, which the client must
            // release.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        // Uses the local count, because the object and its member may be gone after the delete.
        return static_cast<ULONG>(left);
    }

    // IDispatch: no type information; clients use the interface's own calls.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (parent == nullptr) return E_POINTER;
        // The parent is the system's standard object for the window itself, of which this client
        // area is a child.
        return AccessibleObjectFromWindow(window_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (count == nullptr) return E_POINTER;
        *count = static_cast<long>(readParts(window_).count);
        return S_OK;
    }
    // The parts are simple children: no object of their own.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        const PaintedParts parts = readParts(window_);
        // S_FALSE with a null object tells the client that the id is valid but must be used
        // through this parent object.
        return partOf(parts, child) != nullptr ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (isSelf(child)) {
            // The client area goes by the window's title, cut to 127 characters and the closing
            // zero.
            wchar_t title[128] = {};
            GetWindowTextW(window_, title, 128);
            return text(name, title);
        }
        const PaintedParts parts = readParts(window_);
        const PaintedPart* part = partOf(parts, child);
        return part != nullptr ? text(name, part->name) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (isSelf(child)) return text(value, nullptr);
        const PaintedParts parts = readParts(window_);
        const PaintedPart* part = partOf(parts, child);
        return part != nullptr ? text(value, part->value) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* description) override {
        return text(description, nullptr);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (role == nullptr) return E_POINTER;
        if (isSelf(child)) return setChild(role, ROLE_SYSTEM_CLIENT), S_OK;
        const PaintedParts parts = readParts(window_);
        const PaintedPart* part = partOf(parts, child);
        if (part == nullptr) return E_INVALIDARG;
        setChild(role, static_cast<LONG>(part->role));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (state == nullptr) return E_POINTER;
        if (isSelf(child)) {
            // GetFocus sees only the calling thread's own focus, so this is right only on the
            // window's thread. The single-threaded apartment set up in installDesktopHooks brings
            // the clients' calls there.
            const bool focused = GetFocus() == window_;
            setChild(state, STATE_SYSTEM_FOCUSABLE | (focused ? STATE_SYSTEM_FOCUSED : 0));
            return S_OK;
        }
        const PaintedParts parts = readParts(window_);
        const PaintedPart* part = partOf(parts, child);
        if (part == nullptr) return E_INVALIDARG;
        setChild(state, partState(*part));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        return text(help, nullptr);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file != nullptr) *file = nullptr;
        if (topic != nullptr) *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
        return text(shortcut, nullptr);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (focus == nullptr) return E_POINTER;
        if (GetFocus() == window_) {
            // CHILDID_SELF here means that the window has the focus but no part does. When the
            // window lacks it, the answer is VT_EMPTY instead.
            setChild(focus, focusedChild(readParts(window_)));
        } else {
            focus->vt = VT_EMPTY;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (selection == nullptr) return E_POINTER;
        selection->vt = VT_EMPTY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (isSelf(child)) return text(action, nullptr);
        const PaintedParts parts = readParts(window_);
        const PaintedPart* part = partOf(parts, child);
        return part != nullptr ? text(action, defaultActionOf(*part)) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        // Only the client area as a whole can be selected, and of the flags only the one that
        // takes the focus has an effect.
        if (!isSelf(child)) return DISP_E_MEMBERNOTFOUND;
        if (flags & SELFLAG_TAKEFOCUS) SetFocus(window_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        if (left == nullptr || top == nullptr || width == nullptr || height == nullptr)
            return E_POINTER;
        RECT rect{};
        if (isSelf(child)) {
            GetClientRect(window_, &rect);
        } else {
            const PaintedParts parts = readParts(window_);
            const PaintedPart* part = partOf(parts, child);
            if (part == nullptr) return E_INVALIDARG;
            // Parts are recorded in device pixels; the window's scale and margin must be applied
            // before the mapping to the screen below.
            rect = toClientRect(part->rcPart);
        }
        // A RECT is laid out as two POINTs, so both corners are mapped to screen coordinates in
        // one call. The interface wants a width and height rather than the far corner: left 100
        // and right 160 give a width of 60.
        MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        *left = rect.left;
        *top = rect.top;
        *width = rect.right - rect.left;
        *height = rect.bottom - rect.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (end == nullptr) return E_POINTER;
        end->vt = VT_EMPTY;
        const auto count = static_cast<LONG>(readParts(window_).count);
        // Zero means no target, and it stays so for directions not handled here, such as up or
        // left.
        LONG target = 0;
        if (isSelf(start) && direction == NAVDIR_FIRSTCHILD) target = 1;
        if (isSelf(start) && direction == NAVDIR_LASTCHILD) target = count;
        if (start.vt == VT_I4 && start.lVal > 0) {
            if (direction == NAVDIR_NEXT) target = start.lVal + 1;
            if (direction == NAVDIR_PREVIOUS) target = start.lVal - 1;
        }
        // Catches both ends and an empty window. With 5 parts, next from 5 gives 6 and previous
        // from 1 gives 0; both return S_FALSE with `end` left empty, so there is no wrapping
        // round.
        if (target <= 0 || target > count) return S_FALSE;
        setChild(end, target);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (hit == nullptr) return E_POINTER;
        hit->vt = VT_EMPTY;
        POINT point{x, y};
        ScreenToClient(window_, &point);
        RECT client{};
        GetClientRect(window_, &client);
        // The point is still in client pixels here, as the client rectangle is; it must be
        // converted to device pixels only after this test.
        if (!PtInRect(&client, point)) return S_FALSE;
        point = toDevicePoint(point);
        const PaintedParts parts = readParts(window_);
        // The first part in the record that holds the point wins where parts overlap. A point
        // between parts belongs to the client itself.
        for (UINT i = 0; i < parts.count; ++i) {
            if (PtInRect(&parts.parts[i].rcPart, point)) {
                setChild(hit, static_cast<LONG>(i + 1));
                return S_OK;
            }
        }
        setChild(hit, CHILDID_SELF);
        return S_OK;
    }
    // A tap at the part's centre, posted: the call returns at once, also when the tap opens a
    // menu that waits for the user.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        const PaintedParts parts = readParts(window_);
        const PaintedPart* part = partOf(parts, child);
        if (part == nullptr) return isSelf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
        if (!part->pressable) return DISP_E_MEMBERNOTFOUND;
        // The centre is taken in device pixels and then converted, because mouse messages carry
        // client pixels. A part from 20 to 60 across is tapped at device x 40.
        const POINT at = toClientPoint(POINT{(part->rcPart.left + part->rcPart.right) / 2,
                                             (part->rcPart.top + part->rcPart.bottom) / 2});
        const LPARAM centre = MAKELPARAM(at.x, at.y);
        PostMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, centre);
        PostMessageW(window_, WM_LBUTTONUP, 0, centre);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  private:
    // Private, so that the object cannot live on the stack or be deleted from outside: only
    // Release ends it.
    ~PartsAccessible() = default;

    // Starts at 1 for the creator, who must call Release once.
    LONG references_ = 1;
    // Not owned. A client may hold this object after the window is destroyed; readParts then finds
    // no parts and part ids are refused.
    HWND window_;
};

// What the parts said when they were last announced, to tell what changed.
struct Announced {
    // Null until the first announcement, so that the first record is not compared with an empty
    // one.
    HWND window = nullptr;
    PaintedParts parts{};
    // True while a WM_ANNOUNCE_CHANGES waits in the queue; it keeps a burst of messages down to
    // one announcement.
    bool pending = false;
};

Announced& announced() {
    static Announced last;
    return last;
}

// Compares the window's present parts with those last announced, raises an event for each
// difference and keeps the new record for the next time.
void announceChanges(HWND window) {
    Announced& last = announced();
    // Cleared before the record is read, so that a later input can post an announcement of its
    // own.
    last.pending = false;
    const PaintedParts now = readParts(window);
    // Parts are matched by position, which makes sense only while their number is the same. When
    // it differs, one reorder event replaces the comparison part by part.
    const bool sameParts = last.window == window && last.parts.count == now.count;
    if (!sameParts && last.window == window)
        NotifyWinEvent(EVENT_OBJECT_REORDER, window, OBJID_CLIENT, CHILDID_SELF);
    for (UINT i = 0; sameParts && i < now.count; ++i) {
        const PaintedPart& before = last.parts.parts[i];
        const PaintedPart& after = now.parts[i];
        const auto child = static_cast<LONG>(i + 1);
        if (std::wcscmp(before.name, after.name) != 0)
            NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, child);
        if (std::wcscmp(before.value, after.value) != 0)
            NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, child);
    }
    // The keyboard focus moved to another part (Tab, an arrow, a closed box giving it back).
    const LONG focus = focusedChild(now);
    // After a change in the number of parts the focus is announced even if its id is the same,
    // since that id may now name another part. Without the keyboard focus in the window nothing is
    // said.
    if (focus != CHILDID_SELF && (!sameParts || focus != focusedChild(last.parts)) &&
        GetFocus() == window)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, focus);
    last.window = window;
    last.parts = now;
}

// Messages after which the window may show something else.
bool mayChangeParts(UINT message) {
    // Neither WM_GETOBJECT nor WM_ANNOUNCE_CHANGES is listed: announcing reads the parts through
    // the first and is started by the second, and would otherwise set off the next announcement
    // without end.
    switch (message) {
        case WM_CHAR:
        case WM_KEYDOWN:
        case WM_LBUTTONUP:
        case WM_COMMAND:
        case WM_PAINT:
        case WM_SIZE:
            return true;
        default:
            return message == WM_RATES_DOWNLOADED;
    }
}

}  // namespace

// Called last in answerDesktopMessage, so a message that an earlier handler answers does not get
// here and starts no announcement. True means that `result` is the answer; false lets the message
// go on, also when an event was raised or an announcement posted.
bool answerScreenReaders(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // The object id is a 32-bit signed number, so only the low half of a 64-bit lParam is
    // compared.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        auto* object = new (std::nothrow) PartsAccessible(window);
        if (object == nullptr) return false;
        *result = LresultFromObject(__uuidof(IAccessible), wParam, object);
        // LresultFromObject holds its own reference for the client; this gives up the creator's.
        // If it failed, the object is deleted here.
        object->Release();
        return true;
    }
    if (message == WM_ANNOUNCE_CHANGES) {
        announceChanges(window);
        *result = 0;
        return true;
    }
    // Coming back to the window need not change any part, so comparing records would stay silent;
    // the focused part is announced directly.
    if (message == WM_SETFOCUS)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, focusedChild(readParts(window)));
    if (mayChangeParts(message) && !announced().pending) {
        // If the post fails the flag stays false, and the next such message tries again.
        announced().pending = PostMessageW(window, WM_ANNOUNCE_CHANGES, 0, 0) != FALSE;
    }
    return false;
}

}  // namespace quillo
