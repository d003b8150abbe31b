/*
 * Loads libraries and looks up their symbols, and lets background loads be held back for a while.
 * The hold functions share one count under holdMutex, so holds may overlap. open waits only for
 * pool starts, never for holds; a background loader calls waitForBackgroundLoads itself first.
 */
#include "engine/base/SharedLibrary.h"

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/base/Parallel.h"

namespace eng {

namespace {

std::mutex holdMutex;
std::condition_variable holdEnded;
int holds = 0;

}  // namespace

void holdBackgroundLoads() {
    std::lock_guard<std::mutex> lock(holdMutex);
    ++holds;
}

void releaseBackgroundLoads() {
    {
        std::lock_guard<std::mutex> lock(holdMutex);
        --holds;
    }
    holdEnded.notify_all();
}

void waitForBackgroundLoads() {
    std::unique_lock<std::mutex> lock(holdMutex);
    // The wait ends after kMostHeldMs even with a hold still open, so a hold that is never
    // released only delays a load.
    holdEnded.wait_for(lock, std::chrono::milliseconds(kMostHeldMs), [] { return holds <= 0; });
}

// Never closed: what the library set up (threads, handlers) may outlive any one user.
Result<void> SharedLibrary::open(const char* soname) {
    waitForPoolStarts();
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle_) return Result<void>::success();
    return Result<void>::failure(std::string("cannot load ") + soname + ": " + dlerror());
}

Result<void*> SharedLibrary::address(const char* name) const {
    if (void* found = handle_ ? dlsym(handle_, name) : nullptr) return Result<void*>::success(found);
    return Result<void*>::failure(std::string("no ") + name + " in the library");
}

}  // namespace eng
