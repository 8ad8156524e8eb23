// Waiting for a state: a test polls for what it expects, bounded by a time-out, and never
// sleeps a fixed time in the hope that the state has come.
#pragma once

#include <chrono>
#include <thread>

namespace x11_test {

// Long enough for a loaded machine; a state that has not come by then will not come.
inline constexpr std::chrono::milliseconds kStateTimeout{10000};

// Polls `done` until it holds or `timeout` has passed; true when it held.
template <typename Done>
bool waitUntil(Done done, std::chrono::milliseconds timeout = kStateTimeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace x11_test
