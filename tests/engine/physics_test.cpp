/*
 * Steps small worlds of boxes by hand and checks positions, overlaps and the order of contact
 * callbacks. Bodies come from `box`, which centres a square on its position, and a `Recorder`
 * turns each callback into a word in a log that is compared as a whole. Most worlds have zero
 * gravity, so that boxes move only by the velocity they are given. The last test lets the engine's
 * tick do the stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/support/EngineTest.h"

using namespace eng;
using namespace eng::phys;

namespace {

// Logs each callback as "kind" and answers BEGIN to contact-begin.
struct Recorder {
    std::vector<std::string> log;
    // The callbacks hold a pointer to this recorder, so it must stay in place and alive while the
    // world can call them. `begin` is captured by value, as the parameter is gone once this
    // returns.
    ContactListener listener(bool begin = true) {
        ContactListener l;
        l.begin = [this, begin](const Contact&) {
            log.push_back("begin");
            return begin;
        };
        l.preSolve = [this](const Contact&) {
            log.push_back("pre");
            return true;
        };
        l.postSolve = [this](const Contact&) { log.push_back("post"); };
        l.separate = [this](const Contact&) { log.push_back("separate"); };
        return l;
    }
};

Body* box(World& w, Body::Type type, Vec2 at, float size = 10) {
    Body* b = w.addBody(type, at);
    // The shape is relative to the body: size 10 spans -5 to 5, so two such boxes overlap when
    // their centres are less than 10 apart on both axes.
    b->addShape({-size / 2, -size / 2, size, size});
    return b;
}

TEST(PhysicsWorld, GravityAcceleratesDynamicBodiesOnly) {
    World w({0, -100});
    Body* falling = box(w, Body::Type::Dynamic, {0, 100});
    Body* fixed = box(w, Body::Type::Static, {50, 100});
    for (int i = 0; i < 10; ++i) w.step(0.1);
    EXPECT_NEAR(falling->velocity().y, -100, 1e-3);
    // One second under 100 gives a fall of 50 exactly, 45 or 55 depending on how the steps are
    // summed; the bound of 40 accepts them all.
    EXPECT_LT(falling->position().y, 100 - 40);
    EXPECT_EQ(fixed->position(), (Vec2{50, 100}));
}

TEST(PhysicsWorld, EdgeBoxHasFourEdgesStraddlingTheRectangle) {
    World w;
    Body* edges = w.addEdgeBox({480, 320}, {960, 640}, 3);
    ASSERT_EQ(edges->shapes().size(), 4u);
    EXPECT_EQ(edges->type(), Body::Type::Static);
    // The first shape is the bottom edge. Being 3 thick and centred on the border, it reaches 1.5
    // out on either side, which makes it 960 + 3 = 963 long.
    Rect bottom = edges->worldShape(edges->shapes()[0]);
    EXPECT_FLOAT_EQ(bottom.minX(), -1.5f);
    EXPECT_FLOAT_EQ(bottom.minY(), -1.5f);
    EXPECT_FLOAT_EQ(bottom.size.width, 963);
    EXPECT_FLOAT_EQ(bottom.size.height, 3);
    Body* inside = box(w, Body::Type::Dynamic, {480, 320});
    EXPECT_FALSE(inside->overlaps(*edges));
    // This box spans x 955 to 965, across the right edge at 958.5 to 961.5.
    Body* onRightEdge = box(w, Body::Type::Dynamic, {960, 320});
    EXPECT_TRUE(onRightEdge->overlaps(*edges));
}

TEST(PhysicsWorld, BeginIsCalledOnceWhenBoxesStartToOverlap) {
    World w({0, 0});
    Recorder r;
    w.addContactListener(r.listener());
    Body* mover = box(w, Body::Type::Dynamic, {0, 0});
    box(w, Body::Type::Static, {30, 0});
    mover->setVelocity({100, 0});
    w.step(0.1);  // at 10: apart
    EXPECT_TRUE(r.log.empty());
    // The mover's right side is at 20 + 5 = 25, just where the other box begins (30 - 5).
    w.step(0.1);  // at 20: edges touch
    w.step(0.1);  // at 30: still overlapping
    w.step(0.2);  // at 50: apart
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin", "pre", "post", "separate"}));
}

TEST(PhysicsWorld, ARejectedContactGetsNoSolveCallbacks) {
    World w({0, 0});
    Recorder r;
    w.addContactListener(r.listener(false));
    box(w, Body::Type::Dynamic, {0, 0});
    box(w, Body::Type::Dynamic, {5, 0});
    w.step(0.1);
    w.step(0.1);
    // The second step adds nothing: a refused contact is remembered while the boxes overlap and is
    // not offered again.
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin"}));
}

TEST(PhysicsWorld, StaticBodiesNeverContactEachOther) {
    World w;
    Recorder r;
    w.addContactListener(r.listener());
    box(w, Body::Type::Static, {0, 0});
    box(w, Body::Type::Static, {5, 0});
    w.step(0.1);
    EXPECT_TRUE(r.log.empty());
}

TEST(PhysicsWorld, RemovalsFromACallbackAreSafe) {
    World w({0, 0});
    Recorder r;
    uint64_t id = 0;
    ContactListener l = r.listener();
    // `id` is captured by reference because it gets its value only when the listener has been
    // added, after this lambda is made.
    l.begin = [&](const Contact& c) {
        r.log.push_back("begin");
        w.removeBody(c.b);
        w.removeContactListener(id);
        return true;
    };
    id = w.addContactListener(l);
    // All three boxes overlap one another, so more contacts are due when the first callback
    // removes a body and the listener. The log must still end at one "begin", without even the
    // solve calls of that contact.
    box(w, Body::Type::Dynamic, {0, 0});
    box(w, Body::Type::Dynamic, {5, 0});
    box(w, Body::Type::Dynamic, {8, 0});
    w.step(0.1);
    w.step(0.1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(w.bodies().size(), 2u);
}

class PhysicsOnStage : public test::EngineTest {};

TEST_F(PhysicsOnStage, ASceneWithAWorldStepsItWithTheTick) {
    auto scene = PhysicsScene::create();
    // Moving the scene pointer hands over ownership but leaves the scene where it is, so `w` and
    // `b` stay valid.
    World& w = scene->world();
    Body* b = box(w, Body::Type::Dynamic, {0, 0});
    engine->runWithScene(std::move(scene));
    advance(1.0);
    EXPECT_NEAR(b->velocity().y, World::kDefaultGravity.y, 1e-2);
    // Stepping must not depend on the scene's actions: after they are stopped, the second second
    // adds the same speed again.
    engine->runningScene()->stopAllActions();
    advance(1.0);
    EXPECT_NEAR(b->velocity().y, 2 * World::kDefaultGravity.y, 1e-2);
}

}  // namespace
