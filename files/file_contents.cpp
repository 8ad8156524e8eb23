// The comparison reads only a regular file of the expected size: a pipe would block, a link to a
// device could be endless, and a file of another size cannot be the same.
#include "files/file_contents.h"

#include <cstdio>
#include <string>

#include "files/regular_file.h"

namespace quillo {

bool fileHolds(const std::filesystem::path& file, std::string_view content) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, error);
    if (error || !std::filesystem::is_regular_file(status)) return false;
    // Checked again on the file opened: whatever stands at the name by then.
    OpenedFile opened = openRegularFile(file, content.size());
    if (opened.stream == nullptr) return false;
    std::string held(content.size() + 1, '\0');
    const std::size_t got = std::fread(held.data(), 1, held.size(), opened.stream);
    std::fclose(opened.stream);
    return got == content.size() && held.compare(0, got, content) == 0;
}

}  // namespace quillo
