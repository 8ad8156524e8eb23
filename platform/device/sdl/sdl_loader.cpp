// The layer's side of the window backend: the module (platform_sdl.so) loaded from the
// device's module folders when a device starts with a window, given the host table of the
// layer's calls, and asked for a backend. Never unloaded: SDL's libraries may not be unloaded
// safely, and a backend given up by endAfterDisplayLoss is never destroyed.
#include <dlfcn.h>

#include <string>

#include "platform/device/modules.h"
#include "platform/device/output_scale.h"
#include "platform/device/sdl/sdl_module.h"
#include "platform/host/host_services.h"
#include "platform/user/resources.h"

namespace platform {

namespace {

constexpr sdl::SdlHost kLayerCalls{
    .device = device,
    .deviceOptions = deviceOptions,
    .openModule = openModule,
    .injectPenDown = injectPenDown,
    .injectPenMove = injectPenMove,
    .injectPenUp = injectPenUp,
    .injectChar = injectChar,
    .injectText = injectText,
    .injectKeyDown = injectKeyDown,
    .injectKeyUp = injectKeyUp,
    .injectWheel = injectWheel,
    .postMessage = PostMessageW,
    .takeCrossThreadPosts = takeCrossThreadPosts,
    .setCrossThreadWake = setCrossThreadWake,
    .presentScreen = presentScreen,
    .composeOutputPart = composeOutputPart,
    .topApplicationWindow = topApplicationWindow,
    .iconImagesOf = iconImagesOf,
    .outputScaleTenths = outputScaleTenths,
    .setOutputScale = setOutputScale,
    .toOutput = toOutput,
    .fromOutput = fromOutput,
    .requestTopWindowClose = requestTopWindowClose,
    .closeOnStopSignal = closeOnStopSignal,
    .endAfterDisplayLoss = endAfterDisplayLoss,
    .pollRaiseRequest = host::pollRaiseRequest,
    .endpointFd = host::endpointFd,
    .stopSignalFd = host::stopSignalFd,
    .refuseUnnamedSessionBus = host::refuseUnnamedSessionBus,
    .accessibleTree = accessibleTree,
    .pressAccessible = pressAccessible,
};

using Entry = DeviceBackend* (*)(const sdl::SdlHost*);

// The module's entry; null, with the reason, when it cannot be had. Each start looks again, in
// its own folders; a module loaded before is found loaded, at the cost of a count.
Entry loadEntry(std::string& reason) {
    void* library = openModule(kSdlModuleFile, reason);
    if (!library) return nullptr;
    auto entry = reinterpret_cast<Entry>(dlsym(library, kSdlModuleSymbol));
    if (!entry) reason = std::string(kSdlModuleFile) + " has no entry " + kSdlModuleSymbol;
    return entry;
}

}  // namespace

std::unique_ptr<DeviceBackend> makeSdlBackend() {
    std::string reason;
    Entry entry = loadEntry(reason);
    std::unique_ptr<DeviceBackend> backend(entry ? entry(&kLayerCalls) : nullptr);
    if (entry && !backend) reason = std::string(kSdlModuleFile) + " is of another build";
    if (!backend)
        if (const auto& warn = deviceOptions().warn) warn("cannot open a window: " + reason);
    return backend;
}

// A page's canvas exists only in the web build (device/web/).
std::unique_ptr<DeviceBackend> makeWebBackend() {
    if (const auto& warn = deviceOptions().warn) warn("this build draws into no web page");
    return nullptr;
}

}  // namespace platform
