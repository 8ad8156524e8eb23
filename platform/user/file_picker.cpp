// The file picker that answers later (api/file_picker.h): the backend's, where it has one (a
// web page's); the headless and desktop-window backends have none.
#include "platform/device/backend.h"
#include "platform/device/device_record.h"

using namespace platform;

BOOL CanPickFileLater() {
    const DeviceBackend* backend = currentBackend();
    return backend && backend->canPickFileLater() ? TRUE : FALSE;
}

BOOL PickFileLaterW(HWND owner, UINT message, LPCWSTR accept, DWORD maxBytes) {
    DeviceBackend* backend = currentBackend();
    if (!backend || !IsWindow(owner)) return FALSE;
    return backend->pickFileLater(owner, message, accept ? accept : L"", maxBytes) ? TRUE : FALSE;
}
