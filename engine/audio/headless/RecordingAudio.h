/*
 * Turns device calls into public fields that can be read back directly. The music and volume
 * fields hold the latest request, while musicStarts and effects add up over the object's life.
 */
#pragma once
// Headless audio: plays nothing and remembers what it was asked, for tests.
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace eng {

class RecordingAudio : public AudioDevice {
public:
    void playMusic(const std::string& path, bool loop) override {
        music = path;
        musicLoop = loop;
        musicPlaying = true;
        ++musicStarts;
    }
    void setMusicVolume(float v) override { volume = v; }
    // The path and loop flag of the stopped music stay readable.
    void stopMusic() override { musicPlaying = false; }
    Result<void> playEffect(unsigned id, const std::string& path, bool, float, float, float) override {
        playing.insert(id);
        effects.push_back(path);
        return Result<void>::success();
    }
    void stopEffect(unsigned id) override { playing.erase(id); }
    void stopAllEffects() override { playing.clear(); }

    std::string music;
    bool musicLoop = false;
    bool musicPlaying = false;
    int musicStarts = 0;
    float volume = 1;
    // No effect ends by itself here: an id stays until it is stopped, even if it does not loop.
    std::set<unsigned> playing;
    std::vector<std::string> effects;
};

}  // namespace eng
