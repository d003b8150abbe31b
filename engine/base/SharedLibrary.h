#pragma once
// A system library opened when first needed instead of at start-up, for the large ones only some runs
// use (the HTTP client and its TLS chain, the audio codecs, the fonts and HTML parser).
#include <mutex>
#include <string>

namespace eng {

class SharedLibrary {
public:
    // Opens SONAME ("libcurl.so.4"); false with *error if it cannot be loaded.
    bool open(const char* soname, std::string* error);
    // Points *FUNCTION at the library's NAME; false with *error if it has no such function.
    template <class F>
    bool find(const char* name, F** function, std::string* error) {
        *function = reinterpret_cast<F*>(address(name, error));
        return *function != nullptr;
    }

private:
    void* address(const char* name, std::string* error);
    void* handle_ = nullptr;
};

// TABLE, a struct of function pointers, filled from SONAME once for the whole program:
// FILL(library, table, error) finds the functions and says whether it found them all. Every call
// gives the first one's answer: the table, or null with *error.
template <class Table, class Fill>
const Table* loadOnce(const char* soname, Fill fill, std::string* error) {
    static std::once_flag once;
    static Table table;
    static std::string failure;
    static bool loaded = false;
    std::call_once(once, [&] {
        static SharedLibrary library;
        loaded = library.open(soname, &failure) && fill(library, table, &failure);
    });
    if (!loaded && error) *error = failure;
    return loaded ? &table : nullptr;
}

}  // namespace eng
