#pragma once
// Work spread over threads, for batches that are worth it (decoding a frame's pictures).
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

// Threads started once and kept waiting, so that a batch costs no thread start (which also waits on
// the dynamic loader while a library is being loaded elsewhere).
class WorkerPool {
public:
    // THREADS in all, the caller's among them: THREADS - 1 are started.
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
    unsigned size() const { return unsigned(helpers_.size()) + 1; }

private:
    struct Batch;
    void help();
    Batch* batchToHelp();
    void drain(Batch& batch, std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable start_, done_;
    std::vector<std::thread> helpers_;
    std::vector<Batch*> batches_;  // running, oldest first
    bool stop_ = false;
};

}  // namespace eng
