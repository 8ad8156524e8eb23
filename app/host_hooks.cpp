/*
 * Keeps one process-wide set of hooks, created on first use.
 */
#include "app/host_hooks.h"

namespace quillo {

HostHooks& hostHooks() {
    static HostHooks hooks;
    return hooks;
}

}  // namespace quillo
