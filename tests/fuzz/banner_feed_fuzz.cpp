// The banner feed's handler.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FeedFuzz.h"

// Aborts through feed() if the handler queues a download from a non-web address.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::feed(data, size, &Promotion::onHttpRequestCompletedBigBanner);
    return 0;
}
