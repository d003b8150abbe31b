// The parents' gate on the shipped gate pictures: what passes it, what leaves it, and that nothing
// under it sees the touches it takes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/system/ParentsGate.h"
#include "tests/support/EngineTest.h"

namespace {

using eng::Vec2;

// Replaces the engine of the base class with one whose platform is a gate around a recorder. An
// address reaches opened only once the gate lets it through, and gameTouches counts the touches
// that got past the gate to the game.
class GateTest : public eng::test::EngineTest {
protected:
    GateTest() {
        // The first engine is destroyed before the second is built, so the two never exist side by
        // side.
        engine.reset();
        auto recording = std::make_unique<eng::RecordingPlatform>();
        // Taken before the recorder is moved into the gated platform, which then goes to the
        // engine. The pointer owns nothing and must not be used after the engine is gone.
        opened = recording.get();
        auto gated = std::make_unique<eng::GatedPlatform>(std::move(recording), 7);
        engine = std::make_unique<eng::Engine>(std::make_unique<eng::NullRenderer>(),
                                               std::make_unique<eng::RecordingAudio>(), std::move(gated));
        engine->files.setAssetRoot(PUPPY_ASSETS_DIR);
        engine->files.setWritableFolder(dataDir.string());
        // The new engine has a trace of its own, so the recorder has to be attached again.
        trace.attach(engine->trace);
        engine->runWithScene(eng::Scene::create());
        gameTouches = 0;
        // Returning true claims the touch. Without a gate this listener takes what the tests tap,
        // which makes it a witness for touches leaking through.
        engine->events.addTouchListener(1, eng::test::claiming([this](const eng::Touch&) {
            ++gameTouches;
            return true;
        }));
    }

    // Needs a gate as the current overlay, so call it after openUrl and before the gate is passed
    // or left.
    eng::ParentsGate& gate() {
        auto* g = dynamic_cast<eng::ParentsGate*>(engine->overlay());
        EXPECT_NE(g, nullptr) << "no gate is up";
        return *g;
    }
    Vec2 at(const std::string& name) {
        eng::Node* node = gate().root().find(name);
        EXPECT_NE(node, nullptr) << name;
        return node ? node->worldBoundingBox().center() : Vec2{};
    }
    // The dot showing DIGIT.
    Vec2 dot(int digit) {
        // A digit's place cannot be told from a node's name, so the three steps and two decoys are
        // searched by picture: digit 4 is the sprite showing "gate/dot4.png".
        for (auto* node : {"gateStep1", "gateStep2", "gateStep3", "gateDecoy1", "gateDecoy2"}) {
            auto* sprite = dynamic_cast<eng::Sprite*>(gate().root().find(node));
            if (sprite && sprite->imageName() == "gate/dot" + std::to_string(digit) + ".png")
                return sprite->worldBoundingBox().center();
        }
        ADD_FAILURE() << "no dot " << digit;
        return {};
    }
    // The "step" of each gate event so far, in the order they were traced.
    std::vector<std::string> steps() const {
        std::vector<std::string> out;
        for (auto& e : trace.of("gate")) out.push_back(e["step"]);
        return out;
    }

    eng::RecordingPlatform* opened = nullptr;
    int gameTouches = 0;
    const std::string url = "market://details?id=com.puppysalon.game";
};

TEST_F(GateTest, TheDigitsInTheirOrderOpenTheAddressOnceAndNothingElseDoes) {
    engine->openUrl(url);
    ASSERT_NE(engine->overlay(), nullptr);
    auto order = gate().order();
    ASSERT_EQ(order.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto* shown = dynamic_cast<eng::Sprite*>(gate().root().find("gateShow" + std::to_string(i + 1)));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->imageName(), "gate/dot" + std::to_string(order[size_t(i)]) + ".png") << "the row shows the order";
    }
    // Looked up before the first tap, so it does not depend on what the taps do to the gate's
    // pictures.
    Vec2 last = dot(order[2]);
    tap(dot(order[0]));
    tap(dot(order[1]));
    // Two right dots out of three must not open anything yet.
    EXPECT_TRUE(opened->opened.empty());
    tap(last);
    EXPECT_EQ(opened->opened, std::vector<std::string>{url});
    EXPECT_EQ(engine->overlay(), nullptr);
    EXPECT_EQ(steps(), (std::vector<std::string>{"shown", "passed"}));
    EXPECT_EQ(gameTouches, 0) << "the game below saw none of the gate's touches";
    tap({10, 10});
    EXPECT_EQ(gameTouches, 1) << "once the gate is gone the game has its touches again";
}

