#include "engine/audio/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace eng {

std::array<std::atomic<unsigned>, MixerAudio::kChannels> MixerAudio::channelIds_{};

namespace {
bool g_open = false;

int mixerVolume(float v) { return int(std::clamp(v, 0.0f, 1.0f) * kMasterGain * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::string* error) {
    if (g_open) {
        if (error) *error = "the audio device is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = std::string("cannot open the audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    for (auto& id : channelIds_) id = 0;
    Mix_ChannelFinished(&MixerAudio::channelFinished);
    g_open = true;
    return std::unique_ptr<MixerAudio>(new MixerAudio());
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

void MixerAudio::channelFinished(int channel) {
    if (channel >= 0 && channel < kChannels) channelIds_[size_t(channel)] = 0;
}

void MixerAudio::playMusic(const std::string& path, bool loop) {
    Mix_HaltMusic();
    if (path != musicPath_) {
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS(path.c_str());
        musicPath_ = music_ ? path : std::string();
    }
    if (music_) Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudio::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }

void MixerAudio::stopMusic() { Mix_HaltMusic(); }

Mix_Chunk* MixerAudio::chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
    if (loaded) chunks_.emplace(path, loaded);
    return loaded;
}

bool MixerAudio::playEffect(unsigned id, const std::string& path, bool loop, float, float pan, float gain) {
    Mix_Chunk* sound = chunk(path);
    if (!sound) return false;
    int channel = 0;
    while (channel < kChannels && Mix_Playing(channel)) ++channel;
    if (channel == kChannels) return false;
    // Channel settings persist, so every start sets them again.
    float p = std::clamp(pan, -1.0f, 1.0f);
    Mix_SetPanning(channel, Uint8(255 * std::min(1.0f, 1 - p)), Uint8(255 * std::min(1.0f, 1 + p)));
    Mix_Volume(channel, mixerVolume(gain));
    if (Mix_PlayChannel(channel, sound, loop ? -1 : 0) < 0) return false;
    // Set after the start: the mixer has then reported the channel's previous effect as finished. If this
    // one has already ended too, the id stays on an idle channel until the next start overwrites it.
    channelIds_[size_t(channel)] = id;
    return true;
}

void MixerAudio::stopEffect(unsigned id) {
    if (id == 0) return;
    for (int channel = 0; channel < kChannels; ++channel)
        if (channelIds_[size_t(channel)] == id) Mix_HaltChannel(channel);
}

void MixerAudio::stopAllEffects() { Mix_HaltChannel(-1); }

void MixerAudio::pause() {
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void MixerAudio::resume() {
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace eng
