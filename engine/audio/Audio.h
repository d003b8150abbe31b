#pragma once
// Audio: one music channel and any number of effects with ids. The front resolves names through
// the search paths, traces every request, and hands the device full paths.
#include <memory>
#include <string>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Result.h"
#include "engine/base/Trace.h"

namespace eng {

// The desktop mixers' level for every sound. The assets carry their own loudness (music, effects and
// voice each at a target with room for the others), so the sum of all that can play at once stays
// below full scale.
inline constexpr float kMasterGain = 1.0f;

// A backend: SDL_mixer on desktop, a recorder headless.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1
    virtual void stopMusic() = 0;
    // Starts an effect under the id the front chose, or says why it could not be played.
    virtual Result<void> playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                                    float gain) = 0;
    // Stops that effect if it still plays; never touches a later effect on the same channel.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    // The app's window is out of sight: everything holds still until resume(), from where it was.
    virtual void pause() {}
    virtual void resume() {}
    // Virtual time moved on by SECONDS (every tick, the background included); a device that renders
    // by the virtual clock mixes that much.
    virtual void advance(double /*seconds*/) {}
};

class Audio {
public:
    Audio(Files& files, Trace& trace, Log& log, std::unique_ptr<AudioDevice> device);

    // Replaces or restarts what the music channel plays. A missing file plays nothing (one log line).
    void playMusic(const std::string& file, bool loop);
    void setMusicVolume(float volume);
    float musicVolume() const { return volume_; }
    void stopMusic();

    // Returns the effect's id (never 0); a missing file still gets an id and plays nothing.
    unsigned playEffect(const std::string& file, bool loop, float pitch = 1, float pan = 0, float gain = 1);
    void stopEffect(unsigned id);
    void stopAllEffects();

    AudioDevice& device() { return *device_; }

private:
    Files& files_;
    Trace& trace_;
    Log& log_;
    std::unique_ptr<AudioDevice> device_;
    float volume_ = 1;
    unsigned nextId_ = 1;
};

}  // namespace eng
