/*
 * Fills a table of libcurl function pointers from the shared library and initialises it, so that
 * callers reach curl through the table instead of linking to it.
 */
#include "engine/net/curl/CurlLibrary.h"

#include "engine/base/SharedLibrary.h"

namespace eng {

const CurlLibrary* loadCurl(std::string* error) {
    auto fill = [](SharedLibrary& shared, CurlLibrary& library, std::string* failure) {
        bool found = true;
// The && stops further lookups after the first missing function, so the failure text stays that of
// the first.
#define PUPPY_CURL_FIND(name) found = found && shared.find(#name, &library.name, failure);
        PUPPY_CURL_FUNCTIONS(PUPPY_CURL_FIND)
#undef PUPPY_CURL_FIND
        if (found && library.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            *failure = "libcurl could not be initialised";
            return false;
        }
        return found;
    };
    return loadOnce<CurlLibrary>("libcurl.so.4", fill, error);
}

}  // namespace eng
