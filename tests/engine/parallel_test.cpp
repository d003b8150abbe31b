#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/base/Parallel.h"

namespace {

// The way a frame's pictures are decoded: the caller makes each item's input in turn (work only its
// thread may do) while the pool's threads already wait on and take the items made so far.
TEST(WorkerPool, ItemsMayWaitForWhatTheLeadMakesOnTheCallersThread) {
    for (unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        eng::WorkerPool pool(threads);
        const size_t count = 40;
        for (int batch = 0; batch < 2; ++batch) {
            std::vector<int> input(count, -1), output(count, -1);
            std::atomic<size_t> made{0};
            std::thread::id leadThread;
            pool.run(
                count, threads,
                [&](size_t i) {
                    for (size_t m = made.load(); m <= i; m = made.load()) made.wait(m);
                    output[i] = input[i] * 2;
                },
                [&] {
                    leadThread = std::this_thread::get_id();
                    for (size_t i = 0; i < count; ++i) {
                        input[i] = int(i);
                        made.store(i + 1);
                        made.notify_all();
                    }
                });
            EXPECT_EQ(leadThread, std::this_thread::get_id());
            for (size_t i = 0; i < count; ++i) EXPECT_EQ(output[i], int(i) * 2) << "item " << i;
        }
    }
}

// The threads that ran a batch's items, and each item done once.
struct Batch {
    explicit Batch(size_t count) : done(count) {}
    void item(size_t i) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            threads.insert(std::this_thread::get_id());
        }
        // Long enough that the pool's threads meet the next batch while still in this one.
        for (int spin = 0; spin < 2000; ++spin) std::this_thread::yield();
        done[i].fetch_add(1);
    }
    void expectAllOnceWithin(unsigned cap) const {
        EXPECT_LE(threads.size(), cap);
        for (size_t i = 0; i < done.size(); ++i) EXPECT_EQ(done[i].load(), 1) << "item " << i;
    }
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::vector<std::atomic<int>> done;
};

// A thread that has just finished the last item of one batch must not carry on into the next one
// beyond that batch's threads.
TEST(WorkerPool, BackToBackBatchesEachKeepTheirThreadCap) {
    eng::WorkerPool pool(4);
    for (int round = 0; round < 200; ++round) {
        Batch batch(8);
        pool.run(8, 2, [&](size_t i) { batch.item(i); });
        batch.expectAllOnceWithin(2);
    }
}

// The pool's first thread starts the others: it may run a batch, or go, before they all exist.
TEST(WorkerPool, RunsAndGoesWhileItsThreadsAreStillStarting) {
    for (int round = 0; round < 40; ++round) {
        eng::WorkerPool pool(8);
        EXPECT_EQ(pool.size(), 8u);
        if (round % 2) continue;
        Batch batch(16);
        pool.run(16, 8, [&](size_t i) { batch.item(i); });
        batch.expectAllOnceWithin(8);
    }
}

size_t threadsOfThisProcess() {
    size_t n = 0;
    for ([[maybe_unused]] auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// A library is loaded only once every pool has started its threads, so that none of them waits for
// the loader meanwhile.
TEST(WorkerPool, LoadsWaitUntilEveryPoolHasStartedItsThreads) {
    const size_t before = threadsOfThisProcess();
    eng::WorkerPool pool(8);
    eng::waitForPoolStarts();
    EXPECT_GE(threadsOfThisProcess(), before + 7);
}

TEST(WorkerPool, BatchesMayStartFromWithinABatchAndFromOtherThreads) {
    eng::WorkerPool pool(4);
    constexpr size_t kOuter = 6, kInner = 5;
    Batch outer(kOuter);
    std::vector<std::unique_ptr<Batch>> inner;
    for (size_t i = 0; i < kOuter; ++i) inner.push_back(std::make_unique<Batch>(kInner));
    auto nested = [&](size_t i) {
        outer.item(i);
        pool.run(kInner, 2, [&, i](size_t j) { inner[i]->item(j); });
    };
    Batch beside(20);
    std::thread other([&] { pool.run(20, 3, [&](size_t i) { beside.item(i); }); });
    pool.run(kOuter, 4, nested);
    other.join();
    outer.expectAllOnceWithin(4);
    for (auto& batch : inner) batch->expectAllOnceWithin(2);
    beside.expectAllOnceWithin(3);
}

// Jobs run on two threads at once (two that wait for each other both finish), each result comes
// through its future, and a queue that goes before anyone waited still runs every job handed over.
TEST(JobQueue, RunsJobsAtOnceAndEveryJobHandedOverBeforeItGoes) {
    std::atomic<int> ran{0};
    std::vector<std::future<int>> results;
    std::promise<void> firstStarted, secondDone;
    std::shared_future<void> started = firstStarted.get_future().share();
    std::future<void> second = secondDone.get_future();
    {
        eng::JobQueue queue(2);  // goes first, so what its jobs use outlives them
        EXPECT_EQ(queue.size(), 2u);
        results.push_back(queue.run<int>([&] {
            firstStarted.set_value();
            second.wait();  // done only if the second runs beside it
            return 1;
        }));
        results.push_back(queue.run<int>([&] {
            started.wait();
            secondDone.set_value();
            return 2;
        }));
        for (int i = 0; i < 50; ++i) queue.run<void>([&ran] { ++ran; });
    }
    EXPECT_EQ(ran.load(), 50);
    EXPECT_EQ(results[0].get(), 1);
    EXPECT_EQ(results[1].get(), 2);
}

// Threads start as jobs come, never more than the queue's: two of six jobs run at once, and the others
// wait for them.
TEST(JobQueue, NeverRunsMoreJobsAtOnceThanItsThreads) {
    std::atomic<int> running{0}, most{0}, started{0};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::future<void>> done;
    eng::JobQueue queue(2);
    for (int i = 0; i < 6; ++i)
        done.push_back(queue.run<void>([&] {
            const int now = ++running;
            for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            ++started;
            started.notify_all();
            released.wait();
            --running;
        }));
    for (int n = started.load(); n < 2; n = started.load()) started.wait(n);
    release.set_value();
    for (auto& job : done) job.get();
    EXPECT_EQ(started.load(), 6);
    EXPECT_EQ(most.load(), 2);
}

}  // namespace
