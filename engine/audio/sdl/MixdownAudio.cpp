/*
 * Mixes sounds in software into a WAV file, with SDL_mixer used just to decode them. The play and
 * stop calls change a set of voices; advance() turns elapsed time into a number of frames, and
 * mixFrames() sums the voices into that many and gathers the levels for the summary. A request is
 * therefore heard from the next advance() on. open() writes to a partial file, which finish()
 * completes and renames; the destructor calls finish() too. SDL_mixer's state is global to the
 * process, so g_open allows one mixdown at a time.
 */
#include "engine/audio/sdl/MixdownAudio.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/audio/sdl/MixerLibrary.h"
#include "engine/base/Files.h"

namespace eng {

namespace {

// The gain of a voice at full volume on one side: 128 * 255 = 32640. step() divides by it, so such
// a voice keeps its sample values.
constexpr int kFullVolume = MIX_MAX_VOLUME * 255;
constexpr int32_t kTop = 32767, kBottom = -32768;
bool g_open = false;

// Adding 0.5 rounds to the nearest mixer step: 0.3 gives 38.4 + 0.5, cut to 38.
int mixerVolume(float v) { return int(std::clamp(v, 0.0f, 1.0f) * kMasterGain * MIX_MAX_VOLUME + 0.5f); }

// WAV numbers are little-endian; writing byte by byte gives that order on any host.
void put16(std::FILE* f, uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

void put32(std::FILE* f, uint32_t v) {
    put16(f, uint16_t(v));
    put16(f, uint16_t(v >> 16));
}

// RIFF header of a 16-bit stereo PCM file holding FRAMES frames.
void writeHeader(std::FILE* f, uint64_t frames) {
    // A frame is 4 bytes, two 16-bit samples. The cap keeps 36 + bytes, the size field below,
    // within 32 bits.
    uint32_t bytes = uint32_t(std::min<uint64_t>(frames * 4, 0xffffffffu - 36));
    // Called twice: with 0 frames to take up the header's 44 bytes before any samples, then by
    // finish() to overwrite them with the real sizes.
    std::fseek(f, 0, SEEK_SET);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);
    put16(f, 2);
    put32(f, MixdownAudio::kRate);
    put32(f, MixdownAudio::kRate * 4);
    put16(f, 4);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
}

// Full scale, 32768, is 0 dBFS and a tenth of it is -20. Silence has no logarithm, so it gets the
// floor of -120.
double dbfs(double level) { return level > 0 ? 20 * std::log10(level / 32768.0) : -120; }

}  // namespace

Result<std::unique_ptr<MixdownAudio>> MixdownAudio::open(const std::string& wavPath,
                                                         const std::string& privateFolder) {
    using Opened = Result<std::unique_ptr<MixdownAudio>>;
    auto fail = [](const std::string& why) { return Opened::failure(why); };
    if (g_open) return fail("a mixdown is already open");
    if (Result<void> usable = checkOutput(wavPath, privateFolder); !usable) return fail(usable.error());
    const Result<const MixerLibrary*>& loaded = loadMixer();
    if (!loaded) return fail("cannot decode sounds: " + loaded.error());
    const MixerLibrary* mixer = *loaded;
    // Only to decode: the silent driver needs no device, and nothing is ever played on it.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("no audio decoding: ") + SDL_GetError());
    mixer->Mix_Init(MIX_INIT_MP3);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The format must be exactly this one: SDL_mixer converts loaded sounds to the opened format,
    // and step() reads them as 16-bit stereo frames at kRate.
    if (mixer->Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0 || !mixer->Mix_QuerySpec(&rate, &format, &channels) ||
        rate != kRate || format != AUDIO_S16SYS || channels != 2) {
        std::string why = std::string("cannot decode sounds: ") + Mix_GetError();
        mixer->Mix_CloseAudio();
        mixer->Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    const std::filesystem::path wav(wavPath);
    // A recording to this name that a kill cut short; one another run is making now is too young to go.
    const std::string named = wav.filename().string();
    removePartialFiles(wav.parent_path().empty() ? "." : wav.parent_path().string(),
                       [&named](std::string_view name) { return name == named; }, kStalePartialSeconds);
    // The partial file sits in the target's folder, so the rename in finish() stays within one
    // filesystem. mkstemp writes the name it chose over the X's.
    std::string partial = wavPath + std::string(kPartialMark) + "XXXXXX";
    int fd = ::mkstemp(partial.data());
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!file) {
        std::string why = "cannot write " + wavPath + ": " + std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(partial.c_str());
        }
        mixer->Mix_CloseAudio();
        mixer->Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    writeHeader(file, 0);
    g_open = true;
    return Opened::success(std::unique_ptr<MixdownAudio>(new MixdownAudio(*mixer, file, wavPath, std::move(partial))));
}

MixdownAudio::MixdownAudio(const MixerLibrary& library, std::FILE* file, std::string path, std::string partial)
    : mixer(&library), file_(file), path_(std::move(path)), partial_(std::move(partial)) {}

MixdownAudio::~MixdownAudio() {
    // Must run while file_ is still open; it does nothing more if finish() was called before.
    finish();
    for (auto& [path, chunk] : chunks_) mixer->Mix_FreeChunk(chunk);
    mixer->Mix_CloseAudio();
    mixer->Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

const Mix_Chunk* MixdownAudio::decode(const std::string& path) {
    // A path is decoded once and its chunk kept until destruction, so voices can hold plain
    // pointers to it. A failed decode is not kept and is tried again on the next request.
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = mixer->Mix_LoadWAV(path.c_str());
    if (chunk) chunks_.emplace(path, chunk);
    return chunk;
}

void MixdownAudio::playMusic(const std::string& path, bool loop) {
    const Mix_Chunk* chunk = decode(path);
    musicPlaying_ = chunk != nullptr;
    // A new Voice starts at frame 0, so asking for the same music again restarts it.
    music_ = Voice{};
    music_.chunk = chunk;
    music_.loop = loop;
}

void MixdownAudio::setMusicVolume(float volume) { musicVolume_ = mixerVolume(volume); }

void MixdownAudio::stopMusic() { musicPlaying_ = false; }

Result<void> MixdownAudio::playEffect(unsigned id, const std::string& path, bool loop, float, float pan,
                                      float gain) {
    const Mix_Chunk* chunk = decode(path);
    if (!chunk) return Result<void>::failure("cannot decode " + path + ": " + Mix_GetError());
    float p = std::clamp(pan, -1.0f, 1.0f);
    int volume = mixerVolume(gain);
    Voice voice;
    voice.id = id;
    voice.chunk = chunk;
    voice.loop = loop;
    // Panning lowers the far side and leaves the near one full. Pan 0.5 at volume 128 gives left
    // 128 * 127 = 16256 and right 128 * 255 = 32640.
    voice.left = volume * int(255 * std::min(1.0f, 1 - p));
    voice.right = volume * int(255 * std::min(1.0f, 1 + p));
    effects_.push_back(voice);
    return Result<void>::success();
}

void MixdownAudio::stopEffect(unsigned id) {
    std::erase_if(effects_, [id](const Voice& v) { return v.id == id; });
}

void MixdownAudio::stopAllEffects() { effects_.clear(); }

void MixdownAudio::advance(double seconds) {
    // finish() has closed the file, so there is nothing left to write to.
    if (finished_) return;
    time_ += seconds;
    // Rounding the total time, not each step, keeps errors from adding up. A hundred steps of 1/64
    // s end at frame 68906, where rounding each step to 689 would give 68900. A step too short to
    // reach a new frame mixes nothing, and its time counts in the next one.
    auto target = uint64_t(std::llround(time_ * kRate));
    if (target > frames_) mixFrames(size_t(target - frames_));
}

// Adds the voice's next frame to LEFT and RIGHT; false once it has ended.
bool MixdownAudio::step(Voice& voice, int32_t& left, int32_t& right) {
    const size_t frames = voice.chunk->alen / 4;
    if (voice.frame >= frames) {
        // The check for 0 frames keeps an empty looping sound from reading past its end.
        if (!voice.loop || frames == 0) return false;
        voice.frame = 0;
    }
    auto* samples = reinterpret_cast<const int16_t*>(voice.chunk->abuf);
    // A sample of 10000 with a left gain of 16256 adds 10000 * 16256 / 32640 = 4980.
    left += int32_t(int64_t(samples[2 * voice.frame]) * voice.left / kFullVolume);
    right += int32_t(int64_t(samples[2 * voice.frame + 1]) * voice.right / kFullVolume);
    ++voice.frame;
    return true;
}

void MixdownAudio::mixFrames(size_t count) {
    std::vector<int16_t> out(count * 2);
    for (size_t i = 0; i < count; ++i) {
        int32_t mix[2] = {0, 0};
        // While paused the voices keep their place but silence is still written, so the file's
        // length follows the clock.
        if (!paused_) {
            if (musicPlaying_) {
                // Set again for every frame, so a volume change also reaches music that is already
                // playing.
                music_.left = music_.right = musicVolume_ * 255;
                musicPlaying_ = step(music_, mix[0], mix[1]);
            }
            // One pass both moves the effects on and removes those that have ended.
            std::erase_if(effects_, [&mix](Voice& v) { return !step(v, mix[0], mix[1]); });
        }
        for (int c = 0; c < 2; ++c) {
            // Counted before clamping: a sum of 40000 adds one to clipped and is written as 32767.
            if (mix[c] > kTop || mix[c] < kBottom) ++summary_.clipped;
            int32_t sample = std::clamp(mix[c], kBottom, kTop);
            peak_ = std::max(peak_, std::abs(sample));
            secondSquares_ += double(sample) * double(sample);
            out[2 * i + size_t(c)] = int16_t(sample);
        }
        // Runs before frames_ counts this frame, hence the + 1 in closeSecond(): at the end of the
        // first second, 44099 + 1 - 44100 gives a start of 0.
        if (++secondFrames_ == uint32_t(kRate)) closeSecond();
        ++frames_;
    }
    std::fwrite(out.data(), sizeof(int16_t), out.size(), file_);
}

void MixdownAudio::closeSecond() {
    // Each frame put two samples into the sum of squares.
    double rms = std::sqrt(secondSquares_ / (2.0 * secondFrames_));
    double db = dbfs(rms);
    // Of equally loud seconds the first is kept. A last part of a second never gets here, so it
    // does not compete for loudest.
    if (db > summary_.loudestRmsDb) {
        summary_.loudestRmsDb = db;
        summary_.loudestAt = double(frames_ + 1 - secondFrames_) / kRate;
    }
    secondSquares_ = 0;
    secondFrames_ = 0;
}

const Result<MixdownAudio::Summary>& MixdownAudio::finish() {
    if (finished_) return *finished_;
    writeHeader(file_, frames_);
    // Every write is checked here at once: a stream's error stays set.
    bool whole = !std::ferror(file_) && std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    // Saved at once, because fclose may change errno.
    int err = errno;
    // The stream is closed whatever happened before, but its error is reported only if nothing
    // failed earlier.
    if (std::fclose(file_) != 0 && whole) whole = false, err = errno;
    file_ = nullptr;
    // The rename comes after the sync and close, so the final name does not appear on a file whose
    // writing failed.
    if (whole && ::rename(partial_.c_str(), path_.c_str()) != 0) whole = false, err = errno;
    if (whole) {
        summary_.seconds = double(frames_) / kRate;
        summary_.peakDb = dbfs(peak_);
        finished_ = Result<Summary>::success(summary_);
    } else {
        ::unlink(partial_.c_str());
        finished_ = Result<Summary>::failure("cannot write " + path_ + ": " + std::strerror(err));
    }
    return *finished_;
}

}  // namespace eng
