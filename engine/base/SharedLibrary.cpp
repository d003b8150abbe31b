#include "engine/base/SharedLibrary.h"

#include <dlfcn.h>

namespace eng {

// Never closed: what the library set up (threads, handlers) may outlive any one user.
bool SharedLibrary::open(const char* soname, std::string* error) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_ && error) *error = std::string("cannot load ") + soname + ": " + dlerror();
    return handle_ != nullptr;
}

void* SharedLibrary::address(const char* name, std::string* error) {
    void* found = handle_ ? dlsym(handle_, name) : nullptr;
    if (!found && error) *error = std::string("no ") + name + " in the library";
    return found;
}

}  // namespace eng
