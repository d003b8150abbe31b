// The step runner on a tiny level (tests/data/levels/StepLevel.csb): a tool at (160, 160) and a jar at
// (360, 160), 80 x 80 each, a head zone 200 x 200 from (600, 300), a button at (800, 100) and a
// progress bar. Its table has a contact step, a rubbing step, a contact step whose return runs on the
// layer, and a tap step that counts.
#include <gtest/gtest.h>

#include "app/Keys.h"
#include "app/Screen.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "levels/common/StepRunner.h"
#include "tests/game/LevelTest.h"

namespace {

using namespace steps;
using level_test::Vec2;

// Touch points are centres, found from the corner plus half the size: the tool at (160, 160), 80 x
// 80, gives (200, 200), and the head from (600, 300), 200 x 200, gives (700, 400).
constexpr Vec2 kTool{200, 200};
constexpr Vec2 kJar{400, 200};
constexpr Vec2 kHead{700, 400};
constexpr Vec2 kButton{840, 140};

// The rows link up by name: the chain of drop readies rub, rub readies jar, jar readies tap, and
// tap readies itself until its counter reaches 2. Renaming a step means changing each ready() that
// names it, since binding ends the program on an unknown one.
const std::vector<Step>& table() {
    static const std::vector<Step> rows = {
        {.name = "drop", .touched = "tool", .target = "head", .pickFrame = 10, .hand = Vec2{500, 300},
         .then = {wait(1.0), sound("sounds/done.mp3"), ready("rub")}, .readyLoop = "toolBlink",
         .back = {.to = Vec2{160, 160}}},
        {.name = "rub", .work = Work::Rub, .touched = "tool", .target = "head", .particles = {"spark"},
         .workSound = "sounds/work.mp3", .rub = {{"dirt", -1}}, .onFinish = {steps::opacity("dirt", 0)},
         .then = {move(steps::kTool, {160, 60}, 0.2), wait(0.5), ready("jar")}, .readyLoop = "toolBlink",
         .back = {.to = Vec2{160, 160}, .seconds = 0.4}},
        {.name = "jar", .touched = "jar", .target = "head", .heightAfterMove = true, .then = {ready("tap")},
         .readyLoop = "jarBlink",
         .back = {.closesGate = false, .onLayer = true, .after = {play("jarBlink", kLoop)}}},
        {.name = "tap", .work = Work::Tap, .touched = "button", .onFinish = {count("taps")},
         .then = {wait(0.5), ifCount("taps", 2, {sound("sounds/two.mp3")}, {ready("tap")})}, .keepsTouch = false},
    };
    return rows;
}

// Hands each touch to the runner and keeps its answer, so a test can drive the steps with plain
// touches and then read the runner, the scene and the timeline through public members.
class StepLevel : public LevelFrame {
public:
    // The runner receives this level while it is still being constructed, before root and timeline
    // have their initial values, so the scene wiring waits for init.
    StepLevel(const Routes& routes, const LevelRow& row) : LevelFrame(routes, row), runner(*this, table()) {}
    eng::Node* hand() const { return hintHand; }

    StepRunner runner;
    eng::Node* root = nullptr;
    eng::Timeline* timeline = nullptr;
    // Empty when no step took the last touch-down, false when a step took it without keeping the
    // touch, as the tap row does with keepsTouch = false.
    std::optional<bool> lastAnswer;

