#include "app/frame/FrameTimer.h"

namespace corvantia {

namespace {

constexpr int kSecondRestart = 20;
constexpr int kPollRestart = 100;
constexpr int kAutosaveRestart = 1200;

bool CountDown(int& countdown, int step, int restart)
{
    countdown -= step;
    if (countdown >= 1)
        return false;
    countdown = restart;
    return true;
}

} // namespace

FrameTimerSteps FrameCountdowns::Tick()
{
    FrameTimerSteps steps;
    steps.second = CountDown(m_nSecondCountdown, kStep, kSecondRestart);
    steps.poll = CountDown(m_nPollCountdown, kStep, kPollRestart);
    steps.autosave = CountDown(m_nAutosaveCountdown, kStep, kAutosaveRestart);
    return steps;
}

} // namespace corvantia
