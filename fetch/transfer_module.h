// Where and how the transfer finds the download module (Linux): the driver names the folders,
// the first download opens the module, and every later one goes through the same table.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fetch/curl_module.h"

namespace quillo {

// The folders searched for the module, in order; set before the first download.
void setTransferModuleFolders(std::vector<std::filesystem::path> folders);

struct LoadedCurlModule {
    const CurlModule* module = nullptr;
    std::string error;  // one line, when there is no module
};

// Opens the module from the first of `folders` that holds one that loads; it stays loaded.
LoadedCurlModule loadCurlModule(const std::vector<std::filesystem::path>& folders);

}  // namespace quillo
