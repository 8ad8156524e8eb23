// The data folder of the Windows program: --data-dir, else %QUILLO_HOME% when absolute, else
// %APPDATA%\Quillo; and the folder made with the help page in it.
#include "win32/data_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "resources/resource_ids.h"
#include "tests/base/temp_data_folder.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts back what was there.
class ScopedVariable {
  public:
    ScopedVariable(const wchar_t* name, const wchar_t* value) : name_(name) {
        wchar_t old[32768];
        const DWORD length = GetEnvironmentVariableW(name, old, 32768);
        if (length > 0) old_ = std::wstring(old, length);
        SetEnvironmentVariableW(name, value);
    }
    ~ScopedVariable() { SetEnvironmentVariableW(name_, old_ ? old_->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const wchar_t* name_;
    std::optional<std::wstring> old_;
};

TEST(WindowsDataFolder, ChosenFromTheOptionThenTheEnvironment) {
    const struct {
        const char* name;
        const wchar_t* given;
        const wchar_t* quilloHome;
        const wchar_t* appData;
        const wchar_t* chosen;
    } cases[] = {
        {"--data-dir first", L"D:\\mine", L"C:\\home", L"C:\\roaming", L"D:\\mine"},
        {"QUILLO_HOME next", L"", L"C:\\home", L"C:\\roaming", L"C:\\home"},
        {"a relative QUILLO_HOME is passed over", L"", L"home", L"C:\\roaming",
         L"C:\\roaming\\Quillo"},
        {"APPDATA last", L"", nullptr, L"C:\\roaming", L"C:\\roaming\\Quillo"},
    };
    for (const auto& c : cases) {
        ScopedVariable home(L"QUILLO_HOME", c.quilloHome);
        ScopedVariable appData(L"APPDATA", c.appData);
        EXPECT_EQ(chooseWindowsDataFolder(fs::path(c.given)).wstring(), c.chosen) << c.name;
    }
}

TEST(WindowsDataFolder, PreparedWithTheHelpPage) {
    TempDataFolder base;
    const fs::path folder = base.path() / L"new \u0416" / L"Quillo";
    std::string error;
    ASSERT_TRUE(prepareWindowsDataFolder(folder, error)) << error;
    EXPECT_TRUE(fs::is_directory(folder));
    const std::string page = readBytes(folder / kHelpPageFile);
    EXPECT_NE(page.find("<html"), std::string::npos);
    // A page that differs is written again; a page that is the same is kept.
    writeBytes(folder / kHelpPageFile, "old");
    ASSERT_TRUE(prepareWindowsDataFolder(folder, error)) << error;
    EXPECT_EQ(readBytes(folder / kHelpPageFile), page);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{kHelpPageFile});

    writeBytes(base.path() / "plain", "x");
    EXPECT_FALSE(prepareWindowsDataFolder(base.path() / "plain", error));
    EXPECT_NE(error.find("cannot create the data folder"), std::string::npos) << error;
    EXPECT_FALSE(prepareWindowsDataFolder({}, error));
}

}  // namespace
}  // namespace quillo
