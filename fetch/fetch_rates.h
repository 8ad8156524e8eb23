// A whole rates fetch: download, read and check the document, write the rates file. Used by
// `quillo --fetch-rates` and by the window's "Download rates"; "Import rates file" takes the
// same road from a file the user has picked.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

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
    // Where the rates came from, as messages name it: the address, or the imported file's name.
    std::string source;
};

// The rates file is replaced only when every step succeeded; on failure it is untouched.
FetchOutcome fetchRates(const FetchRequest& request);

// The largest file "Import rates file" reads: a download's limit.
inline constexpr std::uintmax_t kMaxImportedRatesBytes = TransferLimits{}.maxBytes;

// A rates document the user has picked (`name`, the file's name alone, of `size` bytes, which
// are `bytes` when the size is within kMaxImportedRatesBytes), read, checked and written into
// `dataFolder` as a download's document is. The rates file is untouched on failure.
FetchOutcome importRates(const std::string& name, std::uintmax_t size, std::string_view bytes,
                         const std::filesystem::path& dataFolder);

}  // namespace quillo
