/*
 * Fills tables of function pointers from shared libraries, so callers reach SDL2_ttf and libxml2
 * through a table. Each loader expands the header's list of functions into one lookup per name.
 */
#include "engine/web/sdl/TextLibraries.h"

#include "engine/base/SharedLibrary.h"

namespace eng {

// Expects locals named found, shared, library and failure; after one failed lookup the rest are
// skipped.
#define PUPPY_TEXT_FIND(name) found = found && shared.find(#name, &library.name, failure);

const TtfLibrary* loadTtf(std::string* error) {
    auto fill = [](SharedLibrary& shared, TtfLibrary& library, std::string* failure) {
        bool found = true;
        PUPPY_TTF_FUNCTIONS(PUPPY_TEXT_FIND)
        return found;
    };
    return loadOnce<TtfLibrary>("libSDL2_ttf-2.0.so.0", fill, error);
}

const XmlLibrary* loadXml(std::string* error) {
    auto fill = [](SharedLibrary& shared, XmlLibrary& library, std::string* failure) {
        bool found = true;
        PUPPY_XML_FUNCTIONS(PUPPY_TEXT_FIND)
        return found;
    };
    return loadOnce<XmlLibrary>("libxml2.so.2", fill, error);
}

#undef PUPPY_TEXT_FIND

}  // namespace eng
