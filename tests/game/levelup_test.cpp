/*
 * Checks the popup that finishing a level opens: when its star and heart particles start, when it
 * begins to take touches, and what a tap on the home button, on open space or on a hidden button
 * leads to. Each test starts with finish(), so the times given to advanceTo() count from the start
 * of the reward. The outcome is then read from recorded sounds and scene changes, stored keys and
 * the popup's own nodes. Tests that tap a working button first step to 1.5 s, because the popup
 * ignores touches until 1.48 s.
 */
#include <gtest/gtest.h>

#include "engine/content/Particles.h"
#include "tests/game/LevelTest.h"

using namespace level_test;
using front_test::AtTimes;

namespace {

class LevelUpTest : public LevelTest {
protected:
    // Level LEVEL as the first scene, finished at once: the popup's reward starts at t = 0.
    LevelUp* finish(int level) {
        // No tick runs between finishLevel() and the search below, so the popup has to be a child
        // of the current scene as soon as the call returns.
        start(level)->finishLevel();
        for (auto& child : current()->children())
            if (auto* popup = dynamic_cast<LevelUp*>(child.get())) return popup;
        // FAIL() would not compile here: it returns without a value, and this function returns a
        // pointer.
        ADD_FAILURE() << "no popup";
        return nullptr;
    }
    // The cast is unchecked, so NAME must be that of a particle node.
    eng::ParticleSystem* particles(const char* name) const {
        return static_cast<eng::ParticleSystem*>(node(name));
    }
};

TEST_F(LevelUpTest, RewardRunsStarsThenHeartsAndActivatesTheButtonsAt148Seconds) {
    LevelUp* popup = finish(1);
    EXPECT_FALSE(particles("star")->isActive());
    EXPECT_FALSE(particles("heart1")->isActive());

    advanceTo(0.30);
    EXPECT_FALSE(particles("star")->isActive());
    advanceTo(0.34);
    EXPECT_TRUE(particles("star")->isActive());
    EXPECT_FALSE(particles("heart1")->isActive());
    advanceTo(0.50);
    EXPECT_TRUE(particles("heart1")->isActive());
    EXPECT_FALSE(particles("heart0")->isActive()) << "\"heart0\" never emits";
    // 0.48 s falls between ticks: the call runs on the tick at 0.5 s.
    EXPECT_THAT(effectTimes("sounds/congratulation.mp3"), AtTimes({0.0, 0.5}));

    // The tap lands 0.08 s before the popup takes touches, so it must leave no sound and no second
    // scene behind.
    advanceTo(1.40);
    tap(kPopupHome);
    EXPECT_FALSE(popup->touchIsEnabled());
    EXPECT_TRUE(effectTimes("sounds/selection.mp3").empty()) << "touches while it animates make no sound";
    EXPECT_EQ(countOf("scene"), 1u);
    advanceTo(1.5);
    EXPECT_TRUE(popup->touchIsEnabled()) << "on the first tick after 1.48 s";
    EXPECT_NEAR(node("panel")->rotation(), -3, 0.5) << "\"TextAni\" loops from 1.48 s";
}

class PopupHomeTest : public LevelUpTest, public testing::WithParamInterface<int> {};

TEST_P(PopupHomeTest, StoresTheLevelAndGoesToTheSelection) {
    finish(GetParam());
    advanceTo(1.5);
    tap(kPopupHome);
    EXPECT_EQ(keys::HandPointerPosition.get(), GetParam());
    EXPECT_EQ(effectTimes("sounds/selection.mp3").size(), 1u);
    ASSERT_EQ(countOf("scene"), 2u);
    EXPECT_EQ(trace.of("scene")[1]["name"], "GamePlaySceneSelection");
    advance(0.6);
    EXPECT_EQ(screen(), "GamePlaySceneSelection");
}

INSTANTIATE_TEST_SUITE_P(Levels, PopupHomeTest, testing::Values(1, 2, 3));

TEST_F(LevelUpTest, ATouchOutsideTheButtonsOnlyPlaysTheSelectionSound) {
    // 99 is none of the levels used here, so a popup that stored its level, 2, would show.
    keys::HandPointerPosition.set(99);
    finish(2);
    advanceTo(1.5);
    size_t listeners = engine->events.listenerCount();
    tap(kOpenSpace);
    EXPECT_EQ(effectTimes("sounds/selection.mp3").size(), 1u);
    EXPECT_EQ(countOf("scene"), 1u);
    EXPECT_EQ(engine->events.listenerCount(), listeners);
    EXPECT_EQ(keys::HandPointerPosition.get(), 99);
    EXPECT_EQ(current()->reached, std::vector<Vec2>{kOpenSpace}) << "the popup never claims a touch";
}

TEST_F(LevelUpTest, AHiddenButtonDoesNotReact) {
    LevelUp* popup = finish(1);
    advanceTo(1.5);
    // Hidden only once the popup takes touches, which leaves the button's visibility as the one
    // reason for the tap to do nothing.
    popup->find("home")->setVisible(false);
    tap(kPopupHome);
    EXPECT_EQ(countOf("scene"), 1u);
    EXPECT_EQ(effectTimes("sounds/selection.mp3").size(), 1u);
}

}  // namespace

// The game's own "levelUpMenu_0.csb" under the test level.
class GamePopupTest : public LevelUpTest {
protected:
    GamePopupTest() {
        engine->files.setAssetRoot(PUPPY_ASSETS_DIR);
        engine->files.addSearchPath(PUPPY_TEST_DATA "/levels");
    }
};

TEST_F(GamePopupTest, ButtonsStayOutOfReachUntilTheRewardHasShownThemWhole) {
    LevelUp* popup = finish(1);
    const char* buttons[] = {"home", "replay", "next_btn"};
    for (const char* name : buttons) EXPECT_TRUE(popup->find(name)->worldBoundingBox().empty()) << name;

    advanceTo(1.5);
    ASSERT_TRUE(popup->touchIsEnabled());
    eng::Rect previous;
    for (const char* name : buttons) {
        eng::Node* button = popup->find(name);
        EXPECT_TRUE(button->visibleOnScreen()) << name;
        EXPECT_NEAR(button->scaleX(), 1.0f, 1e-3) << name << " has finished popping in";
        eng::Rect box = button->worldBoundingBox();
        EXPECT_GE(box.size.width, 64) << name << " is big enough for a small finger";
        EXPECT_TRUE(eng::Rect(0, 0, 960, 640).contains(box.center())) << name;
        // The names run from left to right: each button must begin beyond the right edge of the
        // one before it.
        EXPECT_GT(box.minX(), previous.maxX()) << name << " keeps clear of its neighbour";
        previous = box;
    }
    EXPECT_TRUE(popup->find("TextRibbon")->visibleOnScreen());
}
