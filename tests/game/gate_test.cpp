// The parents' gate on the shipped gate pictures: what passes it, what closes it, and that nothing
// under it sees the touches it takes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/BuildSettings.h"
#include "app/ParentsGate.h"
#include "engine/core/Sprite.h"
#include "tests/game/OfflineSettings.h"
#include "tests/support/EngineTest.h"

namespace {

using eng::Vec2;

class GateTest : public eng::test::EngineTest {
protected:
    GateTest() {
        game_test::useOfflineBuildSettings();
        engine->buildSettings[build::kParentsGate] = "on";
        // A fixed seed repeats the same sums and key places on each run, so the tests that compare
        // them give the same result every time.
        parentsGate::seed(7);
        engine->runWithScene(eng::Scene::create());
        // Stands in for the game under the gate: it claims whatever touch gets to it, so a touch
        // the gate lets through shows up in gameTouches.
        engine->events.addTouchListener(1, eng::test::claiming([this](const eng::Touch&) {
            ++gameTouches;
            return true;
        }));
    }

    // Call it only while a gate is up, because the reference is made from the overlay pointer. It
    // looks the overlay up anew, so it follows the gate from one showing to the next.
    ParentsGate& gate() {
        auto* g = dynamic_cast<ParentsGate*>(engine->overlay());
        EXPECT_NE(g, nullptr) << "no gate is up";
        return *g;
    }
    Vec2 at(const std::string& name) {
        eng::Node* node = gate().root().find(name);
        EXPECT_NE(node, nullptr) << name;
        return node ? node->worldBoundingBox().center() : Vec2{};
    }
    Vec2 button(int digit) { return at("gateKey" + std::to_string(digit)); }
    // Types the answer of the sum shown.
    void answer() {
        // The digits are read once, before the first tap, so the loop still types the sum it began
        // with when the last digit brings up the next sum or closes the gate.
        for (int d : gate().answerDigits()) tap(button(d));
    }
    std::vector<std::string> steps() const {
        std::vector<std::string> out;
        for (auto& e : trace.of("gate")) out.push_back(e["step"]);
        return out;
    }
    const std::vector<std::string>& opened() const { return platformRec->opened; }

    int gameTouches = 0;
    const std::string url = "market://details?id=com.puppysalon.game";
};

TEST_F(GateTest, TwoSumsAnsweredOnTheKeypadOpenTheAddressOnce) {
    parentsGate::openUrl(url);
    ASSERT_NE(engine->overlay(), nullptr);
    EXPECT_TRUE(trace.of("open_url").empty()) << "nothing is handed on before the gate is passed";
    auto first = gate().sum();
    EXPECT_GE(first[0] + first[1], 100);
    answer();
    ASSERT_NE(engine->overlay(), nullptr) << "one sum is not enough";
    EXPECT_TRUE(opened().empty());
    answer();
    EXPECT_EQ(opened(), std::vector<std::string>{url});
    EXPECT_EQ(engine->overlay(), nullptr);
    // The step from the first sum to the second leaves no entry of its own: one showing gives one
    // "shown" and one closing entry.
    EXPECT_EQ(steps(), (std::vector<std::string>{"shown", "passed"}));
    EXPECT_EQ(gameTouches, 0) << "the game below saw none of the gate's touches";
    tap({10, 10});
    EXPECT_EQ(gameTouches, 1) << "once the gate is gone the game has its touches again";
}

TEST_F(GateTest, OneWrongTouchClosesItWithNothingOpened) {
    struct Case {
        const char* what;
        std::function<void()> touch;
    };
    // The touches are lambdas because the sum and the key places are new at each opening; they can
    // be worked out only once that case's gate is up.
    const std::vector<Case> cases = {
        {"a wrong digit", [this] { tap(button((gate().answerDigits()[0] + 1) % 10)); }},
        {"a wrong digit in the second sum",
         [this] {
             answer();
             tap(button(gate().answerDigits()[0]));
             // The first digit above was right, so it is this one that closes the gate. Adding 5
             // modulo 10 always gives another digit: for an answer of 142 the second digit 4
             // becomes 9.
             tap(button((gate().answerDigits()[1] + 5) % 10));
         }},
        {"the cross", [this] { tap(at("gateClose")); }},
        {"the panel beside the keys", [this] { tap(at("gatePlus")); }},
        {"beside the panel", [this] { tap({20, 20}); }},
        {"the back key", [this] { key(eng::Key::Back); }},
        {"a slide from the right key off it",
         [this] {
             Vec2 right = button(gate().answerDigits()[0]);
             down(right);
             move({right.x + 60, right.y});
             // The lift is what counts: it comes 104 to the right of the key's centre, off the
             // key, although the press began on the right one.
             up({right.x + 104, right.y});
         }},
        {"a slide from a key onto the right one",
         [this] {
             int d = gate().answerDigits()[0];
             // For a first digit of 9 the press starts on 0, as (9 + 1) % 10 wraps round. Lifting
             // on the right key does not make up for starting on another.
             down(button((d + 1) % 10));
             up(button(d));
         }},
    };
    // All cases run in one test on one trace, so the two checks after the loop cover the whole
    // list: no case opened the address or let a touch through.
    for (auto& c : cases) {
        parentsGate::openUrl(url);
        ASSERT_NE(engine->overlay(), nullptr) << c.what;
        c.touch();
        EXPECT_EQ(engine->overlay(), nullptr) << c.what;
        EXPECT_EQ(steps().back(), "left") << c.what;
    }
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(gameTouches, 0);
}

TEST_F(GateTest, AKeyCountsWhenTheTouchLiftsOnIt) {
    parentsGate::openUrl(url);
    Vec2 right = button(gate().answerDigits()[0]);
    down(right);
    move({right.x + 20, right.y + 10});
    // The finger drifts 20 and lifts 10 from the centre, still on the key; compare the slide of
    // 104 above, which closes the gate.
    up({right.x + 10, right.y});
    EXPECT_NE(engine->overlay(), nullptr) << "a shaky press on the right key still counts";
}

TEST_F(GateTest, EachShowingAsksANewSumWithTheKeysInNewPlaces) {
    std::set<std::pair<int, int>> sums;
    std::set<std::vector<float>> layouts;
    for (int i = 0; i < 5; ++i) {
        parentsGate::openUrl(url);
        auto s = gate().sum();
        sums.insert({s[0], s[1]});
        std::vector<float> xs;
        // Packs a key's place into one number: a centre at (300, 200) becomes 300.2. Ten of them
        // in digit order describe a layout, so the set grows only when some key has moved.
        for (int d = 0; d < 10; ++d) xs.push_back(button(d).x + button(d).y / 1000);
        layouts.insert(xs);
        // The gate has to go before the next round, since an address asked for while one is up is
        // dropped and would show no new sum.
        key(eng::Key::Back);
    }
    EXPECT_EQ(sums.size(), 5u);
    EXPECT_EQ(layouts.size(), 5u);
}

// Sums a grown-up works out and whose answers have three digits, however the numbers fall.
TEST_F(GateTest, EverySumIsTwoTwoDigitNumbersWithAThreeDigitAnswer) {
    for (int i = 0; i < 500; ++i) {
        parentsGate::openUrl(url);
        auto [a, b] = gate().sum();
        EXPECT_TRUE(a >= 10 && a <= 99 && b >= 10 && b <= 99) << a << " + " << b;
        EXPECT_TRUE(a + b >= 100 && a + b <= 198) << a << " + " << b;
        // 47 + 85 passes, as 7 + 5 = 12 carries and the answer is 132. 60 + 45 also has three
        // digits but fails here, its ones making just 5.
        EXPECT_GE(a % 10 + b % 10, 10) << "the ones carry: " << a << " + " << b;
        key(eng::Key::Back);
    }
}

TEST_F(GateTest, EveryKeyIsDrawnAlike) {
    parentsGate::openUrl(url);
    for (int d = 0; d < 10; ++d) {
        auto* k = dynamic_cast<eng::Sprite*>(gate().root().find("gateKey" + std::to_string(d)));
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->imageName(), "gate/key.png");
        EXPECT_EQ(k->scaleX(), 1.0f);
    }
}

