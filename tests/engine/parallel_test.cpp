#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
