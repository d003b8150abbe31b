// The more-apps feed's handler.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FeedFuzz.h"

// Same check as for the banner, with the handler for the more-apps feed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::feed(data, size, &Promotion::onHttpRequestCompletedMoreApps);
    return 0;
}
