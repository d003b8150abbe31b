/*
 * Plays the selection scene on a virtual clock and compares what the engine shows and records with
 * the expected times and values. Each test runs a scene, moves the clock on and taps, then reads
 * nodes by name and the trace of sounds, music and scene changes. The steps of a test build on
 * each other, because advanceTo takes a time since the start while advance adds to the present
 * one.
 */
#include <gtest/gtest.h>

#include "app/Keys.h"
#include "front/GamePlaySceneSelection.h"
#include "front/MainMenu.h"
#include "levels/common/LevelUp.h"
#include "promotion/exitMenu.h"
#include "tests/game/FrontTest.h"

using namespace front_test;

namespace {

// The fixture's selection has a board for each of the game's four levels.
constexpr unsigned kBoards = 4;

class SelectionTest : public FrontTest {
protected:
    // The selection as the first scene: both entering handlers run at t = 0.
    GamePlaySceneSelection* start() {
        engine->runWithScene(GamePlaySceneSelection::createScene());
        return selection();
    }
    GamePlaySceneSelection* selection() const {
        // Gives null as soon as another scene is running, so call it only while the selection is
        // on screen.
        return dynamic_cast<GamePlaySceneSelection*>(engine->runningScene()->children().front().get());
    }
    bool anyBoardArmed() const {
        // Boards are numbered from 1, in step with the node names "select1" to "select4".
        for (unsigned n = 1; n <= kBoards; ++n)
            if (selection()->boardIsArmed(n)) return true;
        return false;
    }
};

TEST_F(SelectionTest, EnteringAddsTheButtonsAndTheExitDialogButNoAdOverlayOnTheDesktop) {
    start();
    EXPECT_EQ(node("home")->position(), kHome);
    EXPECT_EQ(node("home")->localZ(), 1);
    EXPECT_EQ(node("apppromotionbtn")->scaleX(), 0.0f);
    EXPECT_FALSE(node("apppromotionbtn")->visible());
    EXPECT_EQ(countOf("ad"), 0u) << "no interstitial is asked for where none can show";
    // Stays false when no dialog is found or when its z orders differ, so one flag covers both
    // presence and place.
    bool dialog = false;
    for (auto& child : selection()->children()) {
        if (dynamic_cast<exitMenu*>(child.get())) dialog = child->localZ() == 30 && child->globalZ() == 10.0f;
        EXPECT_NE(child->localZ(), 33) << "the ad loading overlay";
    }
    EXPECT_TRUE(dialog);
    EXPECT_TRUE(musicFiles().empty()) << "the selection starts no music of its own";
}

TEST_F(SelectionTest, BoardsArmThreeSecondsAfterEnteringAndSlideInASecondLater) {
    start();
    // Just short of 3 s: a board that arms too early is caught here, one that arms late at the
    // next stop.
    advanceTo(2.95);
    EXPECT_FALSE(anyBoardArmed());
    EXPECT_NEAR(node("select1")->scaleX(), 0.8f, 1e-3);
    advanceTo(3.0);
    for (unsigned n = 1; n <= kBoards; ++n) EXPECT_TRUE(selection()->boardIsArmed(n)) << n;
    EXPECT_THAT(effectTimes("sounds/game-mode-choose.mp3"), AtTimes({3.0}));
    advanceTo(3.95);
    EXPECT_NEAR(node("select4")->scaleX(), 0.8f, 1e-3);
    advanceTo(4.5);
    EXPECT_NEAR(node("select4")->scaleX(), 1.0f, 1e-3) << "\"boardIn\" runs from 4 s";
    advanceTo(6.5);
    EXPECT_NEAR(node("select2")->opacity(), 180, 1) << "\"boardBlink\" runs from 6 s";
}

TEST_F(SelectionTest, HomeLeadsBackToTheTitleWhichStartsAfresh) {
    start();
    // With the gate closed the tap must have no effect at all: no scene change, and no sparkle
    // moved to the finger.
    keys::touchState.set(false);
    tap(kHome);
    EXPECT_EQ(countOf("scene"), 1u) << "the closed touch gate holds every touch";
    EXPECT_NE(node("sparkle")->position(), kHome);

    keys::touchState.set(true);
    tap(kHome);
    double left = effectTimes("sounds/selection.mp3").at(0);
    ASSERT_EQ(countOf("scene"), 2u);
    EXPECT_EQ(trace.of("scene")[1]["name"], "MainMenu");
    tap(kHome);
    // One sound in all proves two things: the tap at the closed gate was silent, and so is a
    // second tap once the scene is already leaving.
    EXPECT_EQ(effectTimes("sounds/selection.mp3").size(), 1u);

    advance(0.5);
    EXPECT_EQ(screen(), "MainMenu");
    EXPECT_EQ(musicFiles(), std::vector<std::string>{"bg.mp3"});
    advance(0.5);
    EXPECT_THAT(effectTimes("sounds/welcome.mp3"), AtTimes({left + 1.0})) << "0.5 s after the fade";
}

TEST_F(SelectionTest, EachPuppysIdleCycleRepeatsEveryTenAndAHalfSeconds) {
    start();
    // The fixture's puppies hold 10 after "ani1", -10 after "ani2" and 5 after "Breathing"; each
    // probe is 0.6 s after a step of the cycle (steps at 0.5, 4.0 and 7.5 s).
    const float cycle[3][kBoards] = {
        {10, 10, 10, -10},
        {5, 10, 5, 5},
        {-10, 10, -10, 10},
    };
    const double steps[3] = {0.5, 4.0, 7.5};
    for (int round = 0; round < 3; ++round) {
        for (int step = 0; step < 3; ++step) {
            // The last round's middle probe, for example, falls at 21 + 4.0 + 0.6 = 25.6 s. The
            // probes only ever move forward, and three rounds would reveal a cycle that drifts
            // from 10.5 s.
            advanceTo(10.5 * round + steps[step] + 0.6);
            for (unsigned n = 1; n <= kBoards; ++n) {
                auto* puppy = node("select" + std::to_string(n))->child("Dog");
                EXPECT_NEAR(puppy->rotation(), cycle[step][n - 1], 1e-3)
                    << "puppy " << n << " at " << engine->time();
            }
        }
    }
}

TEST_F(SelectionTest, SoundStateHoldsAcrossTheTitleAndTheSelection) {
    engine->runWithScene(MainMenu::createScene());
    // The sound button of the title; the selection has its own at x = 400.
    tap({760, 35});
    EXPECT_FALSE(keys::soundState.get());
    advanceTo(1.5);
    tap(kPlay);
    advance(2.0);
    ASSERT_EQ(screen(), "GamePlaySceneSelection");
    EXPECT_EQ(soundPicture(), "soundOff.png");
    EXPECT_EQ(audioRec->volume, 0.0f);

    tap({400, 35});
    EXPECT_TRUE(keys::soundState.get());
    EXPECT_EQ(soundPicture(), "soundOn.png");
    EXPECT_EQ(audioRec->volume, 1.0f);
    // One entry comes from the title and one from switching the sound on here, so entering the
    // selection muted added none.
    EXPECT_EQ(musicFiles(), (std::vector<std::string>{"bg.mp3", "bg.mp3"})) << "switching on restarts the tune";

    advance(0.5);
    tap(kHome);
    advance(0.5);
    ASSERT_EQ(screen(), "MainMenu");
    EXPECT_EQ(soundPicture(), "soundOn.png");
    EXPECT_EQ(musicFiles().size(), 3u) << "the title starts the music again";
}

}  // namespace
