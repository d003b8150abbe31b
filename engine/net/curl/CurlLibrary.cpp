#include "engine/net/curl/CurlLibrary.h"

#include <mutex>

#include "engine/base/SharedLibrary.h"

namespace eng {

const CurlLibrary* loadCurl(std::string* error) {
    static std::once_flag once;
    static CurlLibrary library;
    static std::string failure;
    static bool loaded = false;
    std::call_once(once, [] {
        static SharedLibrary shared;
        bool found = shared.open("libcurl.so.4", &failure);
#define PUPPY_CURL_FIND(name) found = found && shared.find(#name, &library.name, &failure);
        PUPPY_CURL_FUNCTIONS(PUPPY_CURL_FIND)
#undef PUPPY_CURL_FIND
        loaded = found && library.curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (found && !loaded) failure = "libcurl could not be initialised";
    });
    if (!loaded && error) *error = failure;
    return loaded ? &library : nullptr;
}

}  // namespace eng
