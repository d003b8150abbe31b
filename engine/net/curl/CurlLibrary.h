#pragma once
// libcurl, loaded by the transfer thread on the first transfer rather than at start-up: with its TLS
// chain it is some thirty libraries, which a run that fetches nothing before its first frame should
// not wait for.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "engine/base/Result.h"

namespace eng {

#define PUPPY_CURL_FUNCTIONS(X)                                                                                      \
    X(curl_global_init) X(curl_easy_init) X(curl_easy_setopt) X(curl_easy_getinfo) X(curl_easy_strerror)            \
    X(curl_easy_cleanup) X(curl_multi_init) X(curl_multi_cleanup) X(curl_multi_add_handle)                         \
    X(curl_multi_remove_handle) X(curl_multi_perform) X(curl_multi_poll) X(curl_multi_wakeup)                      \
    X(curl_multi_info_read)

struct CurlLibrary {
#define PUPPY_CURL_POINTER(name) decltype(&::name) name = nullptr;
    PUPPY_CURL_FUNCTIONS(PUPPY_CURL_POINTER)
#undef PUPPY_CURL_POINTER
};

// The library, loaded and initialised (curl_global_init) by the first call from any thread, or why it
// cannot be loaded.
const Result<const CurlLibrary*>& loadCurl();

}  // namespace eng
