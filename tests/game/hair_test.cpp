// The hair-salon level on its real assets: the opening, interrupted rubbing, the height rule, the
// bottles and the touch gate, the finish chains, and the home button.
#include <gtest/gtest.h>

#include <functional>

#include "app/Keys.h"
#include "engine/content/Timeline.h"
#include "front/GameRoutes.h"
#include "levels/hair/GamePlaySceneHairSpa.h"
#include "tests/game/FrontTest.h"

namespace {

using eng::Vec2;
using Level = GamePlaySceneHairSpa;

constexpr int kComb = 2;
constexpr int kJug = 4;
constexpr double kTick = 1.0 / 30;

// How the child plays each of the thirteen pick-ups, in order: the node touched, the target, and the
// flag that says it is ready (a tool step's index, or a bottle's).
struct Play {
    const char* tool;
    const char* target;
    int step;    // -1 for a bottle
    int bottle;  // -1 for a tool step
};
constexpr Play kPlays[] = {
    {"scessor", "dummy", 0, -1}, {"jell", "dummy", 1, -1},    {"comb", "dummy", 2, -1},  {"dryer", "dummy", 3, -1},
    {"jug", "bowl", 4, -1},      {"bottle1", "bowl", -1, 0},  {"bottle2", "bowl", -1, 1}, {"bottle3", "bowl", -1, 2},
    {"brush", "bowl", 5, -1},    {"brush", "dummy", 6, -1},   {"comb", "dummy", 7, -1},  {"spray", "dummy", 8, -1},
    {"dryer", "dummy", 9, -1},
};

class HairTest : public front_test::FrontTest {
protected:
    HairTest() {
        engine->files.setAssetRoot(PUPPY_ASSETS_DIR);
        engine->runWithScene(GameRoutes::game().level(1));
    }

    Level* level() const { return dynamic_cast<Level*>(engine->runningScene()->children().front().get()); }
    Vec2 at(const char* name) const { return node(name)->worldBoundingBox().center(); }
    bool ready(const Play& p) const { return p.step >= 0 ? level()->stepIsReady(p.step) : level()->bottleIsReady(p.bottle); }
    bool held(const Play& p) const { return p.step >= 0 ? level()->stepIsHeld(p.step) : level()->bottleIsHeld(p.bottle); }
    bool gateOpen() const { return keys::touchState.get(); }
    int opacityOf(const char* name) const { return node(name)->opacity(); }

