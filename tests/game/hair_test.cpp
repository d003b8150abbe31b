// The hair-salon level on its real assets: the opening, interrupted rubbing, the height rule, the
// bottles and the touch gate, the finish chains, and the home button.
#include <gtest/gtest.h>

#include "engine/content/Timeline.h"
#include "levels/hair/GamePlaySceneHairSpa.h"
#include "tests/game/LevelPlay.h"

namespace {

using eng::Vec2;

// One step of the clock; advancing to 6.0 - kTick stops on the last tick before the scissors are
// ready.
constexpr double kTick = 1.0 / 30;

class HairTest : public level_play::LevelPlay<GamePlaySceneHairSpa> {
protected:
    HairTest() { start(1); }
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
    EXPECT_FALSE(held("scissors")) << "not ready before 6 s";
    EXPECT_EQ(effectTimes("sounds/tool/startHair.mp3"), std::vector<double>{4.0});
    // No advance stands between the tap and this check: the tap's own events carry the clock over
    // the last tick to 6 s.
    EXPECT_TRUE(ready("scissors"));
    down(at("scessor"));
    EXPECT_TRUE(held("scissors"));
    EXPECT_EQ(level()->timeline()->currentFrame(), 115);
    advance(1.0);
    eng::Node* hand = node("hintHand");
    EXPECT_TRUE(hand->visible());
    EXPECT_NEAR(hand->position().x, 590, 3) << "it sways at the head";
    EXPECT_NEAR(hand->position().y, 510, 6);
}

// Moves in contact are what count. Landing on the head is the first, then 99 and 1 more make 101
// before the break; the second visit adds 1 + 148 to reach 250, and one further move ends the
// step.
TEST_F(HairTest, AnInterruptedRubbingStepKeepsItsFillAndOpacitiesAndEndsOnThe251stMoveInContact) {
    reach("comb");
    down(at("comb"));
    move(at("dummy"));
    rub("comb", 99);
    move({100, 300});  // off the head: the work goes on, no progress
    rub("comb", 1);
    EXPECT_EQ(effectsOf("sounds/tool/combing.mp3"), 1u) << "coming back does not restart the working sound";
    up(at("dummy"));
    advance(0.2);
    EXPECT_EQ(node("comb")->position(), (Vec2{570, 84})) << "back on its rack";
    EXPECT_FALSE(level()->isWorking());
    // Each move in contact adds 0.004 to the bar and shifts one unit of opacity, so 101 moves give
    // 0.404, with hairBefore down to 154 and hairAfter up to 101. The return to the rack must
    // leave all three alone.
    EXPECT_NEAR(level()->progress(), 101 * 0.004, 1e-4);
    EXPECT_EQ(opacityOf("hairBefore"), 255 - 101);
    EXPECT_EQ(opacityOf("hairAfter"), 101);
    EXPECT_TRUE(node("bar")->visible());

    down(at("comb"));
    move(at("dummy"));
    rub("comb", 148);
    // 250 x 0.004 is exactly a full bar, yet the step ends on the move after it, which finds the
    // bar already full.
    EXPECT_TRUE(held("comb")) << "250 increments fill the bar";
    EXPECT_EQ(effectsOf("sounds/completion.mp3"), 0u);
    rub("comb", 1);
    EXPECT_FALSE(held("comb"));
    EXPECT_FALSE(ready("comb"));
    EXPECT_EQ(effectsOf("sounds/completion.mp3"), 1u);
    // Counting alone would leave this at 250 and hairBefore at 5; the finish has to set the end
    // values outright.
    EXPECT_EQ(opacityOf("hairAfter"), 255);
    EXPECT_EQ(opacityOf("hairBefore"), 0);
    EXPECT_EQ(level()->progress(), 0.0f);
    EXPECT_FALSE(node("bar")->visible());
}

TEST_F(HairTest, AToolRaisedTo544GoesBackOnTheNextMoveAndThatFingerNoLongerDragsIt) {
    reach("scissors");
    down(at("scessor"));
    move({100, 600});
    EXPECT_TRUE(held("scissors")) << "the height is read before the tool moves";
    // This move is low, but the tool still stands at 600 from the move before, and that height is
    // what sends it home.
    move({100, 300});
    EXPECT_FALSE(held("scissors"));
    EXPECT_TRUE(ready("scissors"));
    EXPECT_FALSE(gateOpen()) << "closed while it flies home";
    advance(0.2);
    EXPECT_TRUE(gateOpen());
    EXPECT_EQ(node("scessor")->position(), (Vec2{315, 134}));
    // The same finger is still down and moves on; the tool must stay on its rack until a new press
    // picks it up.
    move({200, 200});
    EXPECT_EQ(node("scessor")->position(), (Vec2{315, 134}));
    up({200, 200});
}

TEST_F(HairTest, ABottleRaisedTo544GoesBackOnTheVeryMove) {
    reach("bottle1");
    down(at("bottle1"));
    // Unlike the scissors, a bottle is checked at its new height, so this single move to 560 is
    // enough.
    move({585, 560});
    EXPECT_FALSE(held("bottle1"));
    EXPECT_TRUE(ready("bottle1"));
    EXPECT_TRUE(gateOpen()) << "a bottle's return leaves the gate open";
    advance(0.2);
    EXPECT_EQ(node("bottle1")->position(), (Vec2{585, 125}));
    up({585, 560});
}

TEST_F(HairTest, OnlyTheReadyBottleCanBePickedAndTheGateStaysClosedWhileItPours) {
    reach("bottle1");
    eng::Rect first = node("bottle1")->worldBoundingBox(), second = node("bottle2")->worldBoundingBox();
    // Two units inside the second bottle's right edge. The assertion below makes sure the first
    // bottle's box does not cover the point, or the ready bottle would be picked and the test
    // would say nothing.
    Vec2 onSecondOnly{second.maxX() - 2, second.center().y};
    ASSERT_FALSE(first.contains(onSecondOnly));
    size_t selections = effectsOf("sounds/selection.mp3");
    down(onSecondOnly);
    EXPECT_FALSE(held("bottle2"));
    EXPECT_FALSE(held("bottle1"));
    EXPECT_EQ(effectsOf("sounds/selection.mp3"), selections);
    up(onSecondOnly);

    down(at("bottle1"));
    move(at("bowl"));
    // Read before the lift, because it is the lift over the bowl that starts the pouring and its 4
    // s.
    double poured = engine->time();
    up(at("bowl"));
    EXPECT_FALSE(gateOpen());
    advance(2.0);
    // Halfway through the 4 s, so a press that did get through would find the gate still meant to
    // be closed.
    down(at("bottle1"));
    EXPECT_FALSE(held("bottle1"));
    up(at("bottle1"));
    advanceUntil([&] { return gateOpen(); });
    EXPECT_NEAR(engine->time() - poured, 4.0, 1e-6);
    EXPECT_TRUE(ready("bottle2"));
    EXPECT_FALSE(ready("bottle1"));
}

TEST_F(HairTest, TheBrushIsReadySixSecondsAfterTheLastBottle) {
    reach("bottle3");
    down(at("bottle3"));
    move(at("bowl"));
    double poured = engine->time();
    up(at("bowl"));
    advanceUntil([&] { return ready("brushDip"); });
    EXPECT_NEAR(engine->time() - poured, 6.0, 1e-6);
}

TEST_F(HairTest, LiftingAfterAFinishedRubbingStepReturnsNothing) {
    reach("comb");
    down(at("comb"));
    move(at("dummy"));
    // The move onto the head was the first in contact, so 250 more make the 251 that finish the
    // step with the finger still down.
    rub("comb", 250);
    ASSERT_FALSE(held("comb"));
    size_t stops = countOf("effects_stop_all");
    up(at("dummy"));
    EXPECT_TRUE(gateOpen());
    // A lift that sent the tool back would stop the effects again; an unchanged count shows that
    // it did nothing.
    EXPECT_EQ(countOf("effects_stop_all"), stops);
    advance(0.2);
    EXPECT_EQ(node("comb")->position(), (Vec2{547, 84})) << "its finish position, not its rack";
    advance(1.5);
    EXPECT_TRUE(ready("dryer")) << "the dryer, 1.7 s after the finish";
}

TEST_F(HairTest, AContactStepTakesOneContactAndIgnoresLaterMovesAndTheLift) {
    reach("jug");
    down(at("jug"));
    move(at("bowl"));
    double contact = engine->time();
    // The jug is let go by the contact itself, while the finger is still down; the move and lift
    // that follow have nothing to carry.
    EXPECT_FALSE(held("jug"));
    EXPECT_FALSE(ready("jug"));
    Vec2 left = node("jug")->position();
    move({100, 400});
    up({100, 400});
    EXPECT_EQ(node("jug")->position(), left);
    EXPECT_TRUE(gateOpen());
    advanceUntil([&] { return ready("bottle1"); });
    EXPECT_NEAR(engine->time() - contact, 7.2, 1e-6);
}

TEST_F(HairTest, HomeStopsTheLayersChainsSoTheOpeningNeverEnds) {
    advance(1.0);
    ASSERT_GT(level()->runningActionCount(), 0u);
    // Kept because the outgoing level is asked for its actions right after the tap, while the fade
    // still has it alive.
    GamePlaySceneHairSpa* leaving = level();
    tap(at("home"));
    EXPECT_EQ(leaving->runningActionCount(), 0u);
    // The opening's sound is due at 4 s. One second before the tap and five after it run past
    // that, so silence means the chain was cut.
    advance(5.0);
    EXPECT_EQ(screen(), "GamePlaySceneSelection");
    EXPECT_EQ(effectsOf("sounds/tool/startHair.mp3"), 0u);
}

// The contact's chain runs on the tool node and starts the work sound 0.4 s in: leaving before that
// must not carry it into the next screen, by home or by next.
TEST_F(HairTest, LeavingWithinATouchOfTheFirstContactCarriesNoToolSoundAway) {
    for (const char* button : {"home", "next"}) {
        SCOPED_TRACE(button);
        // A fresh level for each button, as the first round has already left for another screen.
        start(1);
        reach("scissors");
        down(at("scessor"));
        move(at("dummy"));
        up(at("dummy"));
        // Follows the lift with no advance between, so the button is hit before the 0.4 s are up;
        // the 3 s after it leave ample time for a sound that had survived.
        tap(at(button));
        advance(3.0);
        EXPECT_EQ(effectsOf("sounds/tool/scessor.mp3"), 0u);
        EXPECT_NE(screen(), "GamePlaySceneHairSpa");
    }
}

}  // namespace
