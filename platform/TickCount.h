#pragma once
// Milliseconds from a steady clock, for timing the steps of a move animation.

#include <chrono>
#include <cstdint>

inline std::int64_t TickCount() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The moment at which TickCount() reaches that value.
inline std::chrono::steady_clock::time_point TickTime(std::int64_t tick) {
    return std::chrono::steady_clock::time_point(std::chrono::milliseconds(tick));
}
