#include "engine/base/Parallel.h"

#include <sched.h>

#include <algorithm>

namespace eng {

unsigned usableCores() {
    cpu_set_t usable;
    if (sched_getaffinity(0, sizeof usable, &usable) == 0) return unsigned(std::max(1, CPU_COUNT(&usable)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// One run's items. It lives on its caller's stack; a helper works on one batch at a time and counts
// against that batch's threads until it leaves it.
struct WorkerPool::Batch {
    const std::function<void(size_t)>* work;
    size_t count;
    size_t next = 0;
    size_t unfinished;
    unsigned seats;  // helpers that may still join
};

namespace {

// Pools whose first thread is still starting the others.
std::mutex startingMutex;
std::condition_variable startingDone;
unsigned poolsStarting = 0;

void startingEnded() {
    {
        std::lock_guard<std::mutex> lock(startingMutex);
        --poolsStarting;
    }
    startingDone.notify_all();
}

}  // namespace

void waitForPoolStarts() {
    std::unique_lock<std::mutex> lock(startingMutex);
    startingDone.wait(lock, [] { return poolsStarting == 0; });
}

WorkerPool::WorkerPool(unsigned threads) : helperCount_(std::max(threads, 1u) - 1) {
    if (helperCount_ == 0) return;
    {
        std::lock_guard<std::mutex> lock(startingMutex);
        ++poolsStarting;
    }
    first_ = std::thread([this] {
        startHelpers();
        startingEnded();
        help();
    });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    start_.notify_all();
    if (first_.joinable()) first_.join();
    for (auto& thread : helpers_) thread.join();
}

// helpers_ is touched only here and, once first_ has ended, by the destructor.
void WorkerPool::startHelpers() {
    for (unsigned t = 1; t < helperCount_; ++t) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
        }
        helpers_.emplace_back([this] { help(); });
    }
}

WorkerPool& corePool() {
    static WorkerPool* const pool = new WorkerPool(usableCores());
    return *pool;
}

void WorkerPool::run(size_t count, unsigned threads, const std::function<void(size_t)>& work,
                     const std::function<void()>& lead) {
    if (count == 0) {
        if (lead) lead();
        return;
    }
    Batch batch{&work, count, 0, count, std::min(std::max(threads, 1u) - 1, helperCount_)};
    const unsigned seats = batch.seats;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batches_.push_back(&batch);
    }
    // Only as many helpers as the batch seats: each one woken for nothing costs two switches, and a
    // window paints thirty frames a second.
    if (seats >= helperCount_)
        start_.notify_all();
    else
        for (unsigned i = 0; i < seats; ++i) start_.notify_one();
    if (lead) lead();
    std::unique_lock<std::mutex> lock(mutex_);
    drain(batch, lock);
    done_.wait(lock, [&batch] { return batch.unfinished == 0; });
    batches_.erase(std::find(batches_.begin(), batches_.end(), &batch));
}

// Takes BATCH's items until none is left, with LOCK held between items. Once its last item is done
// the batch is not touched again: its caller may return at once.
void WorkerPool::drain(Batch& batch, std::unique_lock<std::mutex>& lock) {
    while (batch.next < batch.count) {
        const size_t i = batch.next++;
        lock.unlock();
        (*batch.work)(i);
        lock.lock();
        if (--batch.unfinished == 0) {
            done_.notify_all();
            return;
        }
    }
}

WorkerPool::Batch* WorkerPool::batchToHelp() {
    for (Batch* batch : batches_)
        if (batch->seats > 0 && batch->next < batch->count) return batch;
    return nullptr;
}

void WorkerPool::help() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        Batch* batch = nullptr;
        start_.wait(lock, [&] { return stop_ || (batch = batchToHelp()) != nullptr; });
        if (stop_) return;
        --batch->seats;
        drain(*batch, lock);
    }
}

JobQueue::JobQueue(unsigned threads) : most_(std::max(threads, 1u)) {}

JobQueue::~JobQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    ready_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void JobQueue::push(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        if (jobs_.size() > idle_ && threads_.size() < most_) {
            threads_.emplace_back([this] { work(); });
            return;
        }
    }
    ready_.notify_one();
}

// Stopping still runs what was handed over: a caller that never waited still gets its files written.
void JobQueue::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (jobs_.empty()) {
            if (stop_) return;
            ++idle_;
            ready_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            --idle_;
            continue;
        }
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace eng
