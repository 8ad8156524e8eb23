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
    // Creates the temporary file "TARGET.part-XXXXXX" beside `target`, exclusively (never through a
    // link), with the read and write bits of the file it will replace when the user owns that
    // file (the user's own read and write bits always among them), else 0600. The file is held
    // (see WriterHold) from before anyone can take it for a leftover until it is renamed or
    // removed.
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
    int holdFd_ = -1;  // keeps the hold after the stream is closed, until the rename
    bool committed_ = false;
    std::string failure_;
};

// A temporary name is the target's name, this marker, and letters and digits that make it
// unique. The marker keeps it apart from names a user gives copies ("Quillo.txt.backup").
inline constexpr char kTemporaryMarker[] = ".part-";
inline constexpr std::size_t kTemporarySuffixLength = 6;

// True when `name` is one a FileReplacement of the file named `target` gives its temporary file
// (what a write killed part way leaves behind).
bool isReplacementLeftover(std::string_view name, std::string_view target);

// A live writer's temporary file or private folder is never a leftover: the writer holds an
// exclusive lock (flock) on it for as long as it exists, and a cleaner removes only what it can
// lock at once (removeUnheldLeftover). A writer killed part way holds nothing any more.
class WriterHold {
  public:
    // Holds the file or folder at `path`, which this process has just made. False from `held`
    // when it is no longer the one at that name (a cleaner removed it in the instant before):
    // the writer then makes another.
    explicit WriterHold(const std::filesystem::path& path);
    ~WriterHold();
    WriterHold(const WriterHold&) = delete;
    WriterHold& operator=(const WriterHold&) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// Removes the temporary file or private folder at `path` (a folder with all it holds, links
// inside taken as links) unless a live writer holds it; waits for nothing. True when removed.
bool removeUnheldLeftover(const std::filesystem::path& path);

// Makes the missing `folder` of a file only its user may read (a cache, a state file): its
// parents as the umask says, the folder itself for the owner alone. What cannot be made is left
// for the write into it to report.
void makeOwnersFolder(const std::filesystem::path& folder);

// The whole of `content` as the new `target`. On failure `reason` (when given) says why.
bool replaceFile(const std::filesystem::path& target, std::string_view content,
                 std::string* reason = nullptr);

}  // namespace quillo
