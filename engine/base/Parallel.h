#pragma once
// Work spread over threads: batches that are worth it (decoding a frame's pictures), and jobs that go
// on beside the caller (writing pictures out).
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

// The cores this process may run on (its affinity, as taskset sets it), at least 1.
unsigned usableCores();

// Threads started once and kept waiting, so that a batch costs no thread start (which also waits on
// the dynamic loader while a library is being loaded elsewhere).
class WorkerPool {
public:
    // THREADS in all, the caller's among them: THREADS - 1 are started, by the first of them, so the
    // caller waits for one thread start only. Batches run meanwhile with the threads started so far.
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs WORK(i) for every i below COUNT on the pool's threads and the caller's, at most THREADS of
    // them, and returns once all are done. WORK must be safe to run for different i at once. LEAD, if
    // given, runs on the caller first while the pool's threads already take items: work only the
    // caller's thread may do, which items may wait for. Re-entrant: batches from several threads, or
    // from within WORK or LEAD, share the pool's threads, each within its own THREADS.
    void run(size_t count, unsigned threads, const std::function<void(size_t)>& work,
             const std::function<void()>& lead = nullptr);
    unsigned size() const { return helperCount_ + 1; }

private:
    struct Batch;
    void startHelpers();
    void help();
    Batch* batchToHelp();
    void drain(Batch& batch, std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable start_, done_;
    const unsigned helperCount_;
    std::thread first_;
    std::vector<std::thread> helpers_;  // the others, started by first_
    std::vector<Batch*> batches_;  // running, oldest first
    bool stop_ = false;
};

// Returns once every pool made so far has started all its threads. A library is loaded only then, so
// that those starts do not wait for the dynamic loader meanwhile.
void waitForPoolStarts();

// The process's pool of a thread a core (as usableCores counts them when first asked), started on first
// use and never stopped: its idle threads end with the process, which waits for none of them.
WorkerPool& corePool();

// Jobs run beside the caller on threads of their own, up to THREADS at once, taken in the order given.
// A thread is started only when a job finds no idle one, so a queue that is never busy costs few (a
// thread's start and end cost the caller about 50 microseconds). The destructor waits for every job
// handed over.
class JobQueue {
public:
    explicit JobQueue(unsigned threads);
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // Hands JOB over; its result (or what it threw) comes through the future.
    template <class T>
    std::future<T> run(std::function<T()> job) {
        auto task = std::make_shared<std::packaged_task<T()>>(std::move(job));
        std::future<T> result = task->get_future();
        push([task] { (*task)(); });
        return result;
    }
    // The most threads it runs at once.
    unsigned size() const { return most_; }

private:
    void push(std::function<void()> job);
    void work();

    const unsigned most_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;  // threads waiting for a job
    bool stop_ = false;
};

}  // namespace eng
