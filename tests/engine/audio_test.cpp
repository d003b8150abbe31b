/*
 * Checks the sound code layer by layer, from the front the game calls down to the real mixer. The
 * front traces each request under the name it was asked by and passes the resolved path to a
 * device, so the first tests compare the trace with what a recording device received. LateAudio
 * stands in until a device arrives, and its tests read the calls handed on from a plain list.
 * Effect ids are given out by the front and passed down, which is why tests that talk to a device
 * directly choose their own.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/LateAudio.h"
#include "engine/audio/sdl/MixerAudio.h"
#include "tests/support/EngineTest.h"

namespace fs = std::filesystem;

namespace {

// Sounds resolved through a search path of a scratch asset root.
class AudioTest : public eng::test::EngineTest {
protected:
    // The search path is what lets "bg.mp3" be found as sounds/bg.mp3. The files hold no real
    // audio, as these tests compare only paths and calls.
    AudioTest() {
        root = dataDir / "assets";
        fs::create_directories(root / "sounds");
        for (const char* name : {"bg.mp3", "snip.mp3", "spray.mp3"}) std::ofstream(root / "sounds" / name) << "sound";
        engine->files.setAssetRoot(root.string());
        engine->files.addSearchPath("sounds");
    }
    std::string full(const std::string& name) { return (root / "sounds" / name).string(); }
    // The comparison adds 1 for a line with the Audio tag and 0 for another.
    size_t audioLogLines() {
        size_t n = 0;
        for (auto& e : trace.of("log")) n += e["tag"] == "Audio";
        return n;
    }
    eng::Audio& audio() { return engine->audio(); }

    fs::path root;
};

TEST_F(AudioTest, MusicIsTracedAsAskedAndPlaysTheResolvedFile) {
    audio().playMusic("bg.mp3", true);
    audio().setMusicVolume(0.5f);
    auto music = trace.of("music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["file"], "bg.mp3");
    EXPECT_EQ(music[0]["loop"], true);
    // The trace above holds the short name while the device gets the full path, so a trace does
    // not depend on where the assets lie.
    EXPECT_EQ(audioRec->music, full("bg.mp3"));
    EXPECT_TRUE(audioRec->musicLoop);
    auto volume = trace.of("music_volume");
    ASSERT_EQ(volume.size(), 1u);
    EXPECT_EQ(volume[0]["value"], 0.5);
    EXPECT_EQ(audioRec->volume, 0.5f);
    EXPECT_EQ(audio().musicVolume(), 0.5f);
}

TEST_F(AudioTest, MissingMusicIsTracedLoggedOnceAndStopsWhatPlayed) {
    audio().playMusic("bg.mp3", true);
    audio().playMusic("nothing.mp3", false);
    auto music = trace.of("music");
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[1]["file"], "nothing.mp3");
    EXPECT_EQ(music[1]["loop"], false);
    // The count stays at 1 because the missing file is never started on the device, yet the music
    // that was playing is stopped.
    EXPECT_EQ(audioRec->musicStarts, 1);
    EXPECT_FALSE(audioRec->musicPlaying);
    EXPECT_EQ(audioLogLines(), 1u);
}

TEST_F(AudioTest, EffectsAreTracedWithTheirIds) {
    unsigned a = audio().playEffect("snip.mp3", false);
    unsigned b = audio().playEffect("spray.mp3", true, 1.2f, -0.5f, 0.8f);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    auto effects = trace.of("effect");
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0]["file"], "snip.mp3");
    EXPECT_EQ(effects[0]["loop"], false);
    EXPECT_EQ(effects[0]["id"], a);
    EXPECT_EQ(effects[1]["file"], "spray.mp3");
    EXPECT_EQ(effects[1]["loop"], true);
    EXPECT_EQ(effects[1]["id"], b);
    EXPECT_EQ(audioRec->effects, (std::vector<std::string>{full("snip.mp3"), full("spray.mp3")}));
    EXPECT_EQ(audioRec->playing, (std::set<unsigned>{a, b}));
}

// A missing effect uses up an id and is traced like any other, so the caller can keep the id and
// stop it later without a special case.
TEST_F(AudioTest, AMissingEffectGetsAnIdAndPlaysNothing) {
    unsigned missing = audio().playEffect("sounds/gone.mp3", true);
    unsigned next = audio().playEffect("snip.mp3", false);
    EXPECT_NE(missing, 0u);
    EXPECT_NE(missing, next);
    ASSERT_EQ(trace.of("effect").size(), 2u);
    EXPECT_EQ(trace.of("effect")[0]["id"], missing);
    EXPECT_EQ(audioRec->effects, std::vector<std::string>{full("snip.mp3")});
    EXPECT_EQ(audioLogLines(), 1u);
    // Stopping the id that never played leaves the later effect alone.
    audio().stopEffect(missing);
    EXPECT_EQ(audioRec->playing, std::set<unsigned>{next});
}

TEST_F(AudioTest, StopsAreTracedAndReachOnlyTheirEffects) {
    unsigned a = audio().playEffect("snip.mp3", true);
    unsigned b = audio().playEffect("spray.mp3", true);
    audio().stopEffect(a);
    EXPECT_EQ(audioRec->playing, std::set<unsigned>{b});
    audio().stopAllEffects();
    EXPECT_TRUE(audioRec->playing.empty());

    auto stops = trace.of("effect_stop");
    // Stopping all effects writes one event of its own and no effect_stop for b, so the only stop
    // listed is that of a.
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0]["id"], a);
    auto all = trace.of("effects_stop_all");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].size(), 2u);  // only "t" and "ev"
}

}  // namespace

namespace {

// One second of 16-bit mono silence.
void writeWav(const std::string& path) {
    // 22050 samples of 2 bytes make 44100 bytes for the second.
    const uint32_t rate = 22050, bytes = rate * 2;
    std::ofstream out(path, std::ios::binary);
    // The integers are written as they lie in memory, so the header comes out right on a
    // little-endian host, the order WAV uses.
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header and 44100 of samples give
    // 44136, in a file of 44144.
    u32(36 + bytes);
    out << "WAVEfmt ";
    // In order: the length of the format block, PCM, one channel, the sample rate, 44100 bytes per
    // second, 2 bytes per frame and 16 bits per sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(bytes);
    out << std::string(bytes, '\0');
}

// Every call a device gets, in order, as one line each.
class CallLog : public eng::AudioDevice {
public:
    // The list is held by reference and must live for as long as calls are made. Destroying the
    // device does not touch it, so the list may go first.
    explicit CallLog(std::vector<std::string>& calls) : calls_(calls) {}
    void playMusic(const std::string& path, bool loop) override { add("music " + path + (loop ? " loop" : "")); }
    void setMusicVolume(float v) override { add("volume " + std::to_string(int(v * 100))); }
    void stopMusic() override { add("stop music"); }
    // The two unnamed numbers are not logged, so a test cannot see them here. Pan is written in
    // tenths: -0.5 becomes "pan -5".
    eng::Result<void> playEffect(unsigned id, const std::string& path, bool loop, float, float pan, float) override {
        add("effect " + std::to_string(id) + " " + path + (loop ? " loop" : "") + " pan " + std::to_string(int(pan * 10)));
        return eng::Result<void>::success();
    }
    void stopEffect(unsigned id) override { add("stop " + std::to_string(id)); }
    void stopAllEffects() override { add("stop all"); }
    void pause() override { add("pause"); }
    void resume() override { add("resume"); }

private:
    void add(std::string call) { calls_.push_back(std::move(call)); }
    std::vector<std::string>& calls_;
};

using Calls = std::vector<std::string>;

// Only the state that still matters is handed on. Of two volumes and two tracks the last of each
// remains, effect 1 is gone because it was stopped, and pause, resume, pause becomes a single
// pause. That pause comes last, after the sounds have been started.
TEST(LateAudio, WhatWasAskedBeforeTheDeviceCameIsHandedOnAsItWouldThenSound) {
    eng::LateAudio late;
    late.setMusicVolume(0.2f);
    late.setMusicVolume(0.5f);
    late.playMusic("a.mp3", false);
    late.playMusic("bg.mp3", true);
    EXPECT_TRUE(late.playEffect(1, "snip.mp3", false, 1, 0, 1));
    EXPECT_TRUE(late.playEffect(2, "spray.mp3", true, 1, -0.5f, 1));
    EXPECT_TRUE(late.playEffect(3, "snip.mp3", false, 1, 1, 1));
    late.stopEffect(1);
    late.pause();
    late.resume();
    late.pause();
    Calls calls;
    late.arrive(std::make_unique<CallLog>(calls));
    EXPECT_EQ(calls, (Calls{"volume 50", "music bg.mp3 loop", "effect 2 spray.mp3 loop pan -5",
                            "effect 3 snip.mp3 pan 10", "pause"}));
    // The list is emptied so that the next check sees only calls made after the arrival.
    calls.clear();
    late.resume();
    late.stopEffect(2);
    EXPECT_TRUE(late.playEffect(4, "snip.mp3", false, 1, 0, 1));
    EXPECT_EQ(calls, (Calls{"resume", "stop 2", "effect 4 snip.mp3 pan 0"})) << "then every call goes straight on";
}

TEST(LateAudio, StopsBeforeTheDeviceCameLeaveNothingToHandOn) {
    eng::LateAudio late;
    late.playMusic("bg.mp3", true);
    late.stopMusic();
    EXPECT_TRUE(late.playEffect(1, "snip.mp3", true, 1, 0, 1));
    EXPECT_TRUE(late.playEffect(2, "spray.mp3", true, 1, 0, 1));
    late.stopAllEffects();
    Calls calls;
    late.arrive(std::make_unique<CallLog>(calls));
    // Not even a stop is passed on, and no volume either, since none was set.
    EXPECT_EQ(calls, Calls{});
}

// No device at all: the game plays on silently, without a "cannot play" line for every sound.
TEST_F(AudioTest, WhenNoDeviceComesWhatWasKeptIsDroppedAndSoundsStaySilentWithoutComplaint) {
    auto late = std::make_unique<eng::LateAudio>();
    // The raw pointer is taken before the move empties the owner, so the test can still announce
    // the arrival once the front holds the device.
    eng::LateAudio* device = late.get();
    eng::Audio front(engine->files, engine->trace, engine->log, std::move(late));
    front.playEffect("snip.mp3", true);
    // A null device means that none will come. Sounds asked for both before and after this must
    // stay silent and unlogged.
    device->arrive(nullptr);
    front.playEffect("spray.mp3", false);
    front.playMusic("bg.mp3", true);
    front.stopAllEffects();
    EXPECT_EQ(audioLogLines(), 0u);
}

// The real mixer on SDL's dummy output, which needs no sound card.
TEST(MixerAudio, AnIdStopsOnlyItsOwnEffectEvenOnAReusedChannel) {
    // The variable has to be set before the mixer opens. As the first local it is also destroyed
    // last, after the mixer, and it is cleared on the skip path too.
    struct DummyOutput {
        DummyOutput() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
        ~DummyOutput() { ::unsetenv("SDL_AUDIODRIVER"); }
    } output;
    auto opened = eng::MixerAudio::open();
    if (!opened) GTEST_SKIP() << opened.error();
    auto mixer = opened.take();
    std::string wav = (fs::temp_directory_path() / ("puppy-audio-" + std::to_string(::getpid()) + ".wav")).string();
    writeWav(wav);

    // The effects loop so that none can end by itself and upset the counts. Mix_Playing(-1) gives
    // the number of channels playing.
    ASSERT_TRUE(mixer->playEffect(1, wav, true, 1, 0, 1));
    mixer->stopEffect(1);
    EXPECT_EQ(Mix_Playing(-1), 0);
    ASSERT_TRUE(mixer->playEffect(2, wav, true, 1, 0.5f, 0.5f));
    // Effect 2 may have been given the channel effect 1 had. Stopping the old id again must not
    // silence it, so one channel still plays.
    mixer->stopEffect(1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    ASSERT_TRUE(mixer->playEffect(3, wav, true, 1, -1, 1));
    mixer->stopEffect(2);
    EXPECT_EQ(Mix_Playing(-1), 1);
    mixer->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    eng::Result<void> missing = mixer->playEffect(4, wav + ".missing", false, 1, 0, 1);
    EXPECT_NE(missing.error().find(wav + ".missing"), std::string::npos) << missing.error();
    fs::remove(wav);
}

}  // namespace
