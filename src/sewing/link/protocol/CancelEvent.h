#pragma once

#include <atomic>

namespace corvantia::sewing {

/// A cancel request that the user interface signals and a transfer tests. It resets itself when a test sees it,
/// so one request stops one wait.
class CancelEvent {
public:
    void Signal() { m_signalled.store(true); }
    /// True once for each signal.
    bool TestAndReset() { return m_signalled.exchange(false); }

private:
    std::atomic<bool> m_signalled{false};
};

} // namespace corvantia::sewing
