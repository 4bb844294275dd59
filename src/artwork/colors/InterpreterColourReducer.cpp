/*
 * Passes the colours and weights to the interpreter's reduction in its own integer type and copies
 * the reduced colours back to the front of the caller's vector. The vector keeps its size, so the
 * return value tells how many entries count.
 */
#include "artwork/colors/InterpreterColourReducer.h"

#include "interpreter/interface/OIInterface.h"

#include <algorithm>
#include <cstdint>

namespace corvantia {

int CInterpreterColourReducer::ReduceColors(
    std::vector<std::int32_t>& colours, const std::vector<double>& weights, int target, bool vector)
{
    // Surplus entries of the longer vector are left out.
    const std::size_t count = std::min(colours.size(), weights.size());
    // An empty colour (-1) becomes the interpreter's 0xFFFFFFFF, which takes no part.
    std::vector<unsigned long> list(count);
    std::transform(colours.begin(), colours.begin() + static_cast<std::ptrdiff_t>(count), list.begin(),
        [](std::int32_t colour) { return static_cast<unsigned long>(static_cast<std::uint32_t>(colour)); });
    interpreter::COIInterface reduction;
    const int reduced
        = reduction.ReduceColors(list.data(), weights.data(), static_cast<int>(count), target, vector ? 1 : 0);
    for (int n = 0; n < reduced; ++n)
        colours[static_cast<std::size_t>(n)] = static_cast<std::int32_t>(list[static_cast<std::size_t>(n)]);
    return reduced;
}

} // namespace corvantia
