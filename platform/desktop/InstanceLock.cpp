#include "platform/desktop/InstanceLock.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace desktop {

namespace {

const char kLockName[] = "/puppy-salon.lock";
const char kSocketName[] = "/puppy-salon.sock";
const char kAsk = 'f';
// Connections that have not said anything yet; more are dropped.
constexpr size_t kMostWaiting = 8;

struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

// False when PATH does not fit a socket address (a very deep data folder).
bool socketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int streamSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

}  // namespace

InstanceLock::InstanceLock(const std::string& dataDir) {
    std::string path = dataDir + kLockName;
    // Not through a link (it would make the game create or lock whatever the link names), and never
    // waiting on something that is not a file.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error_ = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = "cannot use " + path + ": not a plain file";
        return;
    }
    // A record lock goes with the process, however it ends, and says who holds it.
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(fd_, F_SETLK, &lock) == 0) {
        held_ = true;
        return;
    }
    struct flock probe = wholeFile(F_WRLCK);
    if (::fcntl(fd_, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) holder_ = probe.l_pid;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

ForwardRequests::ForwardRequests(const std::string& dataDir)
    : path_(dataDir + kSocketName), privatePath_(path_ + "." + std::to_string(::getpid())) {
    sockaddr_un address;
    if (!socketAddress(privatePath_, address) || (fd_ = streamSocket()) < 0) return;
    ::unlink(privatePath_.c_str());  // a killed run of this pid's number
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 4) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // In the user's own folder, and for the user alone.
    ::chmod(privatePath_.c_str(), 0600);
}

ForwardRequests::~ForwardRequests() {
    for (int peer : peers_) ::close(peer);
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(privatePath_.c_str());
}

void ForwardRequests::publish() {
    // Over what a run that ended without cleaning up left there.
    if (fd_ >= 0 && ::rename(privatePath_.c_str(), path_.c_str()) == 0) privatePath_ = path_;
}

bool ForwardRequests::asked() {
    if (fd_ < 0) return false;
    for (int peer; (peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) peers_.push_back(peer);
    // A second start asks with one byte once it has checked who answers; until then its connection waits.
    bool any = false;
    for (auto it = peers_.begin(); it != peers_.end();) {
        char byte = 0;
        ssize_t n = ::read(*it, &byte, 1);
        if (n < 0 && (errno == EAGAIN || errno == EINTR) && peers_.size() <= kMostWaiting) {
            ++it;
            continue;
        }
        any = (n == 1 && byte == kAsk) || any;
        ::close(*it);
        it = peers_.erase(it);
    }
    return any;
}

bool askToComeForward(const std::string& dataDir, pid_t holder) {
    const std::string path = dataDir + kSocketName;
    sockaddr_un address;
    struct stat st {};
    // A socket the game made, not a link to some other program's.
    if (holder <= 0 || ::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || !socketAddress(path, address))
        return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool asked = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        struct ucred peer {};
        socklen_t size = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid == holder && peer.uid == ::getuid())
            asked = ::send(fd, &kAsk, 1, MSG_NOSIGNAL) == 1;
    }
    ::close(fd);
    return asked;
}

}  // namespace desktop
