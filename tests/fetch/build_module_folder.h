// The in-process transfers of a test open the download module of this build.
#pragma once

#ifndef _WIN32
#include "fetch/transfer_module.h"
#endif

namespace quillo::test {

inline void useBuildDownloadModule() {
#ifndef _WIN32
    setTransferModuleFolders({QUILLO_MODULE_DIR});
#endif
}

}  // namespace quillo::test
