#pragma once

#include <chrono>

namespace corvantia {

/// Where the program asks what time it is. Everything that stamps a file or counts down a timer reads this clock,
/// so a test can fix the date or step time forward instead of waiting.
class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;
    using Ticks = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;

    /// Calendar time, for dates written into files and shown to the user.
    virtual WallTime Now() const = 0;

    /// A monotonic time, for measuring intervals.
    virtual Ticks Elapsed() const = 0;
};

/// A clock that stands still until a test moves it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(WallTime start = WallTime{}) : m_wall(start) { }

    WallTime Now() const override { return m_wall; }
    Ticks Elapsed() const override { return m_ticks; }

    void Set(WallTime time) { m_wall = time; }
    void Advance(std::chrono::milliseconds step)
    {
        m_wall += step;
        m_ticks += step;
    }

private:
    WallTime m_wall;
    Ticks m_ticks{};
};

/// The clock in force: the system's, unless a test installed another.
const Clock& CurrentClock();

/// Installs a clock that the caller keeps alive; null brings back the system clock.
void SetCurrentClock(const Clock* clock);

} // namespace corvantia
