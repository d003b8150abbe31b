#pragma once
// SDL2_ttf and libxml2, loaded when a window first shows a page rather than at start-up: with
// FreeType, HarfBuzz, ICU and GLib they are some twenty libraries a headless run never uses.
#include <SDL_ttf.h>
#include <libxml/HTMLparser.h>

#include "engine/base/Result.h"

namespace eng {

#define PUPPY_TTF_FUNCTIONS(X)                                                                                       \
    X(TTF_Init) X(TTF_Quit) X(TTF_OpenFont) X(TTF_CloseFont) X(TTF_FontLineSkip) X(TTF_SizeUTF8)                     \
    X(TTF_RenderUTF8_Blended)
#define PUPPY_XML_FUNCTIONS(X) X(xmlInitParser) X(htmlReadMemory) X(xmlFreeDoc)

struct TtfLibrary {
#define PUPPY_TEXT_POINTER(name) decltype(&::name) name = nullptr;
    PUPPY_TTF_FUNCTIONS(PUPPY_TEXT_POINTER)
};
struct XmlLibrary {
    PUPPY_XML_FUNCTIONS(PUPPY_TEXT_POINTER)
#undef PUPPY_TEXT_POINTER
};

// Each library, loaded by the first call, or why it cannot be loaded.
const Result<const TtfLibrary*>& loadTtf();
const Result<const XmlLibrary*>& loadXml();

}  // namespace eng