TEST_F(GateTest, AWrongDotStartsTheRowAgain) {
    engine->openUrl(url);
    std::vector<int> order;
    // Presses are positions in the order, not digits. In {0, 2, 0, 1, 2} the 2 comes too early and
    // clears the row, then 0, 1, 2 completes it. In {0, 1, -1, 1, 2} the decoy clears the row and
    // no 0 follows, so the rest cannot complete it.
    struct Case {
        std::vector<int> presses;  // indices into order, -1 for the decoy
        bool passes;
    } cases[] = {
        {{1, 0, 2}, false}, {{0, -1, 1, 2}, false}, {{0, 1, -1, 1, 2}, false},
        {{0, 2, 0, 1, 2}, true},  // the wrong dot cleared the row; it is done afresh
        {{0, 1, 0, 2}, true},     // touching a dot already done again changes nothing
    };
    for (auto& c : cases) {
        // A passed gate has closed itself and one not passed is closed with Back at the end of the
        // loop, so each case opens a new gate and must read that gate's order again.
        if (!engine->overlay()) engine->openUrl(url);
        order = gate().order();
        for (int p : c.presses) {
            // The gate may have closed before the presses run out, and the lookups below need it.
            if (!engine->overlay()) break;
            Vec2 point = p < 0 ? at("gateDecoy1") : dot(order[size_t(p)]);
            tap(point);
        }
        EXPECT_EQ(engine->overlay() == nullptr, c.passes) << "presses starting " << c.presses[0];
        if (engine->overlay()) key(eng::Key::Back);
    }
    // Two of the five cases pass, and each opens the address once.
    EXPECT_EQ(opened->opened.size(), 2u);
}

TEST_F(GateTest, SlidingThroughTheDotsInOrderPassesToo) {
    engine->openUrl(url);
    auto order = gate().order();
    // All three places are read before the finger goes down, as the slide must not pause for
    // lookups in a changing gate.
    Vec2 first = dot(order[0]), second = dot(order[1]), third = dot(order[2]);
    down(first);
    move(second);
    // A second move to the same place: staying on a dot already done must not clear the row.
    move(second);
    move(third);
    up(third);
    EXPECT_EQ(opened->opened.size(), 1u);
}

TEST_F(GateTest, TheCrossTheBackKeyAndATouchBesideThePanelLeaveWithNothingOpened) {
    // Each way out gets a gate of its own, so one that fails to close it cannot hide behind the
    // next.
    const std::vector<std::function<void()>> ways = {
        [this] { tap(at("gateClose")); },
        [this] { key(eng::Key::Back); },
        [this] { tap({20, 20}); },
    };
    for (auto& leave : ways) {
        engine->openUrl(url);
        ASSERT_NE(engine->overlay(), nullptr);
        leave();
        EXPECT_EQ(engine->overlay(), nullptr);
    }
    EXPECT_TRUE(opened->opened.empty());
    // Leaving is traced as "left" and never as "passed", once for each of the three gates.
    EXPECT_EQ(steps(), (std::vector<std::string>{"shown", "left", "shown", "left", "shown", "left"}));
    EXPECT_EQ(gameTouches, 0);
}

TEST_F(GateTest, ATouchAlreadyDownStaysWithTheGameAndASecondAddressWaits) {
    // The touch goes down before there is a gate, so its lift still belongs to the game. The point
    // lies beside the panel, where a touch of the gate's own would leave it.
    down({10, 10});
    engine->openUrl(url);
    engine->openUrl("https://example.com/");
    EXPECT_EQ(trace.of("gate").size(), 1u) << "one gate at a time";
    up({10, 10});
    EXPECT_EQ(gameTouches, 1);
    ASSERT_NE(engine->overlay(), nullptr) << "the game's own lift does not touch the gate";
    // The places are collected first because the last tap closes the gate, after which gate() has
    // nothing to return.
    std::vector<Vec2> dots;
    for (int d : gate().order()) dots.push_back(dot(d));
    for (Vec2 p : dots) tap(p);
    // Passing the gate opens the address it was shown for, and the second one has not been opened
    // along with it.
    EXPECT_EQ(opened->opened, std::vector<std::string>{url});
}

}  // namespace
