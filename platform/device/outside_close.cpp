// Closes asked for from outside the program: a stop signal, a window destroyed by someone else, a
// display connection that broke. Each goes the way of the window's close button: open menus and
// boxes close, then the top-level window gets WM_CLOSE, where a program saves as at its Exit.
#include <unistd.h>

#include <cstdio>

#include "platform/device/device_record.h"
#include "platform/host/host_services.h"

namespace platform {

namespace {

// Stands in for a backend whose display is gone: nothing is shown, and no input will ever come,
// so every loop that waits ends as when a script runs out.
class DetachedBackend final : public DeviceBackend {
  public:
    bool start(const DeviceOptions&) override { return true; }
    void present(const StaleArea&) override {}
    bool waitForInput() override { return false; }
    void pollInput() override {}
    void raise() override {}
    bool sharesEndpoints() const override { return false; }
};

// The backend in use when the display went: kept, never destroyed, since its teardown would talk
// to the display.
DeviceBackend* abandonedBackend = nullptr;

}  // namespace

void requestTopWindowClose(bool unattended) {
    MessageQueue& queue = device().messageQueue;
    queue.modalLoopsToClose = queue.modalStack.size();
    if (unattended) queue.closingUnattended = true;
    if (Window* top = topApplicationWindow())
        PostMessageW(top->handle, WM_CLOSE, 0, 0);
    else
        PostQuitMessage(0);
}

bool closeOnStopSignal() {
    if (!device().options.closeOnStopSignals || !host::takeStopSignal()) return false;
    requestTopWindowClose(true);
    return true;
}

void endAfterDisplayLoss() {
    abandonedBackend = device().backend.release();
    device().backend = std::make_unique<DetachedBackend>();
    device().messageQueue.modalLoopsToClose = device().messageQueue.modalStack.size();
    device().messageQueue.closingUnattended = true;
    if (Window* top = topApplicationWindow()) SendMessageW(top->handle, WM_CLOSE, 0, 0);
    host::unpublishEndpoint();
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace platform
