// The transfer on Linux: initTransfers and httpGet go through the download module, opened with
// dlopen at the first download and never closed (libcurl's TLS libraries may not be unloaded
// safely).
#include "fetch/transfer_module.h"

#include <dlfcn.h>

#include <mutex>

#include "base/build_settings.h"
#include "base/quoted_text.h"
#include "text/path_text.h"

namespace quillo {

namespace {

constexpr char kModuleFile[] = QUILLO_CURL_MODULE_FILE;

std::string notFoundText(const std::vector<std::filesystem::path>& folders) {
    std::string text = std::string("the download module ") + kModuleFile + " was not found";
    if (folders.empty()) return text + ": no folder to look in";
    for (std::size_t i = 0; i < folders.size(); ++i)
        text.append(i == 0 ? " in " : ", ").append(utf8::shownPathUtf8(folders[i]));
    return text;
}

// The module's table from an opened file, or why there is none.
LoadedCurlModule tableOf(void* library, const std::filesystem::path& file) {
    using Entry = const CurlModule* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(library, kCurlModuleSymbol));
    const CurlModule* module = entry != nullptr ? entry() : nullptr;
    if (module == nullptr)
        return {nullptr, "the download module " + utf8::shownPathUtf8(file) + " has no entry " +
                             kCurlModuleSymbol};
    if (std::string(module->version) != programVersion)
        return {nullptr, "the download module " + utf8::shownPathUtf8(file) + " is of version " +
                             module->version + ", not " + programVersion};
    return {module, {}};
}

struct ModuleState {
    std::mutex lock;
    std::vector<std::filesystem::path> folders;
    const CurlModule* module = nullptr;
};

ModuleState& state() {
    static ModuleState s;
    return s;
}

// The module, opened and set up at the first call; a module that could not be opened is looked
// for again at the next download.
const CurlModule* readyModule(std::string& error) {
    ModuleState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.module != nullptr) return s.module;
    LoadedCurlModule loaded = loadCurlModule(s.folders);
    if (loaded.module == nullptr) {
        error = std::move(loaded.error);
        return nullptr;
    }
    if (!loaded.module->init()) {
        error = "libcurl could not be set up";
        return nullptr;
    }
    s.module = loaded.module;
    return s.module;
}

}  // namespace

void setTransferModuleFolders(std::vector<std::filesystem::path> folders) {
    ModuleState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    s.folders = std::move(folders);
}

LoadedCurlModule loadCurlModule(const std::vector<std::filesystem::path>& folders) {
    std::string firstFault;
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path file = folder / kModuleFile;
        std::error_code missing;
        if (!std::filesystem::exists(file, missing)) continue;
        // Lazy for the libraries libcurl brings, as at a program's start; the module itself is
        // linked to bind its own references at once.
        if (void* library = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL)) {
            LoadedCurlModule loaded = tableOf(library, file);
            if (loaded.module != nullptr) return loaded;
            if (firstFault.empty()) firstFault = std::move(loaded.error);
            continue;
        }
        const char* reason = dlerror();
        if (firstFault.empty())
            firstFault = std::string("the download module cannot be loaded: ") +
                         (reason != nullptr ? reason : file.c_str());
    }
    // A file name or the loader's text may hold any byte; the error is one line.
    return {nullptr,
            withoutControlCharacters(firstFault.empty() ? notFoundText(folders) : firstFault)};
}

void initTransfers() {
    std::string ignored;  // the download that follows reports it
    readyModule(ignored);
}

TransferResult httpGet(const std::string& url, const TransferLimits& limits,
                       const std::atomic<bool>* cancel) {
    std::string error;
    const CurlModule* module = readyModule(error);
    if (module == nullptr) return TransferResult{false, {}, error};
    return module->get(url, limits, cancel);
}

}  // namespace quillo
