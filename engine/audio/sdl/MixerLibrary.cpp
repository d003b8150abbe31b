/*
 * Fills a table of function pointers from the SDL_mixer shared library, looking up each by its own
 * name. After the first failed lookup the rest are skipped, and that error is the result.
 */
#include "engine/audio/sdl/MixerLibrary.h"

#include "engine/base/SharedLibrary.h"

namespace eng {

const Result<const MixerLibrary*>& loadMixer() {
    auto fill = [](SharedLibrary& shared, MixerLibrary& library) {
        Result<void> found = Result<void>::success();
#define PUPPY_MIXER_FIND(name) \
    if (found) found = shared.find(#name, &library.name);
        PUPPY_MIXER_FUNCTIONS(PUPPY_MIXER_FIND)
#undef PUPPY_MIXER_FIND
        return found;
    };
    return loadOnce<MixerLibrary>("libSDL2_mixer-2.0.so.0", fill);
}

}  // namespace eng
