#pragma once
// SDL_mixer, loaded when a window opens its audio rather than at start-up: with its codecs (MP3, Ogg,
// FLAC, MIDI and the sound servers behind them) it is some forty libraries a headless run never uses.
#include <SDL_mixer.h>

#include "engine/base/Result.h"

namespace eng {

#define PUPPY_MIXER_FUNCTIONS(X)                                                                                     \
    X(Mix_Init) X(Mix_Quit) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_AllocateChannels) X(Mix_ChannelFinished)       \
    X(Mix_HaltChannel) X(Mix_HaltMusic) X(Mix_FreeMusic) X(Mix_FreeChunk) X(Mix_LoadMUS) X(Mix_PlayMusic)            \
    X(Mix_VolumeMusic) X(Mix_LoadWAV) X(Mix_Playing) X(Mix_SetPanning) X(Mix_Volume) X(Mix_PlayChannel)            \
    X(Mix_QuerySpec) X(Mix_Pause) X(Mix_PauseMusic) X(Mix_Resume) X(Mix_ResumeMusic)

struct MixerLibrary {
#define PUPPY_MIXER_POINTER(name) decltype(&::name) name = nullptr;
    PUPPY_MIXER_FUNCTIONS(PUPPY_MIXER_POINTER)
#undef PUPPY_MIXER_POINTER
};

// The library, loaded by the first call, or why it cannot be loaded.
const Result<const MixerLibrary*>& loadMixer();

}  // namespace eng
