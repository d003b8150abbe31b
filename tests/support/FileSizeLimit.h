#pragma once
// A full disk, for this process only: while one lives, no file can grow past BYTES (writes beyond it
// fail with EFBIG instead of raising SIGXFSZ). Restores the limit and the signal when it goes.
#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

namespace eng::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(size_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

}  // namespace eng::test