    // Rubs COUNT moves over the target of P, alternating 20 points either side of its centre.
    void rub(const Play& p, int count) {
        for (int i = 0; i < count; ++i) move(at(p.target) + Vec2{i % 2 ? -20.0f : 20.0f, 0});
    }
    // Plays pick-up N to its end (contact, or rubbing until the tool lets go) and lifts the finger.
    void play(int n) {
        const Play& p = kPlays[n];
        advanceUntil([&] { return ready(p) && gateOpen(); });
        down(at(p.tool));
        move(at(p.target));
        for (int i = 0; i < 300 && held(p); ++i) rub(p, 1);
        up(at(p.target));
    }
    // Plays every pick-up before N and waits until N is ready.
    void reach(int n) {
        for (int i = 0; i < n; ++i) play(i);
        advanceUntil([&] { return ready(kPlays[n]) && gateOpen(); });
    }
    size_t effectsOf(const std::string& file) const { return effectTimes(file).size(); }
};

TEST_F(HairTest, OpensWithTheStartingLookAndReadiesTheScissorsAfterSixSeconds) {
    EXPECT_EQ(opacityOf("hairBefore"), 255);
    EXPECT_EQ(opacityOf("roughHairBone"), 255);
    for (const char* layer : {"hairAfter", "hairJel", "hairColor", "hairStyle"}) EXPECT_EQ(opacityOf(layer), 0) << layer;
    EXPECT_FALSE(node("dryer1")->visible());
    EXPECT_FALSE(node("bar")->visible());
    EXPECT_EQ(node("apppromotionbtn")->scaleX(), 0.0f);

    advance(6.0 - kTick);
    tap(at("scessor"));
    EXPECT_FALSE(level()->stepIsHeld(0)) << "not ready before 6 s";
    EXPECT_EQ(effectTimes("sounds/tool/startHair.mp3"), std::vector<double>{4.0});
    EXPECT_TRUE(level()->stepIsReady(0));
    down(at("scessor"));
    EXPECT_TRUE(level()->stepIsHeld(0));
    EXPECT_EQ(level()->timeline()->currentFrame(), 115);
    advance(1.0);
    eng::Node* hand = node("hintHand");
    EXPECT_TRUE(hand->visible());
    EXPECT_NEAR(hand->position().x, 590, 3) << "it sways at the head";
    EXPECT_NEAR(hand->position().y, 510, 6);
}

TEST_F(HairTest, AnInterruptedRubbingStepKeepsItsFillAndOpacitiesAndEndsOnThe251stMoveInContact) {
    reach(kComb);
    const Play& comb = kPlays[kComb];
    down(at("comb"));
    move(at("dummy"));
    rub(comb, 99);
    move({100, 300});  // off the head: the work goes on, no progress
    rub(comb, 1);
    EXPECT_EQ(effectsOf("sounds/tool/combing.mp3"), 1u) << "coming back does not restart the working sound";
    up(at("dummy"));
    advance(0.2);
    EXPECT_EQ(node("comb")->position(), (Vec2{570, 84})) << "back on its rack";
    EXPECT_FALSE(level()->isWorking());
    EXPECT_NEAR(level()->progress(), 101 * 0.004, 1e-4);
    EXPECT_EQ(opacityOf("hairBefore"), 255 - 101);
    EXPECT_EQ(opacityOf("hairAfter"), 101);
    EXPECT_TRUE(node("bar")->visible());

    down(at("comb"));
    move(at("dummy"));
    rub(comb, 148);
    EXPECT_TRUE(level()->stepIsHeld(kComb)) << "250 increments fill the bar";
    EXPECT_EQ(effectsOf("sounds/completion.mp3"), 0u);
    rub(comb, 1);
    EXPECT_FALSE(level()->stepIsHeld(kComb));
    EXPECT_FALSE(level()->stepIsReady(kComb));
    EXPECT_EQ(effectsOf("sounds/completion.mp3"), 1u);
    EXPECT_EQ(opacityOf("hairAfter"), 255);
    EXPECT_EQ(opacityOf("hairBefore"), 0);
    EXPECT_EQ(level()->progress(), 0.0f);
    EXPECT_FALSE(node("bar")->visible());
}

TEST_F(HairTest, AToolRaisedTo544GoesBackOnTheNextMoveAndThatFingerNoLongerDragsIt) {
    reach(0);
    down(at("scessor"));
    move({100, 600});
    EXPECT_TRUE(level()->stepIsHeld(0)) << "the height is read before the tool moves";
    move({100, 300});
    EXPECT_FALSE(level()->stepIsHeld(0));
    EXPECT_TRUE(level()->stepIsReady(0));
    EXPECT_FALSE(gateOpen()) << "closed while it flies home";
    advance(0.2);
    EXPECT_TRUE(gateOpen());
    EXPECT_EQ(node("scessor")->position(), (Vec2{315, 134}));
    move({200, 200});
    EXPECT_EQ(node("scessor")->position(), (Vec2{315, 134}));
    up({200, 200});
}

TEST_F(HairTest, ABottleRaisedTo544GoesBackOnTheVeryMove) {
    reach(5);
    down(at("bottle1"));
    move({585, 560});
    EXPECT_FALSE(level()->bottleIsHeld(0));
    EXPECT_TRUE(level()->bottleIsReady(0));
    EXPECT_TRUE(gateOpen()) << "a bottle's return leaves the gate open";
    advance(0.2);
    EXPECT_EQ(node("bottle1")->position(), (Vec2{585, 125}));
    up({585, 560});
}

TEST_F(HairTest, OnlyTheReadyBottleCanBePickedAndTheGateStaysClosedWhileItPours) {
    reach(5);
    eng::Rect first = node("bottle1")->worldBoundingBox(), second = node("bottle2")->worldBoundingBox();
    Vec2 onSecondOnly{second.maxX() - 2, second.center().y};
    ASSERT_FALSE(first.contains(onSecondOnly));
    size_t selections = effectsOf("sounds/selection.mp3");
    down(onSecondOnly);
    EXPECT_FALSE(level()->bottleIsHeld(1));
    EXPECT_FALSE(level()->bottleIsHeld(0));
    EXPECT_EQ(effectsOf("sounds/selection.mp3"), selections);
    up(onSecondOnly);

    down(at("bottle1"));
    move(at("bowl"));
    double poured = engine->time();
    up(at("bowl"));
    EXPECT_FALSE(gateOpen());
    advance(2.0);
    down(at("bottle1"));
    EXPECT_FALSE(level()->bottleIsHeld(0));
    up(at("bottle1"));
    advanceUntil([&] { return gateOpen(); });
    EXPECT_NEAR(engine->time() - poured, 4.0, 1e-6);
    EXPECT_TRUE(level()->bottleIsReady(1));
    EXPECT_FALSE(level()->bottleIsReady(0));
}

TEST_F(HairTest, TheBrushIsReadySixSecondsAfterTheLastBottle) {
    reach(7);
    down(at("bottle3"));
    move(at("bowl"));
    double poured = engine->time();
    up(at("bowl"));
    advanceUntil([&] { return level()->stepIsReady(5); });
    EXPECT_NEAR(engine->time() - poured, 6.0, 1e-6);
}

TEST_F(HairTest, LiftingAfterAFinishedRubbingStepReturnsNothing) {
    reach(kComb);
    down(at("comb"));
    move(at("dummy"));
    rub(kPlays[kComb], 250);
    ASSERT_FALSE(level()->stepIsHeld(kComb));
    size_t stops = countOf("effects_stop_all");
    up(at("dummy"));
    EXPECT_TRUE(gateOpen());
    EXPECT_EQ(countOf("effects_stop_all"), stops);
    advance(0.2);
    EXPECT_EQ(node("comb")->position(), (Vec2{547, 84})) << "its finish position, not its rack";
    advance(1.5);
    EXPECT_TRUE(level()->stepIsReady(3)) << "the dryer, 1.7 s after the finish";
}

TEST_F(HairTest, AContactStepTakesOneContactAndIgnoresLaterMovesAndTheLift) {
    reach(kJug);
    down(at("jug"));
    move(at("bowl"));
    double contact = engine->time();
    EXPECT_FALSE(level()->stepIsHeld(kJug));
    EXPECT_FALSE(level()->stepIsReady(kJug));
    Vec2 left = node("jug")->position();
    move({100, 400});
    up({100, 400});
    EXPECT_EQ(node("jug")->position(), left);
    EXPECT_TRUE(gateOpen());
    advanceUntil([&] { return level()->bottleIsReady(0); });
    EXPECT_NEAR(engine->time() - contact, 7.2, 1e-6);
}

TEST_F(HairTest, HomeStopsTheLayersChainsSoTheOpeningNeverEnds) {
    advance(1.0);
    ASSERT_GT(level()->runningActionCount(), 0u);
    Level* leaving = level();
    tap(at("home"));
    EXPECT_EQ(leaving->runningActionCount(), 0u);
    advance(5.0);
    EXPECT_EQ(screen(), "GamePlaySceneSelection");
    EXPECT_EQ(effectsOf("sounds/tool/startHair.mp3"), 0u);
}

// The contact's chain runs on the tool node and starts the work sound 0.4 s in: leaving before that
// must not carry it into the next screen, by home or by next.
TEST_F(HairTest, LeavingWithinATouchOfTheFirstContactCarriesNoToolSoundAway) {
    for (const char* button : {"home", "next"}) {
        SCOPED_TRACE(button);
        engine->runWithScene(GameRoutes::game().level(1));
        reach(0);
        down(at("scessor"));
        move(at("dummy"));
        up(at("dummy"));
        tap(at(button));
        advance(3.0);
        EXPECT_EQ(effectsOf("sounds/tool/scessor.mp3"), 0u);
        EXPECT_NE(screen(), "GamePlaySceneHairSpa");
    }
}

}  // namespace
