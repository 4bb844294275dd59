#pragma once

#include <cstddef>

namespace corvantia::bench {

/// The most heap the process held through operator new above what it held when counting began, counted by this
/// program's own replacement of it. Only allocations while counting are counted, so that the other benchmarks'
/// threads share no counter; a block freed while counting that was allocated before lowers the count.
void StartCountingMemory();
/// Stops counting and answers the peak.
std::size_t StopCountingMemory();

} // namespace corvantia::bench
