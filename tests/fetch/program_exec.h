// The last step of a forked child in the tests that start the program: the program itself.
#pragma once

#include <unistd.h>

#include <string>
#include <vector>

namespace quillo::test {

// Replaces the calling (forked) process with the program under test run with `arguments`;
// ends it with 127 when the program cannot be run.
[[noreturn]] inline void execProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(QUILLO_PROGRAM)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(QUILLO_PROGRAM, argv.data());
    ::_exit(127);
}

}  // namespace quillo::test
