// Under node the transfer is the runtime's own fetch() (fetch/http_transfer_web.js), as in the
// page: there is no download module to look for, and the folders the Linux driver names for it
// go unused.
#include "fetch/transfer_module.h"

namespace quillo {

void setTransferModuleFolders(std::vector<std::filesystem::path>) {}

}  // namespace quillo