TEST_F(GateTest, ItAsksForAGrownUpAloudUnlessTheSoundIsOff) {
    parentsGate::openUrl(url);
    // Counts how often the spoken line was started since the test began. The trace is not cleared,
    // so the count staying at 1 after the second opening means that one was silent.
    auto voice = [this] {
        int n = 0;
        for (auto& e : trace.of("effect")) n += e["file"] == "gate/askGrownUp.mp3";
        return n;
    };
    EXPECT_EQ(voice(), 1);
    key(eng::Key::Back);
    EXPECT_EQ(trace.of("effect_stop").size(), 1u) << "the line stops with the gate";
    engine->settings.setBool("soundState", false);
    parentsGate::openUrl(url);
    EXPECT_EQ(voice(), 1);
}

TEST_F(GateTest, ATouchAlreadyDownStaysWithTheGameAndASecondAddressIsDropped) {
    // This press comes before there is a gate, so the game's listener claims it and the matching
    // lift belongs to that listener too.
    down({10, 10});
    parentsGate::openUrl(url);
    parentsGate::openUrl("https://example.com/");
    EXPECT_EQ(trace.of("gate").size(), 1u) << "one gate at a time";
    up({10, 10});
    EXPECT_EQ(gameTouches, 1);
    ASSERT_NE(engine->overlay(), nullptr) << "the game's own lift does not touch the gate";
    answer();
    answer();
    EXPECT_EQ(opened(), std::vector<std::string>{url});
}

TEST_F(GateTest, SwitchedOffOrForAnAddressNotOpenedNoGateShows) {
    // The gate is still switched on here: it is the address that is turned down, which is why it
    // is missing from the opened list below.
    parentsGate::openUrl("file:///etc/passwd");
    EXPECT_EQ(engine->overlay(), nullptr);
    engine->buildSettings[build::kParentsGate] = "off";
    parentsGate::openUrl(url);
    bool quit = false;
    // With the gate off the action runs inside the call, so quit is already true when it is
    // checked, with no tick in between.
    parentsGate::ask("quit", [&quit] { quit = true; });
    EXPECT_EQ(engine->overlay(), nullptr);
    EXPECT_EQ(opened(), std::vector<std::string>{url});
    EXPECT_TRUE(quit);
    EXPECT_TRUE(trace.of("gate").empty());
}

}  // namespace
