// Test helpers for the file readers and writers: a fresh data folder per test, files
// written and read back as raw bytes, and a message sink that keeps what it was shown.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/core_context.h"

namespace quillo {

struct ShownMessage {
    std::wstring title;
    std::wstring text;
    bool operator==(const ShownMessage&) const = default;
};

class CapturingSink : public MessageSink {
  public:
    void showMessage(MessageKind kind, const wchar_t* title, const wchar_t* text) override {
        shown.push_back({title, text});
        kinds.push_back(kind);
    }
    std::vector<ShownMessage> shown;
    std::vector<MessageKind> kinds;  // of each message shown, in the same order
};

inline void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in a folder, sorted: a file replaced whole leaves no temporary file beside it.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempDataFolder {
  public:
    TempDataFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("quillo-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempDataFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }
    CoreContext context(MessageSink* sink) const { return {path_, sink}; }

  private:
    std::filesystem::path path_;
};

}  // namespace quillo
