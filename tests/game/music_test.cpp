/*
 * Runs a Music object with its sound button in a scene and checks the stored keys, the button
 * picture and the engine's trace after taps and time steps. build() makes the object, the layer
 * and the button, so a stored sound state has to be written before it to count at the start, while
 * the touch gate can be closed afterwards. The trace keeps growing during a test, which is why the
 * volume lists name the earlier entries as well as the newest one.
 */
#include <gtest/gtest.h>

#include "app/Keys.h"
#include "app/Music.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "tests/support/EngineTest.h"

using eng::Vec2;

namespace {

// A running scene with one layer holding a sound button at (760, 35).
class MusicTest : public eng::test::EngineTest {
protected:
    // The layer stays a plain pointer because the scene owns it, and the engine takes the scene
    // over in the last step.
    void build() {
        music = std::make_unique<Music>();
        auto scene = eng::Scene::create();
        layer = scene->addChild(std::make_unique<eng::Layer>());
        music->addSoundButton(kButton, layer);
        engine->runWithScene(std::move(scene));
    }
    std::string buttonImage() const { return music->soundButton()->normal()->imageName(); }
    std::vector<float> volumes() const {
        std::vector<float> v;
        for (auto& e : trace.of("music_volume")) v.push_back(e["value"].get<float>());
        return v;
    }

    static constexpr Vec2 kButton{760, 35};
    std::unique_ptr<Music> music;
    eng::Layer* layer = nullptr;
};

TEST_F(MusicTest, FreshInstallPlaysAtFullVolumeWithSoundOnPicture) {
    build();
    EXPECT_TRUE(keys::soundState.get());
    EXPECT_TRUE(keys::touchState.get());
    // The list has a single entry: building the button must set the volume once, not twice.
    EXPECT_EQ(volumes(), std::vector<float>{1.0f});
    EXPECT_EQ(buttonImage(), "soundOn.png");
    music->playbackGroundMusic("bg.mp3");
    ASSERT_EQ(trace.of("music").size(), 1u);
    EXPECT_EQ(trace.of("music")[0]["file"], "bg.mp3");
    EXPECT_EQ(trace.of("music")[0]["loop"], true);
}

TEST_F(MusicTest, SoundOffAtStartMutesStartsNoMusicAndEffectsStillPlay) {
    keys::soundState.set(false);
    build();
    EXPECT_EQ(volumes(), std::vector<float>{0.0f});
    EXPECT_EQ(buttonImage(), "soundOff.png");
    // With the sound off this request must leave no music entry, while the effect below still gets
    // its entry and a non-zero id.
    music->playbackGroundMusic("bg.mp3");
    EXPECT_TRUE(trace.of("music").empty());
    unsigned id = music->playEffect("sounds/selection.mp3", false);
    EXPECT_NE(id, 0u);
    ASSERT_EQ(trace.of("effect").size(), 1u);
    EXPECT_EQ(trace.of("effect")[0]["id"], id);
}

TEST_F(MusicTest, TapTogglesOffByVolumeThenOnRestartsTheTune) {
    build();
    music->playbackGroundMusic("bg.mp3");
    tap(kButton);
    EXPECT_FALSE(keys::soundState.get());
    EXPECT_FALSE(music->soundIsOn());
    EXPECT_EQ(volumes(), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(buttonImage(), "soundOff.png");
    EXPECT_EQ(trace.of("music").size(), 1u) << "muting keeps the channel playing at volume 0";

    // Half a second outlasts the 0.4 s bounce that the closed gate test measures.
    advance(0.5);
    tap(kButton);
    EXPECT_TRUE(keys::soundState.get());
    EXPECT_EQ(volumes(), (std::vector<float>{1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(buttonImage(), "soundOn.png");
    ASSERT_EQ(trace.of("music").size(), 2u) << "switching on starts bg.mp3 from its beginning";
    EXPECT_EQ(trace.of("music")[1]["file"], "bg.mp3");
}

TEST_F(MusicTest, ClosedGateOnlyBouncesTheButton) {
    build();
    keys::touchState.set(false);
    auto* item = music->soundButton();
    down(kButton);
    up(kButton);  // the press fires here; the bounce advances from the next tick
    // The bounce takes 0.2 s down to 0.8 and another 0.2 s back to 1.0; state, volume and picture
    // must stay as they were.
    advance(0.2);
    EXPECT_NEAR(item->scaleX(), 0.8f, 1e-4);
    advance(0.2);
    EXPECT_NEAR(item->scaleX(), 1.0f, 1e-4);
    EXPECT_TRUE(keys::soundState.get());
    EXPECT_EQ(volumes(), std::vector<float>{1.0f});
    EXPECT_EQ(buttonImage(), "soundOn.png");
}

TEST_F(MusicTest, ShowAndHideBeforeTheButtonExistDoNothing) {
    // This object never gets a button, so both calls must simply return.
    Music m;
    m.showSoundBtn();
    m.hideSoundBtn();
    build();
    music->hideSoundBtn();
    tap(kButton);
    EXPECT_TRUE(keys::soundState.get()) << "a hidden button does not react";
    // The tap that changed nothing while the button was hidden now switches the sound off, so
    // hiding was what blocked it.
    music->showSoundBtn();
    tap(kButton);
    EXPECT_FALSE(keys::soundState.get());
}

TEST_F(MusicTest, ScaleUpDownWaitsGrowsWaitsShrinksUnderOneBounce) {
    build();
    auto* node = layer->addChild(eng::Node::create());
    music->scaleUpDown(node, 0.5f, 1.1f, 1.0f);
    struct Probe {
        double at;
        float scale;
    };
    // Under the bounce the first wait still holds at 0.5 s; the halfway point of each 2 s cycle is
    // the grown pose and its end the shrunk one.
    for (Probe p : {Probe{0.5, 1.0f}, Probe{1.0, 1.1f}, Probe{2.0, 1.0f}, Probe{3.0, 1.1f}, Probe{4.0, 1.0f}}) {
        // Probe times are absolute, so each step is a difference: from 2.0 to 3.0 it advances 1.0
        // s.
        advance(p.at - engine->time());
        EXPECT_NEAR(node->scaleX(), p.scale, 1e-3) << "at " << p.at;
    }
}

TEST_F(MusicTest, BothSceneSwitchesFadeHalfASecondThroughBlack) {
    build();
    for (int variant = 0; variant < 2; ++variant) {
        auto next = eng::Scene::create();
        next->addChild(std::make_unique<eng::Layer>());
        // The second variant starts from the scene the first one left, so the start time is taken
        // anew.
        double start = engine->time();
        if (variant == 0)
            music->runScene(std::move(next));
        else
            music->runWithInterScene(std::move(next));
        EXPECT_TRUE(engine->inTransition());
        advance(0.5);
        EXPECT_FALSE(engine->inTransition()) << "variant " << variant;
        EXPECT_NEAR(engine->time() - start, 0.5, 1e-9);
    }
}

}  // namespace
