#pragma once
// Work spread over threads, for batches that are worth it (decoding a scene's pictures).
#include <cstddef>
#include <functional>

namespace eng {

// Runs WORK(i) for every i below COUNT on up to THREADS threads, the caller's among them, and returns
// once all are done. WORK must be safe to run for different i at once.
void runInParallel(size_t count, unsigned threads, const std::function<void(size_t)>& work);

}  // namespace eng
