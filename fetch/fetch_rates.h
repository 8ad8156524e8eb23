// A whole rates fetch: download, read and check the document, write the rates file. Used by
// `quillo --fetch-rates` and by the window's "Download rates".
#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include "fetch/http_transfer.h"

namespace quillo {

struct FetchRequest {
    std::string url;
    std::filesystem::path dataFolder;
    TransferLimits limits;
    const std::atomic<bool>* cancel = nullptr;
};

struct FetchOutcome {
    bool ok = false;
    // One line: "N rates dated D written to PATH", or what failed and where.
    std::string message;
    // When ok: how many rates of which date were written.
    std::size_t count = 0;
    std::string date;
};

// The rates file is replaced only when every step succeeded; on failure it is untouched.
FetchOutcome fetchRates(const FetchRequest& request);

}  // namespace quillo
