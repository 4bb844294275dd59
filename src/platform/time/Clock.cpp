/*
 * Hands out the clock that the program reads, either an installed one or the system clock.
 */
#include "platform/time/Clock.h"

#include <atomic>

namespace corvantia {

namespace {

class SystemClock final : public Clock {
public:
    WallTime Now() const override { return std::chrono::system_clock::now(); }
    Ticks Elapsed() const override { return std::chrono::steady_clock::now(); }
};

const SystemClock g_systemClock;
std::atomic<const Clock*> g_clock{nullptr};

} // namespace

const Clock& CurrentClock()
{
    // Acquire pairs with the release in SetCurrentClock, so a thread that sees a new clock also
    // sees it fully built.
    const Clock* clock = g_clock.load(std::memory_order_acquire);
    return clock ? *clock : g_systemClock;
}

void SetCurrentClock(const Clock* clock)
{
    g_clock.store(clock, std::memory_order_release);
}

} // namespace corvantia
