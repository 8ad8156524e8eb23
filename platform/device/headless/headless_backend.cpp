// Headless backend: the screen is a framebuffer in memory, read through the control interface
// and saved as PNG. Input comes from the queue that tests and scripts fill; when a loop runs
// dry it asks the program's event source for more.
// Provides: present (nothing to do), waiting for input through the event source (polling
// has nothing to look at: the queue is filled directly), stop signals as a close.
// Leaves out: raising (there is no window) and the single-copy endpoint (each headless run is
// a device of its own).
#include "platform/device/device_record.h"

namespace platform {

namespace {

class HeadlessBackend final : public DeviceBackend {
  public:
    bool start(const DeviceOptions&) override { return true; }
    void present(const StaleArea&) override {}
    void raise() override {}
    void pollInput() override { closeOnStopSignal(); }
    bool sharesEndpoints() const override { return false; }

    bool waitForInput() override {
        MessageQueue& queue = device().messageQueue;
        if (!queue.eventSource || queue.inEventSource) return false;
        for (;;) {
            if (closeOnStopSignal()) return true;
            std::size_t before = queue.input.size() + queue.posted.size();
            queue.inEventSource = true;
            bool more = queue.eventSource();
            queue.inEventSource = false;
            takeCrossThreadPosts();
            bool grew = queue.input.size() + queue.posted.size() > before;
            if (grew || queue.quitPosted || somethingToPaint()) return true;
            if (!more) return false;
        }
    }

  private:
    static bool somethingToPaint() {
        for (HWND handle : device().windowManager.zOrder) {
            const Window* window = findWindow(handle);
            if (window && window->visible && !rectEmpty(window->update)) return true;
        }
        return false;
    }
};

}  // namespace

std::unique_ptr<DeviceBackend> makeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

}  // namespace platform
