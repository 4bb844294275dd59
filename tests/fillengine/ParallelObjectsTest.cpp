/*
 * Checks that work spread over threads gives the same outcome as work done in sequence: built
 * objects in index order, each task run exactly once, and a merge assembled from separate blocks
 * equal to std::merge. The build tests pass a callback that receives an index and a mutex and
 * returns the object for that index. The pool tests nest one run inside another and record thread
 * ids to see where the inner work went. Counters touched by several threads are atomic, while the
 * sets of ids rely on a lock.
 */
#include "fillengine/parallel/ParallelObjects.h"
#include "fillengine/parallel/MergeBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace corvantia {
namespace {

TEST(ParallelObjects, ResultsComeBackInObjectOrderOnePerObject)
{
    EXPECT_GE(AvailableProcessors(), 1);
    // The pairs cover more workers than objects, fewer workers than objects, a single object, and
    // none, where the result must be empty and the callback must not run.
    for (const auto& [objects, workers] : {std::pair{2, 8}, std::pair{37, 4}, std::pair{1, 1}, std::pair{0, 3}}) {
        const int count = objects;
        SCOPED_TRACE(count);
        std::atomic<int> built{0};
        std::set<std::thread::id> threadsSeen;
        const auto results = BuildInParallel<int>(count, workers, [&](int index, std::mutex& lock) {
            // Earlier objects take longer, so they finish last.
            std::this_thread::sleep_for(std::chrono::microseconds((count - index) * 50));
            ++built;
            {
                // std::set is not safe for concurrent inserts, so the mutex handed to the callback
                // guards it; built is atomic and needs no lock.
                std::lock_guard guard(lock);
                threadsSeen.insert(std::this_thread::get_id());
            }
            return std::make_unique<int>(index);
        });
        // Asserted rather than expected, because the loop below would index past the end of a
        // shorter result.
        ASSERT_EQ(results.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(*results[i], i);
        EXPECT_EQ(built.load(), count);
        EXPECT_LE(threadsSeen.size(), static_cast<std::size_t>(std::min(count, workers)));
    }
}

TEST(ParallelObjects, ObjectsBegunInTheGivenOrderStillComeBackInObjectOrder)
{
    // The answer lists indices by falling cost: 12 is at 3, 9 at 1, the two 3s keep their order as
    // 0 then 2, and 0 is at 4.
    EXPECT_EQ(DearestFirst({3, 9, 3, 12, 0}), (std::vector<int>{3, 1, 0, 2, 4}));
    const std::vector<int> order{4, 1, 3, 0, 2};
    std::vector<int> begun;
    // With one worker the starting order is predictable and begun needs no lock. Object 4 starts
    // first, yet its value 40 must land in results[4].
    const auto results = BuildInParallel<int>(
        5, 1,
        [&](int index, std::mutex&) {
            begun.push_back(index);
            return std::make_unique<int>(index * 10);
        },
        order);
    EXPECT_EQ(begun, order);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(*results[static_cast<std::size_t>(i)], i * 10);
}

TEST(ParallelObjects, AnObjectThatCannotBeBuiltFailsTheCallOnTheCallersThread)
{
    // Thrown on a worker, the exception would end the program; it reaches the caller instead.
    const auto build = [](int index, std::mutex&) {
        if (index == 3)
            throw std::runtime_error("object 3 cannot be built");
        return std::make_unique<int>(index);
    };
    EXPECT_THROW((BuildInParallel<int>(40, 4, build)), std::runtime_error);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(ParallelObjects, SeveralObjectsGoParallelWhereThereAreSeveralProcessors)
{
    const int processors = AvailableProcessors();
    // The worker count follows the processors, not the objects: with 8 processors, 5 objects still
    // give 8. Zero is expected when there is one processor or fewer than two objects.
    EXPECT_EQ(ParallelWorkersFor(5), processors > 1 ? processors : 0);
    EXPECT_EQ(ParallelWorkersFor(1), 0);
    EXPECT_EQ(ParallelWorkersFor(0), 0);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(WorkerPool, WorkNestedInATaskRunsOnItsThreadAndEveryTaskRunsOnce)
{
    constexpr int kOuter = 8;
    constexpr int kInner = 50;
    std::vector<std::atomic<int>> runs(kOuter * kInner);
    std::atomic<int> strayThreads{0};
    WorkerPool::Run(kOuter, 4, [&](int outer) {
        // Noted per outer task, since the same-thread rule is checked only for tasks that ran on a
        // worker thread.
        const bool onWorker = WorkerPool::OnWorkerThread();
        const std::thread::id here = std::this_thread::get_id();
        WorkerPool::Run(kInner, 4, [&](int inner) {
            if (onWorker && std::this_thread::get_id() != here)
                ++strayThreads;
            // Each outer and inner pair has its own slot, so outer 2 with inner 7 counts in slot
            // 107, and a skipped or repeated task shows up as a count other than 1.
            ++runs[static_cast<std::size_t>(outer * kInner + inner)];
        });
    });
    EXPECT_EQ(strayThreads.load(), 0) << "work nested on a worker thread stays on it";
    for (const std::atomic<int>& count : runs)
        EXPECT_EQ(count.load(), 1);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(WorkerPool, SharedWorkNestedInATaskIsTakenUpByIdleThreads)
{
    // Two tasks on three threads leave one thread idle. Each task's first piece of shared work waits until a
    // piece of the same work has run on another thread, which only an idle thread taking part can bring about.
    constexpr int kOuter = 2;
    constexpr int kInner = 20;
    // Bounds the wait, so that if no other thread joins in, the test fails on the set size below
    // instead of hanging.
    constexpr auto kPatience = std::chrono::seconds(20);
    std::mutex lock;
    std::condition_variable helped;
    std::vector<std::set<std::thread::id>> threads(kOuter);
    std::vector<std::atomic<int>> runs(kOuter * kInner);
    WorkerPool::Run(kOuter, 3, [&](int outer) {
        std::set<std::thread::id>& seen = threads[static_cast<std::size_t>(outer)];
        WorkerPool::RunShared(kInner, 3, [&](int inner) {
            ++runs[static_cast<std::size_t>(outer * kInner + inner)];
            std::unique_lock guard(lock);
            seen.insert(std::this_thread::get_id());
            // Both outer tasks may be waiting on this one condition variable, so all waiters are
            // woken and each checks its own set. The wait releases the lock, which lets other
            // threads insert.
            helped.notify_all();
            if (inner == 0)
                helped.wait_for(guard, kPatience, [&seen] { return seen.size() > 1; });
        });
    });
    for (const std::set<std::thread::id>& seen : threads)
        EXPECT_GT(seen.size(), 1u);
    for (const std::atomic<int>& count : runs)
        EXPECT_EQ(count.load(), 1);
}

TEST(MergeBlocks, BlocksWrittenApartMakeTheStableMerge)
{
    // Keys with long runs of equals on both sides, so that a block boundary falls inside them; the tag tells
    // which side and place each element came from.
    using Item = std::pair<int, int>;
    // Compares keys only, so equal keys are ties; the final comparison also looks at the tags and
    // so catches ties merged in the wrong order.
    const auto byKey = [](const Item& a, const Item& b) { return a.first < b.first; };
    std::vector<Item> first;
    std::vector<Item> second;
    // Key 0 occurs seven times here and three times in second, so the merge opens with tags 0 to
    // 6, then 100 to 102, and boundaries at 4 and 9 cut through that run.
    for (int i = 0; i < 40; ++i)
        first.emplace_back(i / 7, i);
    for (int i = 0; i < 25; ++i)
        second.emplace_back(i / 3, 100 + i);
    for (const auto& [a, b] : {std::pair{first, second}, std::pair{second, first},
             std::pair{first, std::vector<Item>{}}, std::pair{std::vector<Item>{}, second}}) {
        std::vector<Item> expected;
        std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(expected), byKey);
        for (const std::size_t block : {std::size_t{1}, std::size_t{4}, std::size_t{9}, std::size_t{1000}}) {
            SCOPED_TRACE(block);
            // No input holds this filler pair, so a position that no block wrote would be noticed.
            std::vector<Item> merged(expected.size(), Item{-1, -1});
            // Written last block first, to show that no block needs another.
            for (std::size_t begin = (merged.size() / block) * block;; begin -= block) {
                MergeBlock(a.begin(), a.size(), b.begin(), b.size(), merged.begin(), begin,
                    std::min(begin + block, merged.size()), byKey);
                // begin is unsigned, so the loop has to leave before subtracting from zero would
                // wrap it round.
                if (begin == 0)
                    break;
            }
            EXPECT_EQ(merged, expected);
        }
    }
}

} // namespace
} // namespace corvantia
