#pragma once

#include <functional>

namespace corvantia {

/// The one set of worker threads that parallel work shares: the regions of a fill, and the objects of a design
/// regenerated together. Its threads start when first needed and serve the whole process. Work handed to Run from
/// one of the pool's own threads runs on that thread in index order, so that work nested in a task sees what the
/// task keeps per thread, such as its prompts.
namespace WorkerPool {

/// Runs task(0) to task(count - 1) on up to `workers` threads, the caller's among them, and returns once all have
/// finished. Each index runs once; which thread runs it, and when, is not fixed. When a task throws, no task that
/// has not begun begins, and the first exception thrown is thrown again on the caller's thread once the others
/// have stopped: an exception never leaves a worker thread, which would end the program.
void Run(int count, int workers, const std::function<void(int)>& task);

/// As Run, except that work handed over from one of the pool's own threads is shared too: the pool's idle threads
/// take part, so that a large task spreads its own work once the work around it has been handed out. Only for
/// tasks that touch nothing kept per thread.
void RunShared(int count, int workers, const std::function<void(int)>& task);

/// Whether the calling thread is one of the pool's.
bool OnWorkerThread();

} // namespace WorkerPool

} // namespace corvantia
