// Opening the device's loadable modules from its module folders.
#include "platform/device/modules.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/device/device.h"
#include "text/path_text.h"

namespace platform {

// Tries the module folders in their listed order and returns the first handle dlopen gives, moving
// on past a copy that fails to load.
void* openModule(const std::string& file, std::string& reason) {
    reason.clear();
    std::string searched;
    for (const std::filesystem::path& folder : deviceOptions().moduleFolders) {
        const std::filesystem::path path = folder / file;
        // An earlier failed copy may already have filled `reason`, so only the returned pointer
        // tells success.
        if (void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
        const char* error = dlerror();
        std::error_code ignored;
        // The first copy that is present but fails to load sets the reason; later ones leave it.
        if (reason.empty() && std::filesystem::exists(path, ignored))
            reason = error ? error : utf8::shownPathUtf8(path) + " cannot be loaded";
        searched += (searched.empty() ? "" : ", ") + utf8::shownPathUtf8(folder);
    }
    if (reason.empty())
        reason = file + " not found in " + (searched.empty() ? "no module folder" : searched);
    return nullptr;
}

}  // namespace platform
