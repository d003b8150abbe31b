/*
 * Takes a record lock on a file in the data folder or, when another process has it, learns that
 * process's pid, which askToComeForward can signal to trigger the handler answerSecondStarts
 * installed.
 */
#include "platform/desktop/InstanceLock.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/window/sdl/Window.h"

namespace desktop {

namespace {
void comeForward(int) { eng::Window::requestRaise(); }

struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}
}  // namespace

InstanceLock::InstanceLock(const std::string& dataDir) {
    std::string path = dataDir + "/puppy-salon.lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    // A record lock goes with the process, however it ends, and says who holds it.
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(fd_, F_SETLK, &lock) == 0) {
        held_ = true;
        return;
    }
    struct flock probe = wholeFile(F_WRLCK);
    // F_GETLK overwrites probe with the lock that stands in the way, or sets F_UNLCK if it has
    // gone meanwhile; holder_ then stays 0.
    if (::fcntl(fd_, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) holder_ = probe.l_pid;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

void answerSecondStarts() {
    struct sigaction action {};
    action.sa_handler = comeForward;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &action, nullptr);
}

void askToComeForward(pid_t pid) {
    // kill with pid 0 would signal the whole process group, so an unknown holder is skipped.
    if (pid > 0) ::kill(pid, SIGUSR1);
}

}  // namespace desktop