    // The order matters: the timeline needs the loaded scene, and bind comes last because it
    // checks the names in the table, animations included, against what has been registered by
    // then.
    void init(eng::phys::World* world) {
        root = addChild(eng::requireNode("StepLevel.csb"));
        initFrame(world, eng::requireChild(*root, "apppromotionbtn"));
        timeline = screen::attachPaused(*root, "StepLevel.csb");
        runner.addTimeline("scene", *timeline);
        eng::Node& bar = eng::requireChild(*root, "bar");
        // Hidden here, so that a visible bar in the rubbing test can only be the runner's doing.
        // The spark particles are stopped below for the same reason.
        bar.setVisible(false);
        runner.setProgressBar(bar, eng::requireChild(bar, "inner"));
        eng::requireParticles(*root, "spark").stopSystem();
        runner.bind(*root, "StepLevel.csb");
    }

protected:
    bool levelTouchBegan(const eng::Touch& touch, Vec2) override {
        lastAnswer = runner.touchBegan(touch.location);
        // A touch that no step took still answers true. Only a step's own answer can turn the
        // touch away.
        return lastAnswer.value_or(true);
    }
    void levelTouchMoved(const eng::Touch& touch, Vec2) override { runner.touchMoved(touch.location); }
    void levelTouchEnded(const eng::Touch&, Vec2) override { runner.touchEnded(); }
};

class StepRunnerTest : public level_test::LevelTest {
protected:
    // The scene owns the level and the fixture keeps a plain pointer. The cast relies on the level
    // being the scene's first child; with another node in front it would give null, and the tests
    // would dereference that.
    StepRunnerTest() {
        engine->runWithScene(LevelFrame::physicsSceneWith<StepLevel>(GameRoutes::game(), *levels::find(levels::table(), 1)));
        level = dynamic_cast<StepLevel*>(engine->runningScene()->children().front().get());
    }
    // Opens a step the way a finished step's chain does, so a test can start midway without
    // playing the earlier steps.
    void makeReady(const std::string& step) { level->runner.run({ready(step)}); }
    bool gateOpen() const { return keys::touchState.get(); }
    // The name must exist in the scene, because the result is dereferenced at once.
    eng::Node& at(const char* name) const { return *level->root->child(name); }
    // COUNT moves over the head, alternating either side of its centre.
    void rub(int count) {
        // Even moves go to x = 720 and odd ones to x = 680, both inside the head zone (600 to
        // 800), so each call adds COUNT moves in contact.
        for (int i = 0; i < count; ++i) move(kHead + Vec2{i % 2 ? -20.0f : 20.0f, 0});
    }

