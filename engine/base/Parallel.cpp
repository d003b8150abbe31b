/*
 * Shares a batch of indexed items between the calling thread and helper threads that sleep between
 * batches. run() publishes the batch under the mutex and wakes the helpers, then both sides claim
 * indices in drain() until none is left. Batches share the same fields, so one run() must return
 * before the next starts.
 */
#include "engine/base/Parallel.h"

#include <algorithm>

namespace eng {

WorkerPool::WorkerPool(unsigned threads) {
    for (unsigned t = 1; t < std::max(threads, 1u); ++t) helpers_.emplace_back([this] { help(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    start_.notify_all();
    for (auto& thread : helpers_) thread.join();
}

void WorkerPool::run(size_t count, unsigned threads, const std::function<void(size_t)>& work,
                     const std::function<void()>& lead) {
    if (count == 0) {
        if (lead) lead();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_ = &work;
        count_ = count;
        next_ = 0;
        unfinished_ = count;
        // The caller is one of THREADS: asking for 4 on a pool of 8 admits min(3, 7) = 3 helpers.
        allowed_ = std::min<unsigned>(std::max(threads, 1u) - 1, unsigned(helpers_.size()));
        ++batch_;
    }
    start_.notify_all();
    if (lead) lead();
    drain();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return unfinished_ == 0; });
    work_ = nullptr;
}

// Takes items until none is left; the last one to finish wakes the caller.
void WorkerPool::drain() {
    for (;;) {
        size_t i;
        const std::function<void(size_t)>* work;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (next_ >= count_) return;
            i = next_++;
            work = work_;
        }
        (*work)(i);
        std::lock_guard<std::mutex> lock(mutex_);
        if (--unfinished_ == 0) done_.notify_all();
    }
}

void WorkerPool::help() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            start_.wait(lock, [&] { return stop_ || (batch_ != seen && allowed_ > 0); });
            if (stop_) return;
            // Noting the batch number keeps a helper from joining the same batch twice.
            seen = batch_;
            --allowed_;
        }
        drain();
    }
}

}  // namespace eng
