/*
 * Each play request is traced by name, resolved to a path through Files, and passed to the device
 * only if a file was found. A name that does not resolve leaves a debug log line instead of an
 * error for the caller.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

namespace eng {

Audio::Audio(Files& files, Trace& trace, Log& log, std::unique_ptr<AudioDevice> device)
    : files_(files), trace_(trace), log_(log), device_(std::move(device)) {}

void Audio::playMusic(const std::string& file, bool loop) {
    trace_.event("music", {{"file", file}, {"loop", loop}});
    auto path = files_.resolve(file);
    if (!path) {
        // The channel plays what was asked or nothing, never the previous tune.
        device_->stopMusic();
        log_.debug("Audio", "missing music: " + file);
        return;
    }
    device_->playMusic(*path, loop);
}

void Audio::setMusicVolume(float volume) {
    // Clamped before it is traced, so the trace, musicVolume() and the device agree: a request for
    // 1.5 shows as 1.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    trace_.event("music_volume", {{"value", volume_}});
    device_->setMusicVolume(volume_);
}

void Audio::stopMusic() { device_->stopMusic(); }

unsigned Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    unsigned id = nextId_++;
    // When the unsigned counter wraps, 0 is skipped: callers are promised a nonzero id, and
    // MixerAudio marks an idle channel with 0.
    if (nextId_ == 0) nextId_ = 1;
    trace_.event("effect", {{"file", file}, {"loop", loop}, {"id", id}});
    auto path = files_.resolve(file);
    if (!path) {
        log_.debug("Audio", "missing sound: " + file);
        return id;
    }
    if (!device_->playEffect(id, *path, loop, pitch, pan, gain)) log_.debug("Audio", "cannot play sound: " + file);
    return id;
}

void Audio::stopEffect(unsigned id) {
    trace_.event("effect_stop", {{"id", id}});
    device_->stopEffect(id);
}

void Audio::stopAllEffects() {
    trace_.event("effects_stop_all");
    device_->stopAllEffects();
}

}  // namespace eng
