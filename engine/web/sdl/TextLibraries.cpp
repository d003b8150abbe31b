#include "engine/web/sdl/TextLibraries.h"

#include <mutex>

#include "engine/base/SharedLibrary.h"

namespace eng {

#define PUPPY_TEXT_FIND(name) loaded = loaded && shared.find(#name, &library.name, &failure);

const TtfLibrary* loadTtf(std::string* error) {
    static std::once_flag once;
    static TtfLibrary library;
    static std::string failure;
    static bool loaded = false;
    std::call_once(once, [] {
        static SharedLibrary shared;
        loaded = shared.open("libSDL2_ttf-2.0.so.0", &failure);
        PUPPY_TTF_FUNCTIONS(PUPPY_TEXT_FIND)
    });
    if (!loaded && error) *error = failure;
    return loaded ? &library : nullptr;
}

const XmlLibrary* loadXml(std::string* error) {
    static std::once_flag once;
    static XmlLibrary library;
    static std::string failure;
    static bool loaded = false;
    std::call_once(once, [] {
        static SharedLibrary shared;
        loaded = shared.open("libxml2.so.2", &failure);
        PUPPY_XML_FUNCTIONS(PUPPY_TEXT_FIND)
    });
    if (!loaded && error) *error = failure;
    return loaded ? &library : nullptr;
}

#undef PUPPY_TEXT_FIND

}  // namespace eng