    StepLevel* level = nullptr;
};

TEST_F(StepRunnerTest, AContactStepPicksTheToolAndRunsItsChainFromTheFirstContact) {
    down(kTool);
    EXPECT_FALSE(level->runner.isHeld("drop")) << "nothing is ready yet";
    EXPECT_FALSE(level->lastAnswer.has_value());
    up(kTool);

    makeReady("drop");
    down(kTool);
    EXPECT_TRUE(level->runner.isHeld("drop"));
    EXPECT_EQ(level->timeline->currentFrame(), 10) << "paused at the pick-up frame";
    EXPECT_EQ(effectTimes("sounds/selection.mp3").size(), 1u);
    EXPECT_TRUE(level->hand()->visible());
    move({300, 250});
    EXPECT_EQ(at("tool").position(), (Vec2{300, 250})) << "the tool follows the finger";
    move(kHead);
    // Taken before any further tick, since the chain's one-second wait counts from this contact.
    // The move and the lift below use two of its 30 ticks, so advancing a full second passes its
    // end.
    const double contact = engine->time();
    EXPECT_FALSE(level->runner.isReady("drop"));
    EXPECT_FALSE(level->runner.isHeld("drop"));
    EXPECT_FALSE(level->hand()->visible());
    move({300, 300});
    EXPECT_EQ(at("tool").position(), kHead) << "after the contact the finger no longer drags it";
    up({300, 300});
    advance(1.0);
    EXPECT_THAT(effectTimes("sounds/done.mp3"), front_test::AtTimes({contact + 1.0}));
    EXPECT_TRUE(level->runner.isReady("rub"));
}

// A list made for one call is gone before its wait ends: the runner keeps its own copy.
TEST_F(StepRunnerTest, ATemporaryListRunsPastItsWait) {
    level->runner.run({wait(0.1), ready("jar")});
    EXPECT_FALSE(level->runner.isReady("jar"));
    advance(0.2);
    EXPECT_TRUE(level->runner.isReady("jar"));
}

// A level that hands over a list per call keeps only the lists whose chains still run: one without a
// wait is let go at once, one with a wait (its branches and chains on other nodes too) when its last
// chain ends or is stopped.
TEST_F(StepRunnerTest, AHandedListIsHeldOnlyWhileAChainRunsIt) {
    StepRunner& runner = level->runner;
    for (int i = 0; i < 1000; ++i) runner.run({count("atOnce")});
    EXPECT_EQ(runner.counter("atOnce"), 1000);
    EXPECT_EQ(runner.heldLists(), 0u);

    for (int i = 0; i < 1000; ++i) runner.run({wait(0.1), count("waited")});
    EXPECT_EQ(runner.heldLists(), 1000u);
    advance(0.2);
    EXPECT_EQ(runner.counter("waited"), 1000);
    EXPECT_EQ(runner.heldLists(), 0u);

    // The counter stands at 1000 from the loop above, so the first list is chosen after 0.1 s and
    // its own wait runs until 0.3 s. The check at 0.2 s falls inside that wait.
    runner.run({wait(0.1), ifCount("waited", 1000, {wait(0.2), count("branch")}, {})});
    // The outer list has no wait of its own, yet it must stay held, because the chain it started
    // on the jar still reads from it.
    runner.run({chainOn("jar", {wait(0.3), count("onJar")})});
    advance(0.2);
    EXPECT_EQ(runner.heldLists(), 2u) << "the branch and the jar's chain still run";
    advance(0.2);
    EXPECT_EQ(runner.counter("branch"), 1);
    EXPECT_EQ(runner.counter("onJar"), 1);
    EXPECT_EQ(runner.heldLists(), 0u);

    runner.run({wait(1.0), count("stopped")});
    // The list was run on the level itself, so stopping the level's actions ends its chain.
    // Advancing 1.1 s, past the wait, then shows that the count never happens.
    level->stopAllActions();
    EXPECT_EQ(runner.heldLists(), 0u) << "a stopped chain lets its list go";
    advance(1.1);
    EXPECT_EQ(runner.counter("stopped"), 0);
}

TEST_F(StepRunnerTest, RubbingFillsTheBarInContactAndTheMoveThatFindsItFullFinishes) {
    makeReady("rub");
    down(kTool);
    move(kHead);
    // With the move onto the head this makes 100 moves in contact.
    rub(99);
    // Off the head nothing is added. If this move counted, the bar would be full one move early
    // and the last rub would already finish the step.
    move({300, 300});
    move(kHead);
    // One move back and 149 more bring the total to 250. The dirt loses 1 of opacity per move, so
    // 255 - 250 leaves 5.
    rub(149);
    EXPECT_NEAR(level->runner.progress(), 1.0, 1e-4) << "250 moves in contact";
    EXPECT_EQ(at("dirt").opacity(), 5);
    EXPECT_EQ(effectTimes("sounds/work.mp3").size(), 1u) << "the work sound starts once, off the head too";
    EXPECT_TRUE(static_cast<eng::ParticleSystem&>(at("spark")).isActive());
    EXPECT_TRUE(at("bar").visible());

    // Move 251 finds the bar full and finishes the step; onFinish then sets the remaining opacity
    // to 0.
    move(kHead);
    EXPECT_FALSE(level->runner.isReady("rub"));
    EXPECT_FALSE(level->runner.isWorking());
    EXPECT_EQ(level->runner.progress(), 0.0f);
    EXPECT_FALSE(at("bar").visible());
    EXPECT_EQ(at("dirt").opacity(), 0);
    EXPECT_EQ(effectTimes("sounds/completion.mp3").size(), 1u);
    up(kHead);
    advance(0.2);
    EXPECT_EQ(at("tool").position(), (Vec2{160, 60})) << "the finish chain runs on the tool";
    // The finish chain takes 0.2 + 0.5 s, or 21 ticks. The lift and the two advances give 22.
    advance(0.5);
    EXPECT_TRUE(level->runner.isReady("jar"));
}

TEST_F(StepRunnerTest, ALiftMidwayTakesTheToolBackAndKeepsTheProgress) {
    makeReady("rub");
    down(kTool);
    move(kHead);
    rub(99);
    up(kHead);
    EXPECT_FALSE(level->runner.isHeld("rub"));
    EXPECT_TRUE(level->runner.isReady("rub"));
    EXPECT_FALSE(gateOpen()) << "closed while the tool glides back";
    // The return lasts 0.4 s, or 12 ticks. This advances 11, so the gate must still be closed, and
    // the single tick after it opens the gate.
    advance(0.4 - 1.0 / 30);
    EXPECT_FALSE(gateOpen());
    tick();
    EXPECT_TRUE(gateOpen());
    EXPECT_EQ(at("tool").position(), (Vec2{160, 160}));
    EXPECT_TRUE(level->timeline->playing()) << "the ready loop plays again";

    down(kTool);
    // 100 of 250 moves give 0.4, and the dirt stands at 255 - 100 = 155. Both are read before any
    // new move, so they can only come from the first pick-up.
    EXPECT_NEAR(level->runner.progress(), 0.4, 1e-4) << "a hundred moves, kept";
    EXPECT_EQ(at("dirt").opacity(), 155);
    move(kHead);
    EXPECT_EQ(effectTimes("sounds/work.mp3").size(), 2u) << "a new pick-up starts the work sound again";
}

TEST_F(StepRunnerTest, AToolAtTheHeightLimitGoesBackOnTheNextMoveAndAJarOnTheVeryMove) {
    makeReady("drop");
    down(kTool);
    // The drop row reads the height before moving, so this move still sees the low position and
    // carries the tool up. The next move reads 600 and sends it back, although the finger is low
    // again by then.
    move({200, 600});
    EXPECT_TRUE(level->runner.isHeld("drop")) << "the height is read before the tool moves";
    move({200, 300});
    EXPECT_FALSE(level->runner.isHeld("drop"));
    EXPECT_TRUE(level->runner.isReady("drop"));
    advance(0.2);
    EXPECT_EQ(at("tool").position(), (Vec2{160, 160}));
    move({250, 250});
    EXPECT_EQ(at("tool").position(), (Vec2{160, 160})) << "that finger no longer drags it";
    up({250, 250});

    level->runner.run({ready("jar")});
    down(kJar);
    // The jar row sets heightAfterMove, so the new height counts within this same move.
    move({400, 560});
    EXPECT_FALSE(level->runner.isHeld("jar")) << "read after the move";
    EXPECT_TRUE(gateOpen()) << "this return leaves the gate open";
    up({400, 560});
}

TEST_F(StepRunnerTest, ATakenBackToolPickedAgainStaysInTheHand) {
    makeReady("jar");
    down(kJar);
    move({400, 300});
    up({400, 300});
    tick();
    // The jar is already gliding back, so the touch aims at where it is now and not at its rack.
    // It can be caught because this return does not close the gate.
    down(at("jar").worldBoundingBox().center());
    EXPECT_TRUE(level->runner.isHeld("jar"));
    // Long enough for the abandoned return to have ended. Were it still running, it would pull the
    // jar from the hand and start the blink loop from its after list.
    advance(0.3);
    move({450, 260});
    EXPECT_EQ(at("jar").position(), (Vec2{450, 260}));
    EXPECT_FALSE(level->timeline->playing()) << "the stale return did not play its ready loop";
    up({450, 260});
    // The jar row names no place to return to, so the position it had at binding, (360, 160), is
    // used.
    advance(0.2);
    EXPECT_EQ(at("jar").position(), (Vec2{360, 160})) << "its rack: where it rested at set-up";
}

TEST_F(StepRunnerTest, ATapAnswersOnceAndItsChainBranchesOnACounter) {
    makeReady("tap");
    down(kButton);
    EXPECT_EQ(level->lastAnswer, std::optional<bool>(false)) << "the touch is not kept";
    up(kButton);
    // This tap falls inside the 0.5 s wait of the first one. It must neither play the selection
    // sound nor count, or the next accepted tap would not be the second.
    tap(kButton);
    EXPECT_EQ(effectTimes("sounds/selection.mp3").size(), 1u) << "not ready during its chain";
    advance(0.5);
    EXPECT_TRUE(level->runner.isReady("tap")) << "first round: the count is 1";
    down(kButton);
    // Read before the lift's tick, because the wait starts at the touch-down. The count is now 2,
    // so the chain plays the sound and does not ready the step again.
    const double second = engine->time();
    up(kButton);
    advance(0.5);
    EXPECT_EQ(level->runner.counter("taps"), 2);
    EXPECT_THAT(effectTimes("sounds/two.mp3"), front_test::AtTimes({second + 0.5}));
    EXPECT_FALSE(level->runner.isReady("tap"));
}

TEST_F(StepRunnerTest, WhatATableNamesAndTheSceneLacksEndsTheProgramAtBinding) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each table has a single wrong name and is otherwise valid, so the message checked below can
    // only come from that name.
    static const std::vector<Step> noNode = {{.name = "x", .touched = "tool", .target = "nowhere/at/all"}};
    static const std::vector<Step> noAnimation = {
        {.name = "x", .touched = "tool", .target = "head", .then = {play("dance")}}};
    static const std::vector<Step> noStep = {{.name = "x", .touched = "tool", .target = "head", .then = {ready("y")}}};
    // Requires an orderly exit with this status; a crash by signal would not match.
    const auto missing = testing::ExitedWithCode(eng::kMissingContentStatus);
    StepRunner a(*level, noNode), b(*level, noAnimation), c(*level, noStep);
    // Without the timeline the second runner would have no animations at all, and its failure
    // would not show that "dance" in particular is missing.
    for (StepRunner* runner : {&a, &b, &c}) runner->addTimeline("scene", *level->timeline);
    // The bind runs in a child process, so the test's own process goes on to the next check with
    // its level untouched.
    EXPECT_EXIT(a.bind(*level->root, "StepLevel.csb"), missing, "StepLevel.csb: no node \"nowhere/at/all\"");
    EXPECT_EXIT(b.bind(*level->root, "StepLevel.csb"), missing, "no animation \"dance\"");
    EXPECT_EXIT(c.bind(*level->root, "StepLevel.csb"), missing, "no step \"y\"");
}

}  // namespace
