// The whole-file write on top of the replacement, the names of its temporary files and the
// owner's folder they go into: the same on every host.
#include "files/file_replacement.h"

#include <cerrno>
#include <cstring>

namespace quillo {

bool isReplacementLeftover(std::string_view name, std::string_view target) {
    const std::string_view marker = kTemporaryMarker;
    // The exact length is tested first, so the substr calls below cannot start past the end of a
    // shorter name. For the target "a.txt" only names of 5 + 6 + 6 = 17 characters go on.
    if (name.size() != target.size() + marker.size() + kTemporarySuffixLength ||
        !name.starts_with(target) || name.substr(target.size(), marker.size()) != marker)
        return false;
    for (char c : name.substr(target.size() + marker.size())) {
        const bool alphanumeric =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric) return false;
    }
    return true;
}

void makeOwnersFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::exists(folder, error)) return;
    std::filesystem::create_directories(folder.parent_path(), error);
    // True only when this call made the folder, so one that another process made since the check
    // above keeps its permissions.
    if (std::filesystem::create_directory(folder, error))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
}

bool replaceFile(const std::filesystem::path& target, std::string_view content,
                 std::string* reason) {
    FileReplacement replacement(target);
    std::FILE* stream = replacement.stream();
    // A short write skips commit, so the target stays untouched and the destructor removes the
    // temporary file. Empty content passes as 0 == 0 and gives an empty file.
    const bool done = stream != nullptr &&
                      std::fwrite(content.data(), 1, content.size(), stream) == content.size() &&
                      replacement.commit();
    // The failure text is empty when fwrite itself fell short; errno then gives the reason.
    if (!done && reason != nullptr) {
        *reason = replacement.failure().empty()
                      ? std::string("cannot write: ").append(std::strerror(errno))
                      : replacement.failure();
    }
    return done;
}

}  // namespace quillo
