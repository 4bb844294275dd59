#pragma once

namespace corvantia {

/// The steps that one tick of the main window's 500 ms timer is due to run besides the drawing pump.
struct FrameTimerSteps {
    bool second = false; ///< every second, first at the first tick
    bool poll = false; ///< every 5 seconds, first after 2.5 seconds
    bool autosave = false; ///< every 60 seconds, first after 30 seconds
};

/// The countdowns of the main window's timer, in tenths of ticks as the timer counts them.
class FrameCountdowns {
public:
    static constexpr int kTickMs = 500;

    FrameTimerSteps Tick();

private:
    static constexpr int kStep = 10;
    int m_nSecondCountdown = 10;
    int m_nPollCountdown = 50;
    int m_nAutosaveCountdown = 600;
};

} // namespace corvantia
