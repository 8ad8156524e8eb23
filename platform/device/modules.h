// The device's loadable modules (the window backend, the accessibility module): shared objects
// found by file name in the device's module folders (DeviceOptions::moduleFolders), so that a
// run loads a module's libraries only when it uses the module.
#pragma once

#include <string>

namespace platform {

// Opens `file` from the first module folder that holds a loadable copy, with every symbol bound
// at once and kept to the module. Null when none does, with the reason: the loader's own text
// for a copy that is there but cannot be loaded, else "FILE not found in FOLDER, FOLDER".
void* openModule(const std::string& file, std::string& reason);

}  // namespace platform
