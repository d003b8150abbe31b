#include "engine/base/SharedLibrary.h"

#include <dlfcn.h>

#include "engine/base/Parallel.h"

namespace eng {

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
