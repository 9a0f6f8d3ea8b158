#pragma once
// Milliseconds from a steady clock, for timing the steps of a move animation.

#include <chrono>
#include <cstdint>

inline std::int64_t TickCount() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
