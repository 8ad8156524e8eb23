// The download module (fetch_curl.so): the libcurl transfer, loaded at the first download so
// that no other run maps libcurl and what it brings (TLS, Kerberos, LDAP, SSH). The program and
// the module are built together by one compiler, so the table passes the transfer's own types.
#pragma once

#include <atomic>
#include <string>

#include "fetch/http_transfer.h"

namespace quillo {

struct CurlModule {
    // The program version the module was built for; a module of another version is not used.
    const char* version;
    // libcurl's set-up for the process; false when it failed.
    bool (*init)();
    // The transfer, as httpGet promises it.
    TransferResult (*get)(const std::string& url, const TransferLimits& limits,
                          const std::atomic<bool>* cancel);
};

}  // namespace quillo

// The one symbol the module exports.
extern "C" const quillo::CurlModule* quilloCurlModule();
inline constexpr char kCurlModuleSymbol[] = "quilloCurlModule";
