// Choosing the data folder from the options and the environment, and preparing it.
#include "linux/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "convert/rates_file.h"
#include "fetch/rates_writer.h"
#include "files/file_contents.h"
#include "files/file_replacement.h"
#include "prefs/history_file.h"
#include "prefs/prefs_file.h"
#include "resources/help_page.h"
#include "text/path_text.h"
#include "text/utf8.h"

namespace quillo {

namespace {

namespace fs = std::filesystem;

// Settles which folder a run keeps its files in and gets it ready. The path comes from the option
// or else the environment, where an unset and an empty variable both count as no answer, and is
// then made absolute. Preparing goes in a fixed order: make or accept the folder, note whether
// others can change it, clear old leftovers, then bring the help page up to date. Only a missing
// or unusable folder stops a run; other trouble is collected as warnings, which
// prepareDataFolderForRun prints.
fs::path fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? fs::path(value) : fs::path();
}

bool ensureFolder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    // symlink_status looks at the name itself, so a broken link counts as present and nothing is
    // created through it. A link to a real folder is accepted by the is_directory test below,
    // which does follow links.
    if (!fs::exists(fs::symlink_status(folder, ec))) {
        // The folders above are made as usual; the data folder itself is the user's alone.
        fs::create_directories(folder.parent_path(), ec);
        // Only a folder made here gets its mode set; one that was already there keeps the mode it
        // has.
        if (!ec && ::mkdir(folder.c_str(), 0700) == 0) {
            ::chmod(folder.c_str(), 0700);  // whatever the umask took away
        } else if (!ec && errno != EEXIST) {
            // EEXIST is no failure: another process may have made the folder since the test above,
            // and is_directory decides whether it will do.
            ec = std::error_code(errno, std::generic_category());
        }
    }
    std::error_code kind;
    if (fs::is_directory(folder, kind)) return true;
    // A failed creation explains itself best, so its reason comes first. After that, exists
    // follows links: true means something other than a folder, while false with is_symlink true
    // means a link to nothing.
    const std::string why = ec                             ? ec.message()
                            : fs::exists(folder, kind)     ? std::string("it is not a folder")
                            : fs::is_symlink(folder, kind) ? std::string("it is a broken link")
                                                           : std::string("it does not exist");
    error = "cannot create the data folder " + utf8::shownPathUtf8(folder) + ": " + why;
    return false;
}

// Others who can write into the folder can plant files the program reads and replaces.
void warnAboutSharedFolder(const fs::path& folder, std::vector<std::string>& warnings) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return;
    // Ownership is tested first, so at most one warning is given. For the user's own folder, mode
    // 0775 warns and 0755 does not.
    if (info.st_uid != ::geteuid()) {
        warnings.push_back("warning: the data folder " + utf8::shownPathUtf8(folder) +
                           " belongs to another user");
    } else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        warnings.push_back("warning: the data folder " + utf8::shownPathUtf8(folder) +
                           " can be written by other users");
    }
}

// Nanoseconds count only when the seconds are equal, and an equal time is not older: against 100 s
// 500 ns, 100 s 499 ns is older and 100 s 500 ns is not.
bool olderThan(const struct stat& info, const timespec& since) {
    return info.st_mtim.tv_sec < since.tv_sec ||
           (info.st_mtim.tv_sec == since.tv_sec && info.st_mtim.tv_nsec < since.tv_nsec);
}

bool isTemporaryNameOf(const std::string& name, const std::vector<std::string_view>& targets) {
    for (std::string_view target : targets)
        if (isReplacementLeftover(name, target)) return true;
    return false;
}

}  // namespace

