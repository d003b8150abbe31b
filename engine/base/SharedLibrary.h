#pragma once
// A system library opened when first needed instead of at start-up, for the large ones only some runs
// use (the HTTP client and its TLS chain, the audio codecs, the fonts and HTML parser).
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

}  // namespace eng
