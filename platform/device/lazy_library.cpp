// Opening the drawing libraries at their first call.
#include "platform/device/lazy_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/device/device.h"

namespace platform {

namespace {

struct OpenedLibrary {
    std::string file;
    void* handle = nullptr;  // null: it could not be opened, and the warning was given
};

void warn(const std::string& line) {
    if (deviceRunning() && deviceOptions().warn) deviceOptions().warn(line);
}

void* openOnce(std::vector<OpenedLibrary>& opened, const char* file) {
    for (const OpenedLibrary& library : opened)
        if (library.file == file) return library.handle;
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        warn(std::string(file) + " cannot be loaded: " + (error ? error : "not found"));
    }
    opened.push_back(OpenedLibrary{file, handle});
    return handle;
}

}  // namespace

void* lazySymbol(const char* file, const char* name) {
    // The first calls may come from more than one thread.
    static std::mutex guard;
    static std::vector<OpenedLibrary> opened;
    const std::lock_guard<std::mutex> lock(guard);
    void* library = openOnce(opened, file);
    if (!library) return nullptr;
    void* function = dlsym(library, name);
    if (!function) warn(std::string(file) + " lacks " + name);
    return function;
}

}  // namespace platform
