#pragma once
// Headless audio that renders what would be heard: every sound decoded by SDL_mixer (on its silent
// "dummy" driver, no device needed) and mixed by the virtual clock at the desktop mixer's levels
// (channel gain x kMasterGain, music volume x kMasterGain, pan), into a 44.1 kHz 16-bit stereo WAV.
// A sum beyond full scale is clamped, as the desktop mixer does, and counted.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/base/Result.h"

struct Mix_Chunk;

namespace eng {

struct MixerLibrary;

class MixdownAudio : public AudioDevice {
public:
    static constexpr int kRate = 44100;

    // Writes to WAV_PATH, which must be able to take a run's output outside PRIVATE_FOLDER
    // (checkOutput in Files.h). The file is written beside it and appears under its name only when
    // whole, at finish. An error when it cannot be made or SDL_mixer cannot decode.
    static Result<std::unique_ptr<MixdownAudio>> open(const std::string& wavPath, const std::string& privateFolder);
    ~MixdownAudio() override;
    MixdownAudio(const MixdownAudio&) = delete;
    MixdownAudio& operator=(const MixdownAudio&) = delete;

    void playMusic(const std::string& path, bool loop) override;
    void setMusicVolume(float volume) override;
    void stopMusic() override;
    Result<void> playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                            float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pause() override { paused_ = true; }
    void resume() override { paused_ = false; }
    void advance(double seconds) override;

    struct Summary {
        double seconds = 0;
        uint64_t clipped = 0;       // samples (per channel) whose sum went beyond full scale
        double loudestAt = 0;       // start of the loudest whole second, in seconds
        double loudestRmsDb = -120; // its RMS, dBFS
        double peakDb = -120;       // the highest sample of the whole mix, dBFS
    };
    // Finishes the file (its header, synced, put in place) and says what was in it, or why the file
    // could not be written whole. Later calls give the same.
    const Result<Summary>& finish();

private:
    struct Voice {
        unsigned id = 0;
        const Mix_Chunk* chunk = nullptr;
        size_t frame = 0;
        bool loop = false;
        int left = 0, right = 0;  // gain per side, 0..128 x 255
    };
    MixdownAudio(const MixerLibrary& library, std::FILE* file, std::string path, std::string partial);
    const Mix_Chunk* decode(const std::string& path);
    void mixFrames(size_t frames);
    static bool step(Voice& voice, int32_t& left, int32_t& right);
    void closeSecond();

    const MixerLibrary* mixer;
    std::FILE* file_;
    std::string path_;
    std::string partial_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<Voice> effects_;
    Voice music_;
    bool musicPlaying_ = false;
    int musicVolume_ = 128;
    bool paused_ = false;
    double time_ = 0;
    uint64_t frames_ = 0;
    Summary summary_;
    std::optional<Result<Summary>> finished_;
    double secondSquares_ = 0;
    uint32_t secondFrames_ = 0;
    int32_t peak_ = 0;
};

}  // namespace eng
