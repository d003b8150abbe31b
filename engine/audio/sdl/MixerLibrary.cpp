/*
 * Fills the table of SDL_mixer function pointers by name through loadOnce; after the first name
 * not found, && skips the remaining lookups and the fill reports failure.
 */
#include "engine/audio/sdl/MixerLibrary.h"

#include "engine/base/SharedLibrary.h"

namespace eng {

const MixerLibrary* loadMixer(std::string* error) {
    auto fill = [](SharedLibrary& shared, MixerLibrary& library, std::string* failure) {
        bool found = true;
#define PUPPY_MIXER_FIND(name) found = found && shared.find(#name, &library.name, failure);
        PUPPY_MIXER_FUNCTIONS(PUPPY_MIXER_FIND)
#undef PUPPY_MIXER_FIND
        return found;
    };
    return loadOnce<MixerLibrary>("libSDL2_mixer-2.0.so.0", fill, error);
}

}  // namespace eng
