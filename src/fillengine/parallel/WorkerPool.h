#pragma once

#include <functional>

namespace corvantia {

/// The one set of worker threads that parallel work shares: the regions of a fill, and the objects of a design
/// regenerated together. Its threads start when first needed and serve the whole process. Work handed to the pool
/// from one of its own threads runs on that thread in index order, so that work nested in a task never waits for
/// workers busy with the work around it.
namespace WorkerPool {

/// Runs task(0) to task(count - 1) on up to `workers` threads, the caller's among them, and returns once all have
/// finished. Each index runs once; which thread runs it, and when, is not fixed. When a task throws, no task that
/// has not begun begins, and the first exception thrown is thrown again on the caller's thread once the others
/// have stopped: an exception never leaves a worker thread, which would end the program.
void Run(int count, int workers, const std::function<void(int)>& task);

/// Whether the calling thread is one of the pool's.
bool OnWorkerThread();

} // namespace WorkerPool

} // namespace corvantia
