// Permission checks that root would pass through: run as an ordinary user. When the tests run
// as root (as CI does), the check runs in a child process that has handed the folder to the
// user "nobody" and dropped root for it.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quillo {

inline constexpr uid_t kNobody = 65534;

// A folder and everything in it handed to `user`; a change of owner that fails fails the test,
// as the check would then not run as that user would.
inline void handOver(const std::filesystem::path& folder, uid_t user) {
    EXPECT_EQ(::chown(folder.c_str(), user, user), 0) << folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        EXPECT_EQ(::lchown(entry.path().c_str(), user, user), 0) << entry.path();
    }
}

// `check` returns what went wrong, or an empty text.
template <typename Check>
void checkAsOrdinaryUser(const std::filesystem::path& folder, Check check) {
    if (::geteuid() != 0) {
        const std::string failure = check();
        EXPECT_TRUE(failure.empty()) << failure;
        return;
    }
    handOver(folder, kNobody);
    EXPECT_EXIT(
        {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                std::_Exit(3);
            const std::string failure = check();
            std::fputs(failure.c_str(), stderr);
            std::_Exit(failure.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    handOver(folder, 0);
}

}  // namespace quillo
