#pragma once

// Milliseconds of a monotonic clock, as the platform's tick count gives
// them: coarse (a few milliseconds a step), and read for a fraction of the
// cost of the precise clock. For time stamps and half-second checks that run
// for every incoming message.

#include <cstdint>
#include <ctime>

namespace WinUI {

inline int64_t tickCountMs()
{
    timespec ts{};
#ifdef CLOCK_MONOTONIC_COARSE
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
#else
    clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace WinUI
