/*
 * Runs the engine headless on a virtual clock of 30 ticks a second and checks scene changes,
 * input, posted work, quitting, captures and per-type state. Time moves only when a test ticks or
 * advances, so frame numbers can be compared exactly. Screens write each step of their life with
 * its frame into a log, and the trace shows the same run from the engine's side.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Action.h"
#include "tests/support/EngineTest.h"

using eng::Node;
using eng::Vec2;

// A module's state of a named type, beside the ones below of this file's anonymous namespace.
struct NamedModuleState {
    int value = 0;
};

namespace {

using eng::test::claiming;

// A layer that records its lifecycle with the frame it happened on.
struct Screen : eng::Layer {
    explicit Screen(std::vector<std::string>* log) : log(log) {}
    // The frame is asked of the engine even here, so a Screen must be destroyed while the engine
    // can still be reached.
    ~Screen() override { log->push_back("destroyed@" + std::to_string(eng::engine().frame())); }
    void onEnter() override { log->push_back("enter@" + std::to_string(eng::engine().frame())); }
    void onEnterTransitionDidFinish() override {
        log->push_back("finished@" + std::to_string(eng::engine().frame()));
    }
    void onExit() override { log->push_back("exit@" + std::to_string(eng::engine().frame())); }
    std::vector<std::string>* log;
};

// The scene's trace event carries the type name of its layer, so a second type is needed to tell
// the new scene from the old.
struct Title : Screen {
    using Screen::Screen;
};

// The logs below are members of this class and would be destroyed before the base's engine. Its
// destructor therefore resets the engine first, while the dying screens can still write to them.
class EngineLoop : public eng::test::EngineTest {
protected:
    // The screens write to logs owned by the test body until the engine destroys them.
    ~EngineLoop() override { engine.reset(); }

    // The scene owns the layer. The pointer given through out is valid only until the engine
    // destroys that scene.
    template <class T = Screen>
    std::unique_ptr<eng::Scene> scene(std::vector<std::string>* log, T** out = nullptr) {
        auto s = eng::Scene::create();
        T* layer = s->addChild(std::make_unique<T>(log));
        if (out) *out = layer;
        return s;
    }
    std::vector<std::string> log, oldLog, newLog;
};

TEST_F(EngineLoop, VirtualClockHasNoDrift) {
    advance(1000.0);
    EXPECT_EQ(engine->frame(), 30000u);
    // The comparison is exact on purpose: adding up 1/30 for 30000 ticks would gather a rounding
    // error.
    EXPECT_EQ(engine->time(), 1000.0);
    engine->log.debug("t", "x");
    EXPECT_EQ(trace.events.back()["t"], 1000.0);
}

TEST_F(EngineLoop, FirstSceneRunsDirectlyWithBothHandlers) {
    engine->runWithScene(scene(&log));
    // The first scene has nothing to fade from, so both handlers run at frame 0, before any tick.
    EXPECT_EQ(log, (std::vector<std::string>{"enter@0", "finished@0"}));
    ASSERT_EQ(trace.of("scene").size(), 1u);
    EXPECT_EQ(trace.of("scene")[0]["name"], "Screen");
}

TEST_F(EngineLoop, ReplaceFadesThroughBlackForHalfASecond) {
    Screen* oldLayer = nullptr;
    engine->runWithScene(scene(&oldLog, &oldLayer));
    // The old scene's chains go on during the fade.
    oldLayer->runAction(eng::act::moveBy(1.0, {30, 0}));
    // Three ticks, so the fade starts at frame 3 and its 15 ticks end at frame 18.
    advance(0.1);
    engine->replaceScene(scene<Title>(&newLog));
    EXPECT_TRUE(engine->inTransition());
    EXPECT_EQ(newLog, (std::vector<std::string>{"enter@3"}));
    EXPECT_EQ(trace.of("scene").back()["name"], "Title");
    EXPECT_EQ(trace.of("scene").back()["t"], 0.1);
    advance(14.0 / 30);
    EXPECT_TRUE(engine->inTransition());
    // The old layer moves 30 points a second: 3 before the fade and 14 during it, 17 in all.
    EXPECT_NEAR(oldLayer->position().x, 30.0 * 14 / 30 + 3, 1e-3);
    // This fifteenth tick ends the fade and destroys the old scene, so oldLayer must not be used
    // after it.
    tick();
    EXPECT_FALSE(engine->inTransition());
    EXPECT_EQ(newLog, (std::vector<std::string>{"enter@3", "finished@18"}));
    EXPECT_EQ(oldLog.back(), "destroyed@18");
    EXPECT_EQ(engine->scenesOnStage().size(), 1u);
}

TEST_F(EngineLoop, EventsAreDroppedWhileAFadeRuns) {
    engine->runWithScene(scene(&log));
    Screen* next = nullptr;
    engine->replaceScene(scene(&log, &next));
    int downs = 0;
    // The comma counts the touch and then returns true, which claims it.
    engine->events.addTouchListener(next, claiming([&](const eng::Touch&) { return ++downs, true; }));
    tap({10, 10});
    EXPECT_EQ(downs, 0);
    advance(0.5);
    tap({10, 10});
    // The count is 1 and not 2: the tap made during the fade was dropped, not kept for later.
    EXPECT_EQ(downs, 1);
}

TEST_F(EngineLoop, BackgroundStopsTheTickButNotTheClock) {
    auto s = eng::Scene::create();
    Node* n = s->addChild(Node::create());
    n->runAction(eng::act::moveBy(1.0, {30, 0}));
    engine->runWithScene(std::move(s));
    engine->setPaused(true);
    advance(0.5);
    EXPECT_EQ(n->position().x, 0);
    EXPECT_EQ(engine->time(), 0.5);
    engine->setPaused(false);
    advance(1.0);
    // The half second spent paused is not made up. The move still needs its whole second after the
    // resume.
    EXPECT_NEAR(n->position().x, 30, 1e-4);
}

TEST_F(EngineLoop, PostsFromAnyThreadRunOnTheNextTickInOrder) {
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) engine->post([&seen, i] { seen.push_back(i); });
    });
    // Joining first makes the count of pending posts certain. The posted functions run inside the
    // tick on this thread, so the vector needs no lock.
    worker.join();
    EXPECT_EQ(engine->pendingPosts(), 3u);
    EXPECT_TRUE(seen.empty());
    tick();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

// The scheme is matched without regard to case, and "http:" without the two slashes is refused.
TEST_F(EngineLoop, OpenUrlHandsOnOnlyWebAndStoreAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://example.org", true},
        {"market://details?id=com.example.game", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://x#Intent;end", false},
        {"http:example.org", false},
        {"", false},
        {"relative/path", false},
    };
    std::vector<std::string> expected;
    for (auto [url, allowed] : cases) {
        EXPECT_EQ(engine->openUrl(url), allowed) << url;
        if (allowed) expected.push_back(url);
    }
    EXPECT_EQ(platformRec->opened, expected);
    // A refused address leaves neither a call to the platform nor a trace event.
    EXPECT_EQ(trace.of("open_url").size(), expected.size());
}

TEST_F(EngineLoop, QuitTracesItsCodeAndFlushesSettings) {
    engine->settings.setBool("k", true);
    engine->quit(0);
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(engine->exitCode(), 0);
    EXPECT_FALSE(engine->settings.dirty());
    ASSERT_EQ(trace.of("exit").size(), 1u);
    EXPECT_EQ(trace.of("exit")[0]["code"], 0);
}

TEST_F(EngineLoop, QuitEndsTheAppAtOnceSoNothingAfterItRunsOrIsStored) {
    // The settings get a real file, so the test can read back what was stored after the engine is
    // gone.
    engine->settings.open(engine->files.writablePath("settings.xml"));
    auto s = eng::Scene::create();
    Node* below = s->addChild(Node::create());
    // The higher z order means this node's listener is asked first.
    Node* above = s->addChild(Node::create(), 1);
    engine->runWithScene(std::move(s));
    // The quitting listener does not claim the touch, so the one below would be asked next.
    engine->events.addTouchListener(above, claiming([&](const eng::Touch&) { return engine->quit(0), false; }));
    engine->events.addTouchListener(below, claiming([&](const eng::Touch&) {
        engine->settings.setBool("below", true);
        return true;
    }));
    below->runAction(eng::act::call([&] { engine->settings.setBool("action", true); }));
    // The touch, the action and the post are three separate ways for work to run after the quit,
    // each marked by a key of its own.
    engine->post([&] { engine->settings.setBool("post", true); });
    down({10, 10});
    up({10, 10});
    tick();

    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(trace.events.back()["ev"], "exit") << "nothing is traced after the exit";
    // Destroying the engine first means that anything stored during shutdown would also show up in
    // the file.
    engine.reset();
    const std::string stored = eng::readFile((dataDir / "settings.xml").string()).value_or("");
    for (const char* key : {"below", "action", "post"}) EXPECT_EQ(stored.find(key), std::string::npos) << key;
}

TEST_F(EngineLoop, CaptureReportsItsOutcomeATickLater) {
    engine->runWithScene(eng::Scene::create());
    int calls = 0;
    // It starts as true, so the false checked below can only have come from the callback.
    bool result = true;
    engine->captureScreen("GalleryImageName.png", [&](bool ok, const std::string& path) {
        ++calls;
        result = ok;
        EXPECT_EQ(path, engine->files.writablePath("GalleryImageName.png"));
    });
    // The first tick takes the capture and the second reports it.
    tick();
    EXPECT_EQ(calls, 0);
    tick();
    EXPECT_EQ(calls, 1);
    // This renderer keeps no pixels, so the capture fails and says so.
    EXPECT_FALSE(result);
    ASSERT_EQ(trace.of("capture").size(), 1u);
    EXPECT_EQ(trace.of("capture")[0]["ok"], false);
}

// Each type has a state of its own, however its name is spelt: a type of an anonymous namespace,
// as the content caches are, once shared the slot of another type on 32-bit ARM.
struct LocalModuleState {
    std::string text;
};

// The first reference is taken before the other types are added and used after, so adding a state
// must not move those already there.
TEST_F(EngineLoop, EveryTypeKeepsAModuleStateOfItsOwn) {
    auto& named = engine->moduleState<NamedModuleState>();
    auto& local = engine->moduleState<LocalModuleState>();
    auto& library = engine->moduleState<std::vector<int>>();
    named.value = 7;
    local.text = "kept";
    library.push_back(3);
    // Pointers to unrelated types cannot be compared directly, hence the casts.
    EXPECT_NE(static_cast<void*>(&named), static_cast<void*>(&local));
    EXPECT_NE(static_cast<void*>(&local), static_cast<void*>(&library));
    EXPECT_EQ(&engine->moduleState<NamedModuleState>(), &named);
    EXPECT_EQ(engine->moduleState<LocalModuleState>().text, "kept");
    EXPECT_EQ(engine->moduleState<std::vector<int>>(), std::vector<int>{3});
}

}  // namespace
