#pragma once
// Work spread over threads, for batches that are worth it (decoding a frame's pictures).
#include <condition_variable>
#include <cstddef>
#include <cstdint>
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
    // caller's thread may do, which items may wait for.
    void run(size_t count, unsigned threads, const std::function<void(size_t)>& work,
             const std::function<void()>& lead = nullptr);
    unsigned size() const { return unsigned(helpers_.size()) + 1; }

private:
    void help();
    void drain();

    std::mutex mutex_;
    std::condition_variable start_, done_;
    std::vector<std::thread> helpers_;
    const std::function<void(size_t)>* work_ = nullptr;
    size_t count_ = 0, next_ = 0, unfinished_ = 0;
    unsigned allowed_ = 0;  // helpers that may join this batch
    uint64_t batch_ = 0;
    bool stop_ = false;
};

}  // namespace eng
