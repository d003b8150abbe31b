#pragma once
// One game a data folder: a run holds a lock on "<data-dir>/puppy-salon.lock" for its whole life, so
// two processes never write one settings file. A second start asks the first to come forward through
// a unix socket beside the lock, which only the lock's holder answers; no signal is sent to anyone.
#include <string>
#include <vector>
#include <sys/types.h>

namespace desktop {

class InstanceLock {
public:
    // Takes the lock on DATA_DIR (which must exist). When another process holds it, holder() names it.
    // The lock file is never reached through a link, and must be a plain file.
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

// Where second starts knock: "<data-dir>/puppy-salon.sock". Made listening under a private name
// before the lock is taken, and put under the shared name once it is held, so a second start that
// finds the lock held finds the first game answering.
class ForwardRequests {
public:
    explicit ForwardRequests(const std::string& dataDir);
    ~ForwardRequests();
    ForwardRequests(const ForwardRequests&) = delete;
    ForwardRequests& operator=(const ForwardRequests&) = delete;

    // Once the lock is held: second starts can reach this one.
    void publish();
    // Whether a second start asked since the last call. Never waits.
    bool asked();

private:
    int fd_ = -1;
    std::vector<int> peers_;
    std::string path_;
    std::string privatePath_;
};

// Asks HOLDER (the first start on DATA_DIR) to come to the front through its socket. Nothing is sent
// unless the process answering there is HOLDER itself. False if it could not be asked.
bool askToComeForward(const std::string& dataDir, pid_t holder);

}  // namespace desktop
