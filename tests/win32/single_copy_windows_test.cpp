// The name of a data folder's claim: one name for every spelling of one folder, another for
// another folder, and a name the system takes for a kernel object.
#include "win32/single_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillo {
namespace {

TEST(SingleCopyName, OneFolderOneName) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"Quillo Data";
    const std::wstring name = singleCopyName(folder);
    EXPECT_EQ(name.rfind(L"Local\\Quillo-", 0), 0u);
    EXPECT_EQ(name.find(L'\\', 6), std::wstring::npos) << "a name may have no other backslash";
    const std::filesystem::path current = std::filesystem::current_path();
    std::filesystem::current_path(folder.parent_path());
    const std::filesystem::path spellings[] = {
        folder.wstring() + L"\\",
        folder.parent_path() / L"QUILLO DATA",
        folder.parent_path() / L"sub" / L".." / L"quillo data",
        L"Quillo Data",
    };
    for (const auto& spelling : spellings)
        EXPECT_EQ(singleCopyName(spelling), name) << spelling;
    std::filesystem::current_path(current);
    EXPECT_NE(singleCopyName(folder.parent_path() / L"Quillo Data 2"), name);
    EXPECT_NE(singleCopyName(folder.parent_path() / L"Jürgen Ωdata"), name);
}

// The first claim of a folder holds it; a claim of another folder is another claim.
TEST(SingleCopyName, ClaimsOfTwoFoldersBothHold) {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    EXPECT_TRUE(claimDataFolder(base / L"quillo-claim-one"));
    EXPECT_TRUE(claimDataFolder(base / L"quillo-claim-two"));
}

}  // namespace
}  // namespace quillo
