#include "fillengine/parallel/ParallelObjects.h"

#include <sched.h>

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

} // namespace corvantia
