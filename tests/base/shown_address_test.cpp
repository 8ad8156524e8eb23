// Addresses as shown: the password of the user part hidden, nothing else changed.
#include "base/shown_address.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(ShownAddress, HidesThePasswordAndNothingElse) {
    struct Case {
        const char* address;
        const char* shown;
    };
    const Case cases[] = {
        {"https://user:secret@host/x", "https://user:***@host/x"},
        {"http://user:secret@127.0.0.1:8080/a?b#c", "http://user:***@127.0.0.1:8080/a?b#c"},
        {"https://u:p@ss@host/", "https://u:***@host/"},  // the last "@" ends the user part
        {"https://user:@host/", "https://user:***@host/"},
        {"https://user@host/x", "https://user@host/x"},
        {"https://host:443/x", "https://host:443/x"},
        {"https://host/a:b@c", "https://host/a:b@c"},  // "@" in the path is no user part
        {"https://host?q=a:b@c", "https://host?q=a:b@c"},
        {"not an address", "not an address"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shownAddress(c.address), c.shown) << c.address;
}

}  // namespace
}  // namespace quillo
