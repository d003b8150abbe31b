/*
 * Looks up each libcurl function by name in the shared library, then initialises libcurl through
 * the table just filled.
 */
#include "engine/net/curl/CurlLibrary.h"

#include "engine/base/SharedLibrary.h"

namespace eng {

const Result<const CurlLibrary*>& loadCurl() {
    auto fill = [](SharedLibrary& shared, CurlLibrary& library) {
        Result<void> found = Result<void>::success();
// Once one lookup fails the rest are skipped, so the first error is the one returned.
#define PUPPY_CURL_FIND(name) \
    if (found) found = shared.find(#name, &library.name);
        PUPPY_CURL_FUNCTIONS(PUPPY_CURL_FIND)
#undef PUPPY_CURL_FIND
        if (found && library.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return Result<void>::failure("libcurl could not be initialised");
        return found;
    };
    return loadOnce<CurlLibrary>("libcurl.so.4", fill);
}

}  // namespace eng
