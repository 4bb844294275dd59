/*
 * Works out how many workers a set of objects gets and the order in which to begin them.
 */
#include "fillengine/parallel/ParallelObjects.h"

#include <sched.h>

#include <algorithm>

namespace corvantia {

int AvailableProcessors()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) != 0)
        return 1;
    const int count = CPU_COUNT(&mask);
    return count > 0 ? count : 1;
}

std::vector<int> DearestFirst(const std::vector<std::size_t>& costs)
{
    std::vector<int> order(costs.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Costs 5, 9, 5 give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
        [&costs](int a, int b) { return costs[static_cast<std::size_t>(a)] > costs[static_cast<std::size_t>(b)]; });
    return order;
}

int ParallelWorkersFor(int objectCount)
{
    if (objectCount <= 1)
        return 0;
    const int processors = AvailableProcessors();
    // Not limited by objectCount: two objects on eight processors still ask for eight workers.
    return processors > 1 ? processors : 0;
}

} // namespace corvantia
