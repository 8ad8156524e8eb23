// A word for the shell's command line, as the tests that start the program build it.
#pragma once

#include <string>

namespace quillo::test {

// `text` in single quotes (the tests' paths and addresses hold none).
inline std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace quillo::test
