/*
 * Fills one table of function pointers per library by looking up each listed name in the opened
 * shared object.
 */
#include "engine/web/sdl/TextLibraries.h"

#include "engine/base/SharedLibrary.h"

namespace eng {

// After the first failed lookup the rest are skipped, so FOUND keeps that error for the caller.
#define PUPPY_TEXT_FIND(name) \
    if (found) found = shared.find(#name, &library.name);

const Result<const TtfLibrary*>& loadTtf() {
    auto fill = [](SharedLibrary& shared, TtfLibrary& library) {
        Result<void> found = Result<void>::success();
        PUPPY_TTF_FUNCTIONS(PUPPY_TEXT_FIND)
        return found;
    };
    return loadOnce<TtfLibrary>("libSDL2_ttf-2.0.so.0", fill);
}

const Result<const XmlLibrary*>& loadXml() {
    auto fill = [](SharedLibrary& shared, XmlLibrary& library) {
        Result<void> found = Result<void>::success();
        PUPPY_XML_FUNCTIONS(PUPPY_TEXT_FIND)
        return found;
    };
    return loadOnce<XmlLibrary>("libxml2.so.2", fill);
}

#undef PUPPY_TEXT_FIND

}  // namespace eng
