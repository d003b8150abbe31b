/*
 * Plays sounds through SDL_mixer's music stream and its channels. open() loads the library, opens
 * the device and registers channelFinished(); playEffect() then picks an idle channel and notes
 * the effect's id in channelIds_, which stopEffect() searches and the callback clears. The mixer
 * and that table are shared by the whole process, so g_open allows one instance at a time.
 */
#include "engine/audio/sdl/MixerAudio.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/sdl/MixerLibrary.h"

namespace eng {

// Static because SDL_mixer's callback is handed a channel number and no object; atomic because it
// runs on another thread. 0 means no effect is noted.
std::array<std::atomic<unsigned>, MixerAudio::kChannels> MixerAudio::channelIds_{};

namespace {
bool g_open = false;
// Set when a failed open leaves SDL's audio up. Atomic because closeFailedOpen() may run on
// another thread.
std::atomic<bool> g_leftUp{false};

int mixerVolume(float v) { return int(std::clamp(v, 0.0f, 1.0f) * kMasterGain * MIX_MAX_VOLUME + 0.5f); }

// Loaded by open() before any MixerAudio exists.
const MixerLibrary& mix() { return *loadMixer().value(); }
}  // namespace

Result<std::unique_ptr<MixerAudio>> MixerAudio::open() {
    using Opened = Result<std::unique_ptr<MixerAudio>>;
    if (g_open) return Opened::failure("the audio device is already open");
    if (const auto& mixer = loadMixer(); !mixer) return Opened::failure("no audio mixer: " + mixer.error());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Opened::failure(std::string("no audio: ") + SDL_GetError());
    mix().Mix_Init(MIX_INIT_MP3);
    if (mix().Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The error text is taken before Mix_Quit, which might replace it.
        auto failed = Opened::failure(std::string("cannot open the audio device: ") + SDL_GetError());
        mix().Mix_Quit();
        g_leftUp = true;
        return failed;
    }
    mix().Mix_AllocateChannels(kChannels);
    for (auto& id : channelIds_) id = 0;
    mix().Mix_ChannelFinished(&MixerAudio::channelFinished);
    g_open = true;
    return Opened::success(std::unique_ptr<MixerAudio>(new MixerAudio()));
}

void MixerAudio::closeFailedOpen() {
    // Reading and clearing in one step means that one failed open is closed once, however often
    // this is called.
    if (g_leftUp.exchange(false)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudio::~MixerAudio() {
    // Sounds are halted before they are freed, and freed before the device closes.
    mix().Mix_HaltChannel(-1);
    mix().Mix_ChannelFinished(nullptr);
    mix().Mix_HaltMusic();
    if (music_) mix().Mix_FreeMusic(music_);
    for (auto& [path, chunk] : chunks_) mix().Mix_FreeChunk(chunk);
    mix().Mix_CloseAudio();
    mix().Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

void MixerAudio::channelFinished(int channel) {
    if (channel >= 0 && channel < kChannels) channelIds_[size_t(channel)] = 0;
}

void MixerAudio::playMusic(const std::string& path, bool loop) {
    mix().Mix_HaltMusic();
    // The same path reuses the loaded music and starts it from the beginning. A failed load leaves
    // no path behind, so asking again tries to load again.
    if (path != musicPath_) {
        if (music_) mix().Mix_FreeMusic(music_);
        music_ = mix().Mix_LoadMUS(path.c_str());
        musicPath_ = music_ ? path : std::string();
    }
    // For music the number is how many times it plays, for an effect how many times it repeats: 1
    // here and 0 in playEffect() both mean once.
    if (music_) mix().Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudio::setMusicVolume(float volume) { mix().Mix_VolumeMusic(mixerVolume(volume)); }

void MixerAudio::stopMusic() { mix().Mix_HaltMusic(); }

Mix_Chunk* MixerAudio::chunk(const std::string& path) {
    // Channels playing the same sound share one chunk, which is kept until the destructor.
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* loaded = mix().Mix_LoadWAV(path.c_str());
    if (loaded) chunks_.emplace(path, loaded);
    return loaded;
}

Result<void> MixerAudio::playEffect(unsigned id, const std::string& path, bool loop, float, float pan, float gain) {
    Mix_Chunk* sound = chunk(path);
    if (!sound) return Result<void>::failure("cannot decode " + path + ": " + Mix_GetError());
    int channel = 0;
    while (channel < kChannels && mix().Mix_Playing(channel)) ++channel;
    if (channel == kChannels) return Result<void>::failure("every sound channel is busy");
    // Channel settings persist, so every start sets them again.
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Pan -0.25 gives left 255, as 1.25 is capped at 1, and right 255 * 0.75 = 191.
    mix().Mix_SetPanning(channel, Uint8(255 * std::min(1.0f, 1 - p)), Uint8(255 * std::min(1.0f, 1 + p)));
    mix().Mix_Volume(channel, mixerVolume(gain));
    if (mix().Mix_PlayChannel(channel, sound, loop ? -1 : 0) < 0)
        return Result<void>::failure("cannot play " + path + ": " + Mix_GetError());
    // Set after the start: the mixer has then reported the channel's previous effect as finished. If this
    // one has already ended too, the id stays on an idle channel until the next start overwrites it.
    channelIds_[size_t(channel)] = id;
    return Result<void>::success();
}

void MixerAudio::stopEffect(unsigned id) {
    // Channels without an effect hold 0, so an id of 0 would match all of those.
    if (id == 0) return;
    for (int channel = 0; channel < kChannels; ++channel)
        if (channelIds_[size_t(channel)] == id) mix().Mix_HaltChannel(channel);
}

// -1 means every channel; the music is not on a channel and plays on.
void MixerAudio::stopAllEffects() { mix().Mix_HaltChannel(-1); }

void MixerAudio::pause() {
    mix().Mix_Pause(-1);
    mix().Mix_PauseMusic();
}

void MixerAudio::resume() {
    mix().Mix_Resume(-1);
    mix().Mix_ResumeMusic();
}

}  // namespace eng
