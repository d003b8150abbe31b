/*
 * Passes calls straight through once a device is there; before that, keeps the requests that still
 * matter so that arrive() can replay them. arrived_ tells "not yet" from "none will come": in the
 * second case new requests are dropped and playEffect() still reports success.
 */
#include "engine/audio/LateAudio.h"

namespace eng {

void LateAudio::arrive(std::unique_ptr<AudioDevice> device) {
    arrived_ = true;
    device_ = std::move(device);
    if (device_) {
        // Volume goes before music so that the music does not start at the device's own level.
        // Pause goes last so that it also holds the sounds just started.
        if (volume_) device_->setMusicVolume(*volume_);
        if (music_) device_->playMusic(music_->path, music_->loop);
        // The game was told these played; one that cannot play now just stays silent.
        for (const Effect& e : effects_) (void)device_->playEffect(e.id, e.path, e.loop, e.pitch, e.pan, e.gain);
        if (paused_) device_->pause();
    }
    music_.reset();
    volume_.reset();
    effects_.clear();
}

void LateAudio::playMusic(const std::string& path, bool loop) {
    if (device_) device_->playMusic(path, loop);
    else if (!arrived_) music_ = Music{path, loop};
}

void LateAudio::setMusicVolume(float volume) {
    if (device_) device_->setMusicVolume(volume);
    else if (!arrived_) volume_ = volume;
}

void LateAudio::stopMusic() {
    if (device_) device_->stopMusic();
    music_.reset();
}

Result<void> LateAudio::playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                                   float gain) {
    if (device_) return device_->playEffect(id, path, loop, pitch, pan, gain);
    // Without a device the game plays silently: nothing to report.
    if (!arrived_) effects_.push_back({id, path, loop, pitch, pan, gain});
    return Result<void>::success();
}

void LateAudio::stopEffect(unsigned id) {
    if (device_) device_->stopEffect(id);
    // Dropping the kept start means an effect stopped before the device came is not heard when it
    // comes.
    std::erase_if(effects_, [id](const Effect& e) { return e.id == id; });
}

void LateAudio::stopAllEffects() {
    if (device_) device_->stopAllEffects();
    effects_.clear();
}

void LateAudio::pause() {
    if (device_) device_->pause();
    // Noted with or without a device, because arrive() has to pass a pause on.
    paused_ = true;
}

void LateAudio::resume() {
    if (device_) device_->resume();
    paused_ = false;
}

void LateAudio::advance(double seconds) {
    if (device_) device_->advance(seconds);
}

}  // namespace eng
