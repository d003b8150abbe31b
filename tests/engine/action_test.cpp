/*
 * Checks that timed actions land on the same values however time is cut into steps, and that
 * easing, instant actions and repeats keep to that. Most tests drive an action by hand: start()
 * ties it to a node, step(dt) advances it and returns the time left over, and done() tells when it
 * has ended. The ActionOnStage tests hand actions to nodes with runAction() and let the engine's
 * ticks drive them, which brings in the scene, node removal and progress bars.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/core/Action.h"
#include "engine/core/ProgressBar.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

// Starts ACTION on a node of its own and steps it STEPS times by DT, as the scheduler would.
struct Stepped {
    // Declared before action, so it is destroyed after it and outlives the action started on it.
    std::unique_ptr<Node> node = Node::create();
    act::Ptr action;
    // Stays 0 when the action has not finished within the steps given; otherwise counts from 1.
    int stepsToFinish = 0;

    Stepped(act::Ptr a, int steps, double dt) : action(std::move(a)) {
        action->start(*node);
        for (int i = 0; i < steps; ++i) {
            action->step(dt);
            if (action->done()) {
                stepsToFinish = i + 1;
                break;
            }
        }
    }
};

struct Regime {
    int steps;
    double dt;
};
// Each row adds up to one second, but rounding differs: ten additions of 0.1 in doubles come to
// just under 1.
const Regime kRegimes[] = {{1, 1.0}, {10, 0.1}, {100, 0.01}, {30, 1.0 / 30}};

TEST(ActionCarryOver, OneSecondGivesTheSameResultHoweverItIsCut) {
    struct Case {
        const char* name;
        std::function<act::Ptr(int& calls)> make;
        Vec2 position;
        int calls;
        bool done;
    };
    // Positions and calls are those after one second. Rounds of 0.25 s fit four times, giving x =
    // 40 and 4 calls. In the last case a round takes 0.4 s and nets 5, so two rounds reach x = 10
    // at 0.8 s, and the other 0.2 s is two thirds of the 0.3 s move by 10. In the one-step regime
    // a single step must pass through all of this.
    const Case cases[] = {
        {"delay then move", [](int&) { return act::seq(act::delay(0.5), act::moveBy(0.5, {100, 0})); },
         {100, 0}, 0, true},
        {"move, call, move",
         [](int& n) {
             return act::seq(act::moveTo(0.25, {40, 0}), act::call([&n] { ++n; }), act::moveBy(0.75, {60, 30}));
         },
         {100, 30}, 1, true},
        {"nested sequences",
         [](int&) {
             return act::seq(act::seq(act::delay(0.2), act::moveBy(0.2, {10, 0})),
                             act::seq(act::moveBy(0.3, {0, 10}), act::delay(0.3)));
         },
         {10, 10}, 0, true},
        {"repeat forever, rounds of 0.25 s",
         [](int& n) { return act::repeatForever(act::seq(act::moveBy(0.25, {10, 0}), act::call([&n] { ++n; }))); },
         {40, 0}, 4, false},
        {"repeat forever, third round two thirds in",
         [](int&) { return act::repeatForever(act::seq(act::moveBy(0.3, {10, 0}), act::moveBy(0.1, {-5, 0}))); },
         {10 + 10 * 2 / 3.0f, 0}, 0, false},
    };
    for (const auto& c : cases) {
        for (const auto& r : kRegimes) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << r.steps << " steps of " << r.dt);
            // Declared before s because the action's callbacks hold a reference to it. The action
            // is made afresh for each regime, since stepping uses it up.
            int calls = 0;
            Stepped s(c.make(calls), r.steps, r.dt);
            EXPECT_NEAR(s.node->position().x, c.position.x, 1e-3);
            EXPECT_NEAR(s.node->position().y, c.position.y, 1e-3);
            EXPECT_EQ(calls, c.calls);
            EXPECT_EQ(s.action->done(), c.done);
        }
    }
}

TEST(ActionCarryOver, ThirtyTicksFinishAOneSecondActionOnTheThirtieth) {
    // Ten steps more than needed, so a finish put off by rounding would show as 31 rather than as
    // no finish.
    Stepped s(act::fadeOut(1.0), 40, 1.0 / 30);
    EXPECT_EQ(s.stepsToFinish, 30);
    EXPECT_EQ(s.node->opacity(), 0);
}

TEST(ActionCarryOver, StepReturnsTheTimeItDidNotUse) {
    auto node = Node::create();
    auto a = act::seq(act::delay(0.5), act::moveBy(0.25, {1, 0}));
    a->start(*node);
    // The delay takes exactly the whole step. In the next one the move needs only 0.25 of the 0.5,
    // and the rest comes back.
    EXPECT_DOUBLE_EQ(a->step(0.5), 0);
    EXPECT_NEAR(a->step(0.5), 0.25, 1e-9);
    EXPECT_TRUE(a->done());
}

// The 0.1 s delay lasts three ticks of 1/30 s. The call and the hide take no time, so both happen
// within the third, while the trailing delay keeps the sequence unfinished.
TEST(ActionInstants, RunAtTheStepTheyAreReached) {
    int calls = 0;
    auto node = Node::create();
    auto a = act::seq(act::delay(0.1), act::call([&] { ++calls; }), act::hide(), act::delay(0.1));
    a->start(*node);
    a->step(1.0 / 30);
    a->step(1.0 / 30);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(node->visible());
    a->step(1.0 / 30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->visible());
    EXPECT_FALSE(a->done());
}

TEST(ActionInstants, ASequenceOfInstantsCompletesInOneStepAndUsesNoTime) {
    std::vector<int> order;
    auto node = Node::create();
    node->setVisible(false);
    auto a = act::seq(act::call([&] { order.push_back(1); }), act::show(), act::call([&] { order.push_back(2); }));
    a->start(*node);
    // The whole 0.02 comes back, as none of the three children takes time.
    EXPECT_DOUBLE_EQ(a->step(0.02), 0.02);
    EXPECT_TRUE(a->done());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(node->visible());
}

TEST(ActionValues, MidwayValuesOfEachKind) {
    auto node = Node::create();
    node->setPosition(10, 20);
    node->setScale(1);
    node->setOpacity(255);
    auto a = act::moveTo(0.5, {110, 20});
    a->start(*node);
    a->step(0.25);
    EXPECT_NEAR(node->position().x, 60, 1e-4);

    auto s = act::scaleTo(1.0, 3, 0);
    s->start(*node);
    s->step(0.5);
    EXPECT_NEAR(node->scaleX(), 2, 1e-5);
    EXPECT_NEAR(node->scaleY(), 0.5, 1e-5);

    auto f = act::fadeTo(1.0, 55);
    f->start(*node);
    f->step(0.5);
    EXPECT_EQ(node->opacity(), 155);
    node->setOpacity(0);
    auto in = act::fadeIn(1.0);
    in->start(*node);
    in->step(0.5);
    // Halfway from 0 to 255 is 127.5, so 128 shows that opacity is rounded, not cut off.
    EXPECT_EQ(node->opacity(), 128);
}

// At 0.75 s the moveTo is halfway. It starts from x = 100, where the moveBy ended, so x stays
// there; had it read its start when the sequence began, x would be 50.
TEST(ActionValues, StartValuesAreReadWhenAChildIsReached) {
    auto node = Node::create();
    auto a = act::seq(act::moveBy(0.5, {100, 0}), act::moveTo(0.5, {100, 100}));
    a->start(*node);
    a->step(0.75);
    EXPECT_NEAR(node->position().x, 100, 1e-4);
    EXPECT_NEAR(node->position().y, 50, 1e-4);
}

// Each step adds its share to the current position. Half of the first move adds (1, -2.5) to the
// new place (590, 510), giving (591, 507.5), and the move back adds (-2, 5).
TEST(ActionValues, AMoveByGoesOnFromWhereTheNodeWasPlacedMeanwhile) {
    auto node = Node::create();
    auto sway = act::repeatForever(act::seq(act::moveBy(0.2, {2, -5}), act::moveBy(0.2, {-2, 5})));
    sway->start(*node);
    sway->step(0.1);
    node->setPosition(590, 510);
    sway->step(0.1);
    EXPECT_NEAR(node->position().x, 591, 1e-4);
    EXPECT_NEAR(node->position().y, 507.5, 1e-4);
    sway->step(0.2);
    EXPECT_NEAR(node->position().x, 589, 1e-4) << "the sway stays around the new place";
    EXPECT_NEAR(node->position().y, 512.5, 1e-4);
}

TEST(EasingCurves, EndpointsMidpointsAndQuarters) {
    struct Case {
        const char* name;
        double (*f)(double);
        double quarter;
        bool inOut;
    };
    const Case cases[] = {
        {"exponentialInOut", ease::exponentialInOut, 0.015625, true},
        {"cubicInOut", ease::cubicInOut, 0.0625, true},
        {"bounceInOut", ease::bounceInOut, 0.1171875, true},
        {"bounceOut", ease::bounceOut, 0.47265625, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The plain exponential formula gives 2^-11 at 0, not 0, so that curve has to treat its
        // endpoint apart.
        EXPECT_DOUBLE_EQ(c.f(0), 0);
        EXPECT_NEAR(c.f(1), 1, 1e-12);
        EXPECT_NEAR(c.f(0.25), c.quarter, 1e-9);
        if (c.inOut) {
            EXPECT_NEAR(c.f(0.5), 0.5, 1e-12);
            // The in-out curves are symmetric about their midpoint. bounceOut is not, so it skips
            // this check and gets a value of its own after the loop.
            for (double t = 0; t <= 1; t += 0.05) EXPECT_NEAR(c.f(1 - t), 1 - c.f(t), 1e-9) << "t " << t;
        }
    }
    EXPECT_NEAR(ease::bounceOut(0.5), 0.765625, 1e-9);
}

TEST(EasedActions, ReshapeProgressAndEndExactly) {
    auto node = Node::create();
    auto a = act::easeCubicInOut(act::moveBy(1.0, {100, 0}));
    a->start(*node);
    a->step(0.25);
    // The cubic's first half is 4t^3, so a quarter of the time gives 0.0625 of the distance.
    EXPECT_NEAR(node->position().x, 6.25, 1e-4);
    a->step(0.25);
    EXPECT_NEAR(node->position().x, 50, 1e-4);
    a->step(0.5);
    EXPECT_TRUE(a->done());
    EXPECT_NEAR(node->position().x, 100, 1e-4);
}

// The curve applies to the sequence as a whole, not to each child: without easing, y would be 50
// at this point.
TEST(EasedActions, AnEasedSequenceMapsTheFractionOntoItsChildren) {
    auto node = Node::create();
    auto a = act::easeCubicInOut(act::seq(act::moveBy(0.5, {100, 0}), act::moveBy(0.5, {0, 100})));
    a->start(*node);
    a->step(0.75);  // eased 0.9375: the first child done, the second 0.875 in
    EXPECT_NEAR(node->position().x, 100, 1e-3);
    EXPECT_NEAR(node->position().y, 87.5, 1e-3);
    a->step(0.25);
    EXPECT_NEAR(node->position().y, 100, 1e-3);
}

TEST(EasedActions, ABounceGoesBackAndForthThroughTheSequence) {
    auto node = Node::create();
    auto a = act::easeBounceInOut(act::seq(act::scaleTo(0.5, 2), act::scaleTo(0.5, 1)));
    a->start(*node);
    for (int i = 1; i <= 100; ++i) {
        a->step(0.01);
        double g = ease::bounceInOut(std::min(1.0, i * 0.01));
        // The first child scales from 1 to 2 over g = 0 to 0.5, the second back to 1 over the
        // rest, so g = 0.25 and g = 0.75 both give 1.5. When g falls during a bounce, the scale
        // must retrace its way.
        double expected = g < 0.5 ? 1 + 2 * g : 2 - 2 * (g - 0.5);
        ASSERT_NEAR(node->scaleX(), expected, 1e-3) << "step " << i;
    }
    EXPECT_TRUE(a->done());
}

TEST(EasedActions, RepeatForeverOfAnEasedSequenceRestartsEachRound) {
    auto node = Node::create();
    auto a = act::repeatForever(
        act::easeExponentialInOut(act::seq(act::moveBy(0.5, {10, 0}), act::moveBy(0.5, {-10, 0}))));
    a->start(*node);
    for (int i = 0; i < 75; ++i) a->step(1.0 / 30);  // two and a half rounds
    // Two full rounds cancel out, and the curve passes through 0.5 at half time, so the third
    // round has just finished its move by 10.
    EXPECT_NEAR(node->position().x, 10, 1e-3);
}

// Easing maps a fraction of the total duration, which an endless action does not have; the error
// comes when the action is built, before any start().
TEST(EasedActions, RefuseAnEndlessAction) {
    EXPECT_THROW(act::easeCubicInOut(act::repeatForever(act::delay(1))), std::invalid_argument);
}

// Puts an empty running scene on the engine, so nodes added to it are on stage and their actions
// advance with its ticks.
class ActionOnStage : public test::EngineTest {
protected:
    ActionOnStage() {
        engine->runWithScene(Scene::create());
        scene = engine->runningScene();
    }
    Scene* scene = nullptr;
};

// Reports its own destruction.
struct Probe : Node {
    explicit Probe(bool* gone) : gone_(gone) {}
    ~Probe() override { *gone_ = true; }
    bool* gone_;
};

// The delay ends on the third tick, which must detach the node, run the call after it and destroy
// the node. From then on n dangles, so the checks use only the scene and the flags.
TEST_F(ActionOnStage, RemoveSelfInAChainDetachesAtOnceAndTheChainGoesOnThatStep) {
    bool gone = false, after = false;
    Node* n = scene->addChild(std::make_unique<Probe>(&gone));
    n->runAction(act::seq(act::delay(0.1), act::removeSelf(), act::call([&] { after = true; })));
    advance(2.0 / 30);
    EXPECT_EQ(scene->children().size(), 1u);
    tick();
    EXPECT_TRUE(scene->children().empty());
    EXPECT_TRUE(after);
    EXPECT_TRUE(gone);
}

TEST_F(ActionOnStage, RunsOnlyWhileTheNodeIsOnStage) {
    auto detached = Node::create();
    detached->runAction(act::moveBy(1.0, {30, 0}));
    Node* onStage = scene->addChild(Node::create());
    onStage->runAction(act::moveBy(1.0, {30, 0}));
    advance(1.0);
    EXPECT_NEAR(onStage->position().x, 30, 1e-3);
    EXPECT_EQ(onStage->runningActionCount(), 0u);
    // An exact comparison, because an action on a node outside the scene must not have moved it at
    // all.
    EXPECT_EQ(detached->position().x, 0);
}

TEST_F(ActionOnStage, ProgressBarsFollowProgressToAndFromTo) {
    ProgressBar* bar = scene->addChild(ProgressBar::create("missing-bar.png"));
    bar->runAction(act::progressTo(1.0, 50));
    advance(0.5);
    EXPECT_NEAR(bar->percentage(), 25, 1e-3);
    advance(0.5);
    EXPECT_NEAR(bar->percentage(), 50, 1e-3);
    // fromTo brings its own start, so halfway is 60, between 90 and 30, whatever the bar showed
    // before. progressTo above starts from the bar's current value.
    bar->runAction(act::fromTo(1.0, 90, 30));
    advance(0.5);
    EXPECT_NEAR(bar->percentage(), 60, 1e-3);
}

// The error must be a logic_error whose text names ProgressBar, so that whoever misuses the action
// learns which node it needs.
TEST_F(ActionOnStage, ProgressToOnAPlainNodeSaysWhatItNeeds) {
    Node* n = scene->addChild(Node::create());
    try {
        n->runAction(act::progressTo(1.0, 50));
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("ProgressBar"), std::string::npos);
    }
}

}  // namespace
