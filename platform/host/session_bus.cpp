// The session bus refused where none is named, so that no D-Bus daemon is started for the
// process, and the environment handed on without that refusal.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/host/host_services.h"

namespace platform::host {

namespace {

// libdbus parses the address, finds no transport of this name, and fails without a process.
constexpr char kRefusal[] = "DBUS_SESSION_BUS_ADDRESS=disabled:";

}  // namespace

void refuseUnnamedSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return;
    const char* value = std::strchr(kRefusal, '=') + 1;
    setenv("DBUS_SESSION_BUS_ADDRESS", value, 1);
}

std::vector<char*> environmentForChildren() {
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strcmp(*entry, kRefusal) != 0) environment.push_back(*entry);
    }
    environment.push_back(nullptr);
    return environment;
}

}  // namespace platform::host
