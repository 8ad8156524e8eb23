// STAND-IN for the shell services library (platform/shell/, built separately): no single-copy
// endpoint and no help viewer. Every call reports failure. Remove this file from the build
// once platform_shell exists (platform/CMakeLists.txt does so by itself).
#include "platform/shell_stub.h"

bool shellPublishWindow(std::string_view) {
    return false;
}
bool shellFindWindow(std::string_view) {
    return false;
}
bool shellRequestRaise(std::string_view) {
    return false;
}
bool shellPollRaiseRequest() {
    return false;
}
bool shellOpenHelp(const std::filesystem::path&, std::wstring_view) {
    return false;
}
