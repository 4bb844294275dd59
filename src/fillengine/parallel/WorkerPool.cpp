#include "fillengine/parallel/WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace corvantia {

namespace {

/// The pool never grows past this many threads of its own, whatever a caller asks for.
constexpr int kMostPoolThreads = 256;

thread_local bool t_onPoolThread = false;

/// One call of Run: its tasks are handed out by index, under the pool's lock.
struct Job {
    int count = 0;
    int workers = 0;
    const std::function<void(int)>* task = nullptr;
    int next = 0;
    int active = 0; ///< tasks begun and not yet finished
    int participants = 1; ///< the caller, and the pool threads working on it
    std::exception_ptr failure;
    /// Wakes the caller once the last task has finished; each job has its own, so that callers waiting on other
    /// jobs sleep on.
    std::condition_variable finished;

    bool Open() const { return next < count; }
    bool Done() const { return !Open() && active == 0; }
};

class Pool {
public:
    ~Pool()
    {
        {
            const std::lock_guard guard(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    void Run(int count, int workers, const std::function<void(int)>& task)
    {
        Job job;
        job.count = count;
        job.workers = workers;
        job.task = &task;
        std::unique_lock lock(m_lock);
        while (static_cast<int>(m_threads.size()) < std::min(workers - 1, kMostPoolThreads))
            m_threads.emplace_back([this] { Serve(); });
        m_jobs.push_back(&job);
        m_wake.notify_all();
        Work(job, lock);
        job.finished.wait(lock, [&job] { return job.Done(); });
        m_jobs.remove(&job);
        lock.unlock();
        if (job.failure)
            std::rethrow_exception(job.failure);
    }

private:
    /// Runs the job's tasks one after the other until none is left to begin; the lock is held between tasks.
    void Work(Job& job, std::unique_lock<std::mutex>& lock)
    {
        while (job.Open()) {
            const int index = job.next++;
            ++job.active;
            lock.unlock();
            std::exception_ptr failure;
            try {
                (*job.task)(index);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            --job.active;
            if (failure && !job.failure) {
                job.failure = failure;
                job.next = job.count;
            }
        }
        if (job.Done())
            job.finished.notify_one();
    }

    Job* JobWanting()
    {
        for (Job* job : m_jobs)
            if (job->Open() && job->participants < job->workers)
                return job;
        return nullptr;
    }

    void Serve()
    {
        t_onPoolThread = true;
        std::unique_lock lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || JobWanting(); });
            if (m_stopping)
                return;
            Job& job = *JobWanting();
            ++job.participants;
            Work(job, lock);
            --job.participants;
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::list<Job*> m_jobs;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
};

Pool& SharedPool()
{
    static Pool pool;
    return pool;
}

} // namespace

namespace {

void RunTasks(int count, int workers, const std::function<void(int)>& task, bool nestedOnPool)
{
    if (count <= 0)
        return;
    if (workers <= 1 || count == 1 || (t_onPoolThread && !nestedOnPool)) {
        for (int index = 0; index < count; ++index)
            task(index);
        return;
    }
    SharedPool().Run(count, workers, task);
}

} // namespace

void WorkerPool::Run(int count, int workers, const std::function<void(int)>& task)
{
    RunTasks(count, workers, task, false);
}

void WorkerPool::RunShared(int count, int workers, const std::function<void(int)>& task)
{
    // The caller works on its own job until every task has begun and then waits only for tasks already running
    // on other threads, so a job begun inside a task never waits for a thread busy with the work around it.
    RunTasks(count, workers, task, true);
}

bool WorkerPool::OnWorkerThread()
{
    return t_onPoolThread;
}

} // namespace corvantia
