#include "engine/audio/sdl/MixerLibrary.h"

#include <mutex>

#include "engine/base/SharedLibrary.h"

namespace eng {

const MixerLibrary* loadMixer(std::string* error) {
    static std::once_flag once;
    static MixerLibrary library;
    static std::string failure;
    static bool loaded = false;
    std::call_once(once, [] {
        static SharedLibrary shared;
        loaded = shared.open("libSDL2_mixer-2.0.so.0", &failure);
#define PUPPY_MIXER_FIND(name) loaded = loaded && shared.find(#name, &library.name, &failure);
        PUPPY_MIXER_FUNCTIONS(PUPPY_MIXER_FIND)
#undef PUPPY_MIXER_FIND
    });
    if (!loaded && error) *error = failure;
    return loaded ? &library : nullptr;
}

}  // namespace eng
