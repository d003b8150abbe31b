#pragma once
// Audio on SDL_mixer: one music stream and up to 32 effects at once, each effect on a mixer channel.
// Pitch is not supported by SDL_mixer and is ignored. Every volume is scaled by kMasterGain.
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/Audio.h"
#include "engine/base/Result.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class MixerAudio : public AudioDevice {
public:
    static constexpr int kChannels = 32;

    // Opens the default output device (44.1 kHz stereo); an error if there is none. Only one may be
    // open at a time. A failed open leaves SDL's audio up for closeFailedOpen(): closing it waits for
    // SDL's device-watching thread, which sleeps in steps of 100 ms, so a caller may do it on a thread.
    static Result<std::unique_ptr<MixerAudio>> open();
    // Closes what the last failed open left, if anything; on any thread, while no other open runs.
    static void closeFailedOpen();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void playMusic(const std::string& path, bool loop) override;
    void setMusicVolume(float volume) override;  // 0..1
    void stopMusic() override;
    // PAN -1 (left) .. 1 (right), GAIN 0..1; PITCH is ignored.
    Result<void> playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                            float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pause() override;
    void resume() override;

private:
    MixerAudio() = default;
    Mix_Chunk* chunk(const std::string& path);
    static void channelFinished(int channel);

    // The id last started on each channel; the mixer thread clears it when that effect ends. Only the
    // main thread starts effects and each start overwrites the entry, so stopping an id found here never
    // stops a later effect.
    static std::array<std::atomic<unsigned>, kChannels> channelIds_;

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
};

}  // namespace eng
