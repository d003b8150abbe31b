/*
 * Each address is made into one argument for xdg-open, and the started process's pid is kept in
 * children_. Those pids are collected without blocking at the next openUrl and at destruction, so
 * an opener still running is never waited for. Photos take a separate path: picturesFolder picks
 * the folder and keepInAlbum makes the copy. Neither method returns a result, so a failure shows
 * only as a log line.
 */
#include "engine/system/DesktopPlatform.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/system/PhotoAlbum.h"

extern char** environ;

namespace eng {

namespace {
void logLine(const std::string& text) {
    if (hasEngine()) engine().log.debug("Platform", text);
}
}  // namespace

std::string storeWebPage(const std::string& url) {
    static const std::string kMarket = "market:";
    // The scheme matches in any letter case. The length test comes first so that the comparison
    // cannot run past the end of a short address.
    if (url.size() < kMarket.size() || !std::equal(kMarket.begin(), kMarket.end(), url.begin(),
                                                   [](char want, char got) { return want == std::tolower(static_cast<unsigned char>(got)); }))
        return url;
    std::string rest = url.substr(kMarket.size());
    if (rest.rfind("//", 0) == 0) rest.erase(0, 2);
    if (rest.rfind("details?", 0) == 0) return "https://play.google.com/store/apps/" + rest;
    if (rest.rfind("search?", 0) == 0) return "https://play.google.com/store/" + rest;
    return {};
}

DesktopPlatform::~DesktopPlatform() { reapFinished(); }

void DesktopPlatform::reapFinished() {
    // With WNOHANG, waitpid gives 0 while the child still runs. A pid means it has just been
    // collected, and -1 that there is nothing to collect; both drop the entry.
    auto ended = [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; };
    children_.erase(std::remove_if(children_.begin(), children_.end(), ended), children_.end());
}

void DesktopPlatform::openUrl(const std::string& url) {
    reapFinished();
    std::string argument = storeWebPage(url);
    if (argument.empty()) {
        logLine("no web page for the store address " + url);
        return;
    }
    if (argument != url) logLine("the store address " + url + " opens as " + argument);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), argument.data(), nullptr};

    // The opener starts with default signal handling and nothing blocked, whatever this process set.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so these two are put back explicitly.
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    int err = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    // posix_spawnp returns the error number itself. The pid is stored only on success, as waitpid
    // on a pid of 0 would collect any child of the process group.
    if (err != 0) {
        logLine("cannot start xdg-open for " + url + ": " + std::strerror(err));
        return;
    }
    children_.push_back(pid);
}

}  // namespace eng

namespace eng {

void DesktopPlatform::keepPhoto(const std::string& path) {
    std::string folder = picturesFolder();
    if (folder.empty()) {
        logLine("no pictures folder (no HOME); the photo stays only at " + path);
        return;
    }
    if (Result<std::string> kept = keepInAlbum(path, folder, std::time(nullptr)))
        logLine("kept a copy of the photo in the album: " + *kept);
    else
        logLine("cannot keep the photo in the album: " + kept.error());
}

}  // namespace eng
