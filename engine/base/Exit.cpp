/*
 * Leaves through _exit, which skips atexit handlers and also stdio's own flush at exit, so
 * buffered output has to be flushed by hand first.
 */
#include "engine/base/Exit.h"

#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define PUPPY_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PUPPY_LEAK_CHECK 1
#endif
#endif
#ifdef PUPPY_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace eng {

void exitNow(int status) {
    std::fflush(nullptr);
#ifdef PUPPY_LEAK_CHECK
    __lsan_do_leak_check();
#endif
    ::_exit(status);
}

}  // namespace eng
