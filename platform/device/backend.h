// The one interface between the device and what shows it: a backend presents the composed
// screen, waits for and polls input, raises the window and may offer the desktop's clipboard and
// the window's place and a file picker. Three implement it: device/headless/ (tests and
// scripts), device/sdl/ (a window, in the module platform_sdl.so) and device/web/ (a page).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/device/device.h"
#include "platform/device/screen_state.h"

namespace platform {

class DeviceBackend {
  public:
    virtual ~DeviceBackend() = default;
    virtual bool start(const DeviceOptions& options) = 0;
    // Shows the screen at the output scale (composeOutputPart gives its pixels); `changed` says
    // where it changed since the last present (device pixels; whole after anything that moved
    // or restacked windows).
    virtual void present(const StaleArea& changed) = 0;
    // Blocks until input has been queued; false when none will come.
    virtual bool waitForInput() = 0;
    // Queues the input that has arrived, without waiting.
    virtual void pollInput() = 0;
    virtual void raise() = 0;
    // Whether this device takes part in the per-user single-copy hand-off.
    virtual bool sharesEndpoints() const = 0;
    // The desktop's clipboard, for a backend that has one: puts text on it (false when there
    // is none), and reads its text (empty when it holds none; nothing when there is no
    // desktop clipboard, and the device keeps its own).
    virtual bool putClipboardText(const std::wstring&) { return false; }
    virtual std::optional<std::wstring> clipboardText() { return std::nullopt; }
    // The desktop window's place, for a backend that has one.
    virtual std::optional<WindowPlace> windowPlace() { return std::nullopt; }
    // A file picker that answers later (api/file_picker.h), for a backend that has one: opens
    // it for `owner`; once the user has chosen a file, the backend sends `message` to `owner`.
    virtual bool canPickFileLater() const { return false; }
    virtual bool pickFileLater(HWND /*owner*/, UINT /*message*/, const std::wstring& /*accept*/,
                               DWORD /*maxBytes*/) {
        return false;
    }
};
std::unique_ptr<DeviceBackend> makeHeadlessBackend();
std::unique_ptr<DeviceBackend> makeSdlBackend();
std::unique_ptr<DeviceBackend> makeWebBackend();
DeviceBackend* currentBackend();

}  // namespace platform
