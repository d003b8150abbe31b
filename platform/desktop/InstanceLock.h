#pragma once
// One game a data folder: a run holds a lock on "<data-dir>/puppy-salon.lock" for its whole life, so
// two processes never write one settings file.
#include <string>
#include <sys/types.h>

namespace desktop {

class InstanceLock {
public:
    // Takes the lock on DATA_DIR (which must exist). When another process holds it, holder() names it.
    explicit InstanceLock(const std::string& dataDir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool held() const { return held_; }
    // The process holding the lock when this one could not take it (0 if unknown).
    pid_t holder() const { return holder_; }
    // Why the lock file could not be used at all (empty when it could).
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    bool held_ = false;
    pid_t holder_ = 0;
    std::string error_;
};

// Lets a second start bring this one forward: SIGUSR1 asks the window to come to the front.
void answerSecondStarts();
// Asks the process PID (a first start) to come to the front.
void askToComeForward(pid_t pid);

}  // namespace desktop
