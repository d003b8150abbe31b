#pragma once
// A device that comes after the game has started (a window opens its sound once the first frame is on
// screen). What is asked before it comes is kept as it would then sound: the music last asked for, at
// the volume last set, the effects started and not stopped since, paused or not. arrive() hands that
// on; from then on every call goes straight to the device.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace eng {

class LateAudio : public AudioDevice {
public:
    // DEVICE from now on; null when none will come: what was kept is dropped and nothing plays.
    void arrive(std::unique_ptr<AudioDevice> device);

    void playMusic(const std::string& path, bool loop) override;
    void setMusicVolume(float volume) override;
    void stopMusic() override;
    Result<void> playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                            float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pause() override;
    void resume() override;
    void advance(double seconds) override;

private:
    struct Effect {
        unsigned id;
        std::string path;
        bool loop;
        float pitch, pan, gain;
    };
    struct Music {
        std::string path;
        bool loop;
    };

    std::unique_ptr<AudioDevice> device_;
    bool arrived_ = false;
    std::optional<Music> music_;
    std::optional<float> volume_;
    std::vector<Effect> effects_;
    bool paused_ = false;
};

}  // namespace eng
