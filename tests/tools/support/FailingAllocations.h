#pragma once

#include <cstddef>

namespace corvantia::testing {

/// While one lives, every allocation of at least `smallest` bytes made by this thread through `operator new`
/// throws std::bad_alloc, as when memory runs out in the middle of a large job.
class FailingAllocations {
public:
    explicit FailingAllocations(std::size_t smallest);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

private:
    std::size_t m_previous;
};

} // namespace corvantia::testing
