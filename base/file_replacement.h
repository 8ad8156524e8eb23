// Writes a file of the data folder so that no reader, second writer or power loss ever finds
// it partly written: the new text goes to a temporary file of a unique name in the same
// folder, which is then renamed over the old file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace quillo {

class FileReplacement {
  public:
    // Creates the temporary file beside `target`, exclusively (never through a link), with the
    // mode of the file it will replace, or 0600 for a new file.
    explicit FileReplacement(std::filesystem::path target);
    // Removes the temporary file unless commit succeeded.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Where the new text is written; null when the temporary file could not be made.
    std::FILE* stream() const { return stream_; }

    // Flushes, syncs and closes the temporary file, checking each step, renames it over the
    // target and syncs the folder. On failure the target stays as it was and `failure()`
    // says why in a few words ("No space left on device").
    bool commit();
    const std::string& failure() const { return failure_; }

  private:
    bool fail(const char* step);

    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::FILE* stream_ = nullptr;
    bool committed_ = false;
    std::string failure_;
};

// The whole of `content` as the new `target`. On failure `reason` (when given) says why.
bool replaceFile(const std::filesystem::path& target, std::string_view content,
                 std::string* reason = nullptr);

}  // namespace quillo