// Folders from the environment count only when absolute: a relative one (an unexpanded
// "~/x" among them) would put the settings wherever the program happens to be started.
fs::path chooseDataFolder(const Options& options) {
    // Taken as given, even when relative; dataFolderOfRun resolves it against the current folder.
    if (!options.dataDir.empty()) return options.dataDir;
    if (auto home = fromEnvironment("QUILLO_HOME"); home.is_absolute()) return home;
    // The shared data location gets a subfolder of its own, while QUILLO_HOME above is used as it
    // is.
    if (auto xdg = fromEnvironment("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "quillo";
    if (auto home = fromEnvironment("HOME"); home.is_absolute())
        return home / ".local" / "share" / "quillo";
    return {};
}

fs::path dataFolderOfRun(const Options& options) {
    const fs::path chosen = chooseDataFolder(options);
    std::error_code ec;
    // An empty choice stays empty, so that prepareDataFolder can refuse it. Normalising works on
    // the text alone: started in /work, "./d/../data" becomes /work/data, whether or not d exists
    // or is a link.
    const fs::path absolute = chosen.empty() ? chosen : fs::absolute(chosen, ec);
    return ec ? chosen : absolute.lexically_normal();
}

int removeLeftoversOf(const fs::path& folder, const std::vector<std::string_view>& targets,
                      const timespec& since) {
    int removed = 0;
    std::error_code ec;
    // A folder that cannot be read ends the loop without an exception, and the count so far is
    // returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool file = isTemporaryNameOf(name, targets);
        if (!file && !isTrialFolderLeftover(name)) continue;
        struct stat info {};
        // lstat judges a link itself, and a link is neither a regular file nor a folder, so it
        // stays. The kind must also fit the name: a temporary name has to be a file, a trial name
        // a folder.
        if (::lstat(it->path().c_str(), &info) != 0 || info.st_uid != ::geteuid() ||
            !olderThan(info, since) || (file ? !S_ISREG(info.st_mode) : !S_ISDIR(info.st_mode)))
            continue;
        // A live copy's write in progress is held, and stays.
        removed += removeUnheldLeftover(it->path()) ? 1 : 0;
    }
    return removed;
}

int removeLeftovers(const fs::path& folder, const timespec& since) {
    return removeLeftoversOf(
        folder, {kPrefsFileName, kHistoryFileName, kRatesFileName, kHelpPageFile}, since);
}

bool prepareDataFolder(const fs::path& folder, std::string& error,
                       std::vector<std::string>* warnings) {
    // Read before anything else is done, so that a temporary file another copy starts writing from
    // now on is not older than this time and is left alone.
    timespec start{};
    ::clock_gettime(CLOCK_REALTIME, &start);
    if (folder.empty()) {
        error = "no data folder: give --data-dir DIR or set QUILLO_HOME or HOME";
        return false;
    }
    if (!ensureFolder(folder, error)) return false;
    std::vector<std::string> notes;
    warnAboutSharedFolder(folder, notes);
    removeLeftovers(folder, start);
    const std::string page = utf8::encode(helpPageText);
    const fs::path file = folder / kHelpPageFile;
    // Replaced whole, never written through a link planted at the name; a page that cannot be
    // written only leaves Help without a page.
    std::string reason;
    // Comparing first spares a rewrite at each start when the page is already right.
    if (!fileHolds(file, page) && !replaceFile(file, page, &reason))
        notes.push_back("cannot write the help page " + utf8::shownPathUtf8(file) + ": " + reason);
    // Reached only once the folder is usable; the early returns above leave the caller's list
    // untouched.
    if (warnings != nullptr) warnings->insert(warnings->end(), notes.begin(), notes.end());
    return true;
}

bool prepareDataFolderForRun(const fs::path& folder) {
    std::string error;
    std::vector<std::string> warnings;
    const bool ready = prepareDataFolder(folder, error, &warnings);
    // Warnings are printed even when the run goes on, and they do not affect the result.
    for (const std::string& line : warnings)
        std::fprintf(stderr, "quillo: %s\n", line.c_str());
    if (!ready) std::fprintf(stderr, "quillo: %s\n", error.c_str());
    return ready;
}

}  // namespace quillo
