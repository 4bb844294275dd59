#pragma once

#include "fillengine/parallel/WorkerPool.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace corvantia {

/// The number of processors the process may run on, from its affinity mask; 1 when the query fails.
int AvailableProcessors();

/// The indexes of the given costs, the dearest first, equal ones in index order.
std::vector<int> DearestFirst(const std::vector<std::size_t>& costs);

/// How many workers prepare the objects of a fill: one per available processor when the process may run on more
/// than one processor and there is more than one object; otherwise 0, and the objects are prepared on the caller's
/// thread.
int ParallelWorkersFor(int objectCount);

/// Builds one result per object on up to `workers` threads of the shared worker pool, the caller's among them.
/// Each object is built outside the lock, and its result stored in that object's slot under it; the results come
/// back in object order whatever order they finished in. The builder gets the lock for the few shared writes it
/// makes. When a build throws, no further object is begun, and the first exception thrown is thrown again on the
/// caller's thread once every worker has stopped. `startOrder`, when given, holds every index once and names the
/// order in which the objects are begun: the largest first, a large object begun last does not keep the rest
/// waiting.
template <class Result>
std::vector<std::unique_ptr<Result>> BuildInParallel(int count, int workers,
    const std::function<std::unique_ptr<Result>(int, std::mutex&)>& build, const std::vector<int>& startOrder = {})
{
    std::vector<std::unique_ptr<Result>> slots(static_cast<std::size_t>(count));
    std::mutex lock;
    WorkerPool::Run(count, workers, [&](int begun) {
        const int index = startOrder.empty() ? begun : startOrder[static_cast<std::size_t>(begun)];
        std::unique_ptr<Result> result = build(index, lock);
        const std::lock_guard guard(lock);
        slots[static_cast<std::size_t>(index)] = std::move(result);
    });
    return slots;
}

} // namespace corvantia
