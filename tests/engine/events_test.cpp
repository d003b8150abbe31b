/*
 * Sends touches and keys through the engine's event dispatcher and compares the order in which
 * listeners answer. Handlers append "name:phase" to one shared log, and take() empties it, so each
 * expectation covers only the events since the last one. Input is queued and delivered by a tick,
 * first to negative priorities, then to listeners on scene nodes from the topmost down, then to
 * positive priorities. The later tests change listeners or switch dispatch off in the middle of a
 * touch and check who still hears of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

class Events : public test::EngineTest {
protected:
    // An empty scene is put on stage first, because a listener tied to a node is asked only while
    // that node is on stage.
    Events() {
        engine->runWithScene(Scene::create());
        scene = engine->runningScene();
    }

    // A one-by-one listener that logs "NAME:phase" for each event it gets and answers CLAIM to downs.
    TouchHandlers logging(const std::string& name, bool claim, bool swallow) {
        TouchHandlers h;
        // Swallowing has an effect only together with a claim; a listener that declines passes the
        // touch on whatever this says.
        h.swallow = swallow;
        h.began = [this, name, claim](const Touch&) {
            log.push_back(name + ":began");
            return claim;
        };
        h.moved = [this, name](const Touch&) { log.push_back(name + ":moved"); };
        h.ended = [this, name](const Touch&) { log.push_back(name + ":ended"); };
        h.cancelled = [this, name](const Touch&) { log.push_back(name + ":cancelled"); };
        return h;
    }
    // These handlers take the touches as a list and return nothing, so such a listener cannot
    // claim or hide a touch. No cancelled handler is set, so a cancel leaves no entry.
    MultiTouchHandlers loggingAll(const std::string& name) {
        MultiTouchHandlers h;
        h.began = [this, name](const std::vector<Touch>&) { log.push_back(name + ":began"); };
        h.moved = [this, name](const std::vector<Touch>&) { log.push_back(name + ":moved"); };
        h.ended = [this, name](const std::vector<Touch>&) { log.push_back(name + ":ended"); };
        return h;
    }
    // Sends one phase for a chosen finger and ticks at once, so the event is delivered before the
    // call returns. Use it when the finger id matters.
    void touch(TouchPhase phase, int id, Vec2 p) {
        engine->queueTouch(phase, id, p);
        tick();
    }
    // Returns the log and leaves an empty one behind in a single step.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    Scene* scene = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(Events, OneByOneListenersAreAskedInPriorityOrder) {
    struct Case {
        int childZ;
        Log expected;
    };
    const Case cases[] = {
        {1, {"fixed-2:began", "fixed-1:began", "child:began", "parent:began", "fixed+1:began", "fixed+2:began"}},
        {-1, {"fixed-2:began", "fixed-1:began", "parent:began", "child:began", "fixed+1:began", "fixed+2:began"}},
    };
    // The fixed listeners keep their places in both cases; only child and parent trade theirs. At
    // local z -1 the child is drawn before its parent, so it lies underneath and is asked after
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "child at local z " << c.childZ);
        engine->events.removeAll();
        scene->removeAllChildren();
        tick();
        Node* parent = scene->addChild(Node::create());
        Node* child = parent->addChild(Node::create(), c.childZ);
        // This node never joins the scene, so its listener must stay silent. It is held here so
        // that it lives through the touch; otherwise its destruction would explain the silence.
        auto offStage = Node::create();
        // The listeners are added in a mixed order, so the expected sequence cannot come from the
        // order of registration.
        engine->events.addTouchListener(1, logging("fixed+1", false, false));
        engine->events.addTouchListener(parent, logging("parent", false, false));
        engine->events.addTouchListener(2, logging("fixed+2", false, false));
        engine->events.addTouchListener(-1, logging("fixed-1", false, false));
        engine->events.addTouchListener(child, logging("child", false, false));
        engine->events.addTouchListener(offStage.get(), logging("off stage", false, false));
        engine->events.addTouchListener(-2, logging("fixed-2", false, false));
        down({10, 10});
        EXPECT_EQ(take(), c.expected);
        // Nobody claimed the touch, so the lift goes to no one.
        up({10, 10});
        EXPECT_EQ(take(), Log{});
    }
}

TEST_F(Events, AGlobalZAboveDrawsLaterAndIsAskedFirst) {
    Node* low = scene->addChild(Node::create(), 5);
    Node* high = scene->addChild(Node::create(), 0);
    // By local z alone, 5 against 0, "low" would be on top. The global z of 10 outranks that.
    high->setGlobalZ(10);
    engine->events.addTouchListener(low, logging("low", false, false));
    engine->events.addTouchListener(high, logging("high", false, false));
    down({0, 0});
    EXPECT_EQ(take(), (Log{"high:began", "low:began"}));
}

TEST_F(Events, SwallowingClaimerHidesTheTouchFromLaterListeners) {
    struct Case {
        bool swallow;
        Log downs, lifts;
    };
    const Case cases[] = {
        {true, {"first:began", "claimer:began"}, {"claimer:ended"}},
        {false, {"first:began", "claimer:began", "after:began", "all:began"}, {"claimer:ended", "all:ended"}},
    };
    // "first" asks to swallow but declines, so the touch goes on to the claimer in both cases. If
    // the claimer swallows, neither "after" nor the multi-touch listener hears of the touch, its
    // lift included. If it does not, "after" gets the start but no lift, as it declined, while the
    // multi-touch listener gets both.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "swallow " << c.swallow);
        engine->events.removeAll();
        engine->events.addTouchListener(-2, logging("first", false, true));
        engine->events.addTouchListener(-1, logging("claimer", true, c.swallow));
        engine->events.addTouchListener(1, logging("after", false, false));
        engine->events.addMultiTouchListener(scene, loggingAll("all"));
        down({5, 5});
        EXPECT_EQ(take(), c.downs);
        up({5, 5});
        EXPECT_EQ(take(), c.lifts);
    }
}

TEST_F(Events, OnlyClaimersGetMovesAndTheLift) {
    engine->events.addTouchListener(-1, logging("declines", false, false));
    engine->events.addTouchListener(1, logging("claims", true, false));
    // Two steps make four events: the start, two moves and the lift. The listener that declined
    // sees only the first.
    drag({0, 0}, {10, 10}, 2);
    EXPECT_EQ(take(), (Log{"declines:began", "claims:began", "claims:moved", "claims:moved", "claims:ended"}));
    engine->queueTouch(TouchPhase::Began, 1, {0, 0});
    // Both events are queued before one tick and still arrive in order; a cancel takes the place
    // of the lift.
    engine->queueTouch(TouchPhase::Cancelled, 1, {0, 0});
    tick();
    EXPECT_EQ(take(), (Log{"declines:began", "claims:began", "claims:cancelled"}));
}

TEST_F(Events, TouchesCarryDesignPointsWithStartAndPrevious) {
    std::vector<Touch> seen;
    TouchHandlers h;
    h.began = [&](const Touch& t) {
        seen.push_back(t);
        return true;
    };
    h.moved = [&](const Touch& t) { seen.push_back(t); };
    h.ended = [&](const Touch& t) { seen.push_back(t); };
    engine->events.addTouchListener(1, h);
    drag({100, 200}, {300, 400}, 2);
    // Entry 0 is the start at (100, 200), entry 1 the halfway move to (200, 300), entry 2 the move
    // to (300, 400) and entry 3 the lift. So entry 2 has the halfway point as its previous one,
    // and the lift still knows where the touch began.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].location, (Vec2{300, 400}));
    EXPECT_EQ(seen[2].previous, (Vec2{200, 300}));
    EXPECT_EQ(seen[3].start, (Vec2{100, 200}));
}

TEST_F(Events, OneFingerAtATime) {
    engine->events.addTouchListener(1, logging("l", true, true));
    engine->events.addMultiTouchListener(scene, loggingAll("all"));
    touch(TouchPhase::Began, 1, {0, 0});
    // The second finger is ignored for its whole stay because the first is still down: it brings
    // no start, no move and no lift.
    touch(TouchPhase::Began, 2, {50, 50});
    touch(TouchPhase::Moved, 2, {60, 60});
    touch(TouchPhase::Ended, 2, {60, 60});
    // The lift of the ignored finger must not be mistaken for that of the tracked one.
    EXPECT_TRUE(engine->events.touchDown());
    touch(TouchPhase::Moved, 1, {5, 5});
    touch(TouchPhase::Ended, 1, {5, 5});
    EXPECT_EQ(take(), (Log{"l:began", "l:moved", "l:ended"}));
    EXPECT_FALSE(engine->events.touchDown());
    // The same finger id now works, so what counts is whether another finger is down, not which id
    // it has.
    touch(TouchPhase::Began, 2, {50, 50});
    touch(TouchPhase::Ended, 2, {50, 50});
    EXPECT_EQ(take(), (Log{"l:began", "l:ended"}));
}

TEST_F(Events, TurningDispatchOffDropsEventsAndForgetsTheFingerThatIsDown) {
    engine->events.addTouchListener(1, logging("l", true, true));
    down({0, 0});
    // The finger is down and claimed at this point. Its listener gets neither a lift nor a cancel,
    // as the log shows.
    engine->events.setEnabled(false);
    up({0, 0});
    tap({1, 1});
    EXPECT_EQ(take(), Log{"l:began"});
    engine->events.setEnabled(true);
    // If the lost finger were still held as down, the one-finger rule would refuse this tap.
    // Getting both entries shows it was forgotten.
    tap({2, 2});
    EXPECT_EQ(take(), (Log{"l:began", "l:ended"}));
}

TEST_F(Events, RemovalDuringDispatchIsSafeAndTakesEffectAtOnce) {
    struct Case {
        const char* name;
        std::function<void(EventDispatcher&, ListenerId self, ListenerId other, Node* node)> inHandler;
        // Two taps tell the cases apart. A remover that takes itself out logs once and "other"
        // twice; one that removes "other" logs twice and "other" never, not even in the first tap,
        // where its turn was still to come. After removing all, only the first "remover:began"
        // remains.
        Log expected;  // over two taps
    };
    const Case cases[] = {
        {"itself", [](EventDispatcher& d, ListenerId self, ListenerId, Node*) { d.remove(self); },
         {"remover:began", "other:began", "other:began"}},
        {"a later one", [](EventDispatcher& d, ListenerId, ListenerId other, Node*) { d.remove(other); },
         {"remover:began", "remover:began"}},
        {"its node's", [](EventDispatcher& d, ListenerId, ListenerId, Node* n) { d.removeForNode(n); },
         {"remover:began", "other:began", "other:began"}},
        {"its node", [](EventDispatcher&, ListenerId, ListenerId, Node* n) { n->removeFromParent(); },
         {"remover:began", "other:began", "other:began"}},
        {"all", [](EventDispatcher& d, ListenerId, ListenerId, Node*) { d.removeAll(); }, {"remover:began"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine->events.removeAll();
        Node* node = scene->addChild(Node::create());
        ListenerId self, other;
        TouchHandlers h = logging("remover", false, false);
        // The ids are captured by reference because they get their values only after this handler
        // is built, though before the first tap calls it. The node is captured by value.
        h.began = [&, node](const Touch&) {
            log.push_back("remover:began");
            c.inHandler(engine->events, self, other, node);
            return false;
        };
        self = engine->events.addTouchListener(node, h);
        // Fixed priority 1 comes after the scene listeners, so the remover always acts before this
        // one's turn in the same touch.
        other = engine->events.addTouchListener(1, logging("other", false, false));
        tap({0, 0});
        tap({0, 0});
        EXPECT_EQ(take(), c.expected);
    }
}

TEST_F(Events, RemovingTheClaimerMidTouchStopsItsEvents) {
    ListenerId id;
    TouchHandlers h = logging("claimer", true, true);
    h.moved = [&](const Touch&) {
        log.push_back("claimer:moved");
        // The handler removes its own listener while it is running. The second move and the lift
        // that the drag still sends then find no claimer.
        engine->events.remove(id);
    };
    id = engine->events.addTouchListener(1, h);
    drag({0, 0}, {4, 4}, 2);
    EXPECT_EQ(take(), (Log{"claimer:began", "claimer:moved"}));
    EXPECT_EQ(engine->events.listenerCount(), 0u);
}

TEST_F(Events, ADestroyedNodeTakesItsListenersAlong) {
    Node* node = scene->addChild(Node::create());
    engine->events.addTouchListener(node, logging("n", false, false));
    engine->events.addKeyListener(node, KeyHandlers{});
    EXPECT_EQ(engine->events.listenerCount(), 2u);
    // Nothing removes the listeners by hand; both the touch and the key listener go with the node.
    // The count is read after a tick.
    node->removeFromParent();
    tick();
    EXPECT_EQ(engine->events.listenerCount(), 0u);
}

TEST_F(Events, KeysGoToSceneGraphListenersTopmostFirstThenFixedOnes) {
    Node* parent = scene->addChild(Node::create());
    Node* child = parent->addChild(Node::create(), 1);
    auto logKey = [this](const std::string& name) {
        KeyHandlers h;
        h.pressed = [this, name](Key k) { log.push_back(name + (k == Key::Back ? ":back down" : ":other down")); };
        h.released = [this, name](Key k) { log.push_back(name + (k == Key::Back ? ":back up" : ":other up")); };
        return h;
    };
    engine->events.addKeyListener(3, logKey("fixed"));
    engine->events.addKeyListener(parent, logKey("parent"));
    engine->events.addKeyListener(child, logKey("child"));
    // One call gives a press and a release. Key handlers return nothing, so no listener can keep a
    // key from the next: all three hear both, in the same order each time.
    key(Key::Back);
    EXPECT_EQ(take(), (Log{"child:back down", "parent:back down", "fixed:back down", "child:back up",
                           "parent:back up", "fixed:back up"}));
    // Switching dispatch off stops keys as well as touches.
    engine->events.setEnabled(false);
    key(Key::Back);
    EXPECT_EQ(take(), Log{});
}

TEST_F(Events, RemoveAllTakesKeyAndTouchListenersOfEveryKind) {
    engine->events.addTouchListener(scene, logging("a", true, true));
    engine->events.addTouchListener(2, logging("b", true, true));
    engine->events.addMultiTouchListener(scene, loggingAll("c"));
    // Only the pressed handler is given; the released one stays empty.
    engine->events.addKeyListener(3, KeyHandlers{[this](Key) { log.push_back("key"); }, {}});
    engine->events.removeAll();
    EXPECT_EQ(engine->events.listenerCount(), 0u);
    // Both kinds of input are sent because a zero count alone would not show that dispatch has
    // really let go of the handlers.
    tap({1, 1});
    key(Key::Back);
    EXPECT_EQ(take(), Log{});
}

}  // namespace
