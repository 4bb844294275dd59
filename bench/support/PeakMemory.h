#pragma once

#include <cstddef>

namespace corvantia::bench {

/// The heap the whole process holds through operator new, counted by this program's own replacement of it.
/// `ResetPeakMemory` starts a new peak at what is held now; `PeakMemory` answers the largest amount held above
/// that since.
void ResetPeakMemory();
std::size_t PeakMemory();

} // namespace corvantia::bench
