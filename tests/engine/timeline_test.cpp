/*
 * Checks timelines, which drive the nodes of a tree from the keyed tracks of a scene file. The
 * fixture loads the tree, attach() puts a timeline on its root, and play or pauseAt chooses the
 * frames to apply. Several tests call update directly through step, so the elapsed time is exact;
 * those that put the tree into a running scene use advance and let the engine move the timelines.
 * Expected values follow from seconds times the file's rate.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneFile.h"
#include "engine/core/Sprite.h"
#include "tests/support/EngineTest.h"

using eng::Node;
using eng::Timeline;

namespace {

// story.csb: "first" (0..60) moves "a" from x 0 to 60, scales the root 1 -> 3 (ease in) and steps
// "a/c" to opacity 0 at frame 30; "second" (100..160) turns "b" 0 -> 60 degrees, hides it at 130 and
// swaps its picture at 150; "tail" (200..220) has no keys; "intro" is "first" looping from frame 30.
// One track names a missing node "ghost".
class TimelineTest : public eng::test::EngineTest {
protected:
    TimelineTest() {
        // The search path has to be added before the story is loaded by its bare name.
        engine->files.addSearchPath(PUPPY_TEST_DATA "/content");
        root = eng::requireNode("story.csb");
        host = root.get();
        a = root->child("a");
        b = root->child("b");
        c = a->child("c");
    }
    Timeline* attach() { return eng::requireTimeline(*host, "story.csb"); }
    // Splits the time into equal updates: 0.5 seconds in 15 steps is 15 updates of 1/30 second, or
    // 30 frames at 60 a second.
    static void step(Timeline& t, double seconds, int steps) {
        for (int i = 0; i < steps; ++i) t.update(seconds / steps);
    }

    std::unique_ptr<Node> root;
    Node* host = nullptr;  // the story's root, also once a scene owns it
    Node *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(TimelineTest, PlayRunsItsRangeAtTheFileRate) {
    Timeline* t = attach();
    EXPECT_EQ(t->fps(), 60);
    ASSERT_TRUE(t->play("first", false));
    EXPECT_FLOAT_EQ(a->position().x, 0);
    step(*t, 0.5, 15);
    EXPECT_NEAR(t->currentFrame(), 30, 1e-6);
    EXPECT_NEAR(a->position().x, 30, 1e-3);
    EXPECT_NEAR(root->scaleX(), 1 + 2 * 0.25, 1e-3);  // quadratic in at t = 0.5
    EXPECT_EQ(c->opacity(), 0);                          // a step key jumps on its own frame
    EXPECT_TRUE(t->playing());
}

TEST_F(TimelineTest, StepKeyHoldsThePreviousValueUntilItsFrame) {
    Timeline* t = attach();
    t->play("first", false);
    // Stops at frame 29, one before the step key, so the opacity must not have begun to change.
    step(*t, 29.0 / 60, 29);
    EXPECT_EQ(c->opacity(), 255);
}

TEST_F(TimelineTest, PlayAppliesOnlyTracksWithAKeyInItsRange) {
    Timeline* t = attach();
    // Neither value comes from the file, so a change would show that "first" touched b, whose keys
    // start at 100.
    b->setRotation(7);
    b->setVisible(false);
    t->play("first", false);
    step(*t, 2.0, 60);
    EXPECT_FLOAT_EQ(b->rotation(), 7);
    EXPECT_FALSE(b->visible());

    a->setPosition(5, 5);
    // With no keys in its range, "tail" applies nothing: a stays where it was just put, and the
    // root keeps the scale of 3 that "first" left.
    ASSERT_TRUE(t->play("tail", true));
    step(*t, 1.0, 30);
    EXPECT_FLOAT_EQ(a->position().x, 5);
    EXPECT_FLOAT_EQ(root->scaleX(), 3);
}

TEST_F(TimelineTest, HoldsTheLastFrameUnlessLooping) {
    Timeline* t = attach();
    t->play("first", false);
    // Three seconds would be 180 frames, so the timeline has to stop exactly at 60 and not run
    // past it.
    step(*t, 3.0, 90);
    EXPECT_FALSE(t->playing());
    EXPECT_EQ(t->currentFrame(), 60);
    EXPECT_FLOAT_EQ(a->position().x, 60);

    t->play("first", true);
    // A single update of 75 frames goes past the end of the 60-frame loop, and the remaining 15
    // must carry into the next round.
    step(*t, 1.25, 1);
    EXPECT_TRUE(t->playing());
    EXPECT_NEAR(a->position().x, 15, 1e-3);
}

TEST_F(TimelineTest, UnknownAnimationChangesNothing) {
    Timeline* t = attach();
    t->play("first", true);
    step(*t, 0.25, 1);
    // A failed play must leave the running animation as it was, still at frame 15 from the quarter
    // second above.
    EXPECT_FALSE(t->play("nope", false));
    EXPECT_TRUE(t->playing());
    EXPECT_NEAR(t->currentFrame(), 15, 1e-6);
    EXPECT_FALSE(t->hasAnimation("nope"));
    EXPECT_TRUE(t->hasAnimation("second"));
}

TEST_F(TimelineTest, PauseAtAppliesEveryTrackClampedToItsKeys) {
    struct Case {
        int frame;
        float ax, rootScale, bRotation;
        bool bVisible;
        const char* bImage;
    };
    // At frame 45 the root is 0.75 of the way, and easing in squares that to 0.5625, so the scale
    // is 1 + 2 * 0.5625 = 2.125. Turning b takes frames 100 to 160, so frame 130 gives 30 degrees
    // and 155 gives 55. Frame 500 is past all the keys and holds the last ones.
    const Case cases[] = {
        {0, 0, 1, 0, true, "box.png"},        // b's keys start at 100: its first key holds
        {45, 45, 1 + 2 * 0.5625f, 0, true, "box.png"},
        {130, 60, 3, 30, false, "box.png"},   // a's keys end at 60: its last key holds
        {155, 60, 3, 55, false, "spark.png"},
        {500, 60, 3, 60, false, "spark.png"},
    };
    Timeline* t = attach();
    for (const Case& k : cases) {
        // Playing before each pause shows that pauseAt stops a running loop, and that its frame
        // need not lie in the range being played.
        t->play("first", true);
        t->pauseAt(k.frame);
        SCOPED_TRACE(k.frame);
        EXPECT_FALSE(t->playing());
        EXPECT_NEAR(a->position().x, k.ax, 1e-3);
        EXPECT_NEAR(root->scaleX(), k.rootScale, 1e-3);
        EXPECT_NEAR(b->rotation(), k.bRotation, 1e-3);
        EXPECT_EQ(b->visible(), k.bVisible);
        // The cast is not checked at run time, so b has to stay a sprite in the story file.
        EXPECT_EQ(static_cast<eng::Sprite*>(b)->imageName(), k.bImage);
    }
    // If the loop were still running, a second of it would have moved a away from 60.
    step(*t, 1.0, 30);
    EXPECT_FLOAT_EQ(a->position().x, 60);
}

TEST_F(TimelineTest, TimeCarriesOverWhateverTheStepSize) {
    struct Case {
        const char* animation;
        bool loop;
        double seconds;
        int steps;
        float expectedX;  // "a", or b's rotation for second
        bool playing;
    };
    // A loop that lands on its end starts over, so "first" after 1.0 second is back at 0. In
    // "second", 1.5 seconds is 90 frames, which is 30 into the next round. "intro" reaches 60
    // after one second, so 1.25 seconds leaves 15 frames from 30, giving 45, and 2.0 seconds adds
    // two whole rounds of 30 frames, ending at 30.
    const Case cases[] = {
        {"first", false, 1.0, 1, 60, false},    {"first", false, 1.0, 100, 60, false},
        {"first", false, 1.0, 30, 60, false},   {"first", false, 1.0, 7, 60, false},
        {"first", true, 1.0, 49, 0, true},      {"first", false, 0.75, 1, 45, true},
        {"first", false, 0.75, 75, 45, true},   {"first", true, 1.0, 1, 0, true},
        {"first", true, 1.0, 100, 0, true},     {"first", true, 2.25, 1, 15, true},
        {"first", true, 2.25, 225, 15, true},   {"second", true, 1.5, 1, 30, true},
        {"second", true, 1.5, 150, 30, true},   {"second", false, 0.1, 1, 6, true},
        // Frames 0..30 play once; the loop runs 30..60.
        {"intro", true, 1.25, 1, 45, true},     {"intro", true, 1.25, 75, 45, true},
        {"intro", true, 2.0, 1, 30, true},      {"intro", true, 2.0, 120, 30, true},
        {"intro", false, 2.0, 1, 60, false},
    };
    Timeline* t = attach();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.animation << " loop " << k.loop << " " << k.seconds << " s in "
                                        << k.steps << " steps");
        // One timeline serves all the cases, so play has to start again from the beginning of the
        // range whatever the last case left.
        t->play(k.animation, k.loop);
        step(*t, k.seconds, k.steps);
        float got = std::string(k.animation) == "second" ? b->rotation() : a->position().x;
        EXPECT_NEAR(got, k.expectedX, 1e-3);
        EXPECT_EQ(t->playing(), k.playing);
    }
}

TEST_F(TimelineTest, TwoTimelinesFromOneFileEachApplyTheirOwnRange) {
    auto scene = eng::Scene::create();
    // This leaves root null, so from here on the tree is reached through host.
    scene->addChild(std::move(root));
    engine->runWithScene(std::move(scene));
    Timeline* first = attach();
    Timeline* second = attach();
    first->play("first", false);
    second->play("second", false);
    advance(0.5);
    EXPECT_NEAR(a->position().x, 30, 1e-3);
    EXPECT_NEAR(b->rotation(), 30, 1e-3);
    advance(1.0);
    EXPECT_FLOAT_EQ(a->position().x, 60);
    EXPECT_FLOAT_EQ(b->rotation(), 60);
    EXPECT_FALSE(first->playing());
    EXPECT_FALSE(second->playing());

    // Stopping a node's actions stops its timelines, which stay attached.
    first->play("first", true);
    // Play has already put a at 0. Half a second of running would bring it to 30, so staying at 0
    // shows the timeline has stopped.
    host->stopAllActions();
    advance(0.5);
    EXPECT_FLOAT_EQ(a->position().x, 0);
    EXPECT_FALSE(first->playing());
}

TEST_F(TimelineTest, TrackOfAMissingNodeIsSkippedWithALogLine) {
    Timeline* t = attach();
    t->pauseAt(30);
    bool logged = false;
    // Other lines may be logged too, so one match anywhere is enough.
    for (auto& e : trace.of("log"))
        logged = logged || e["text"].get<std::string>().find("\"ghost\" is missing") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(TimelineTest, NodeRemovedOrRenamedAfterAttachingIsSkippedAndANewOneOfItsNameIsFound) {
    auto scene = eng::Scene::create();
    scene->addChild(std::move(root));
    engine->runWithScene(std::move(scene));
    Timeline* t = attach();
    // The fixture's a may not point to a live node after this, so the test goes on with host and
    // the new node.
    a->removeFromParent();
    tick();
    t->play("first", false);
    advance(0.5);
    EXPECT_NEAR(host->scaleX(), 1.5, 1e-3);

    Node* again = host->addChild(Node::create());
    again->setName("a");
    // The animation is now 0.7 seconds in, which is frame 42, so the new node joins at the current
    // frame instead of starting from 0.
    advance(0.2);
    EXPECT_NEAR(again->position().x, 42, 1e-3);

    // Nodes are matched by their current name, so a renamed one stops moving even though it is
    // still in the tree.
    again->setName("renamed");
    const float x = again->position().x;
    advance(0.2);
    EXPECT_EQ(again->position().x, x);
}

TEST_F(TimelineTest, RunsAtTheRateTheFileGives) {
    auto slow = eng::requireNode("slow.csb");
    Timeline* t = eng::requireTimeline(*slow, "slow.csb");
    EXPECT_EQ(t->fps(), 30);
    t->play("go", false);
    // Half a second at 30 frames a second is frame 15; at the other file's rate of 60 it would be
    // frame 30.
    step(*t, 0.5, 15);
    EXPECT_NEAR(slow->position().x, 15, 1e-3);
}

}  // namespace
