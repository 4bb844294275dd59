#pragma once

#include <sched.h>

namespace corvantia::bench {

/// Restricts the calling thread, and the threads it starts, to the first `processors` of the processors it may
/// run on, for as long as it lives.
class ProcessorLimit {
public:
    explicit ProcessorLimit(int processors)
    {
        CPU_ZERO(&m_all);
        sched_getaffinity(0, sizeof m_all, &m_all);
        cpu_set_t some;
        CPU_ZERO(&some);
        int taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < processors; ++cpu)
            if (CPU_ISSET(cpu, &m_all)) {
                CPU_SET(cpu, &some);
                ++taken;
            }
        sched_setaffinity(0, sizeof some, &some);
    }
    ~ProcessorLimit() { sched_setaffinity(0, sizeof m_all, &m_all); }
    ProcessorLimit(const ProcessorLimit&) = delete;
    ProcessorLimit& operator=(const ProcessorLimit&) = delete;

private:
    cpu_set_t m_all;
};

} // namespace corvantia::bench
