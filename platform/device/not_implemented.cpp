// One line on standard error for each call and value the stand-in leaves out, the first time
// it is used after the device started (see not_implemented.h).
#include "platform/device/not_implemented.h"

#include <cstdio>
#include <string>

#include "platform/device/device_record.h"

namespace platform {

namespace {

void sayOnce(const std::string& line) {
    if (!device().unimplementedSaid.insert(line).second) return;
    std::fprintf(stderr, "platform: %s\n", line.c_str());
}

}  // namespace

void checkImplementedFlags(const char* call, unsigned flags, unsigned implemented) {
    const unsigned left = flags & ~implemented;
    if (left == 0) return;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", left);
    sayOnce(std::string(call) + ": flags " + hex + " are not implemented, ignored");
}

void noteUnimplementedValue(const char* call, const char* argument, long value, const char* taken) {
    sayOnce(std::string(call) + ": " + argument + " " + std::to_string(value) +
            " is not implemented, taken as " + taken);
}

}  // namespace platform
