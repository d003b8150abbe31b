// The cleaning level on its real assets: the opening, the things in any order, every take-back with its
// gate, the scrubbing, the sponge's button, the spray and the bees, the house pieces and the nails, the
// flowers, the bone, the popup, and leaving through home or next.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/Keys.h"
#include "engine/content/Particles.h"
#include "engine/content/Timeline.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "levels/cleaning/GamePlaySceneCleaning.h"
#include "levels/common/LevelUp.h"
#include "tests/game/LevelPlay.h"

namespace {

using eng::Vec2;
using front_test::AtTimes;
using Level = GamePlaySceneCleaning;

// The tests look at a state one tick before it is due, and take one tick off the clock after
// tap(), which has run a tick since the touch.
constexpr double kTick = 1.0 / 30;
// For times read off the engine's clock. Times from the trace are rounded to three decimals and
// need the wider 6e-4.
constexpr double kExact = 1e-6;
// Away from every target and below the height limit.
constexpr Vec2 kAside{880, 420};
const char* const kWaterSound = "sounds/tool/water-clean.mp3";

// Starts level 3 in its constructor, so virtual time 0 is the start of the level's opening and
// advanceTo() can use the opening's own times. The tests reach a step through the step table, act
// on it, and then measure how long the gate, the next step or a picture takes to follow.
class CleaningTest : public level_play::LevelPlay<Level> {
protected:
    // The base constructor has already pointed the files at the game's real assets, which the
    // scene needs as it is built.
    CleaningTest() { start(3); }

    Vec2 positionOf(const char* name) const { return node(name)->position(); }
    bool shown(const char* name) const { return node(name)->visible(); }

    // Seconds from FROM (a virtual time already passed) until DONE first holds.
    double secondsUntil(double from, const std::function<bool()>& done) {
        // DONE is tested before the first tick, so if it already holds the answer is simply the
        // time since FROM. Measurements from one FROM must therefore be made in rising order.
        // After 20 s without DONE the test is marked failed, yet this still returns.
        advanceUntil(done);
        return engine->time() - from;
    }
    // Every action running in the level's layer and below it.
    static size_t actionsUnder(const eng::Node& node) {
        // Counts the node itself and then its whole subtree, so 0 means that nothing at all is
        // still running there.
        size_t n = node.runningActionCount();
        for (auto& child : node.children()) n += actionsUnder(*child);
        return n;
    }
    LevelUp* popup() const {
        // Both the type and the layer order 20 must match; a LevelUp child at another order is
        // passed over.
        for (auto& child : level()->children())
            if (auto* p = dynamic_cast<LevelUp*>(child.get()); p && child->localZ() == 20) return p;
        return nullptr;
    }
    // Home: "HandPointerPosition" 1, every action of the level and every sound stopped, and the level
    // selection after the fade.
    void leaveHome() {
        // Kept from before the tap, because level() follows the running scene, which is the
        // selection once the fade is over.
        Level* leaving = level();
        // Set to 0 first, so that the 1 found below can only have been written by this tap.
        keys::HandPointerPosition.set(0);
        size_t effects = countOf("effect");
        tap(at("home"));
        // The moment of the touch itself, without the tick that tap() ran.
        double left = engine->time() - kTick;
        EXPECT_EQ(keys::HandPointerPosition.get(), 1);
        // Must be read before the wait below, while the level that is being left is still there.
        EXPECT_EQ(actionsUnder(*leaving), 0u);
        auto played = trace.of("effect");
        // Exactly one new effect, the button's own. Stopping here otherwise also keeps back() from
        // being called on an empty list.
        ASSERT_EQ(played.size(), effects + 1);
        EXPECT_EQ(played.back()["file"], "sounds/selection.mp3");
        EXPECT_NEAR(trace.of("effects_stop_all").back()["t"].get<double>(), left, 6e-4);
        advance(0.5);
        EXPECT_EQ(screen(), "GamePlaySceneSelection");
    }
    const eng::Node* soundMenu() const {
        for (auto& child : level()->children())
            if (dynamic_cast<eng::Menu*>(child.get())) return child.get();
        return nullptr;
    }
};

TEST_F(CleaningTest, OpensMessyWithBothStagesHiddenAndNothingReadyForFiveAndAHalfSeconds) {
    for (const char* dirt : {"floorDust", "florWater", "potDust", "mirrorDust"}) EXPECT_EQ(opacityOf(dirt), 255) << dirt;
    for (const char* hidden : {"house", "sponge", "bone", "pic2", "flower1", "flower2", "flower3", "flowerFull",
                               "flowerShadow", "flowerUpper", "hutShadow", "shadowVase", "shadowFood", "boneShadow",
                               "bar", "apppromotionbtn"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    for (const char* visible : {"crackHous", "pic1", "potItem"}) EXPECT_TRUE(shown(visible)) << visible;
    for (const char* stage : {"working1", "working2"}) {
        // A hidden stage is both transparent and scaled to nothing; the later tests see the two
        // change at different times.
        EXPECT_EQ(opacityOf(stage), 0) << stage;
        EXPECT_EQ(node(stage)->scaleX(), 0.0f) << stage;
    }
    EXPECT_EQ(node("apppromotionbtn")->scaleX(), 0.0f);
    EXPECT_GT(node("hutShadow")->runningActionCount(), 0u) << "its pulse runs while the stage is hidden";

    advanceTo(2.0);
    // A touch on one of the things 2 s in, before its step is ready, must leave it where it lies.
    Vec2 ball = positionOf("item1");
    down(at("item1"));
    auto* trail = dynamic_cast<eng::ParticleSystem*>(node("touchTrail"));
    EXPECT_TRUE(trail->isActive()) << "the room only starts the finger trail";
    move({300, 400});
    up({300, 400});
    EXPECT_EQ(positionOf("item1"), ball);

    // 5.5 s is 165 ticks. The touch goes in after 164, and the tick inside tap() brings the clock
    // to 165, so the button is ready just after a touch that came too early.
    advanceTo(5.5 - kTick);
    tap(at("btn1"));
    EXPECT_EQ(effectsOf("sounds/selection.mp3"), 0u) << "a touch in the very tick the button gets ready is too early";
    EXPECT_TRUE(ready("bin"));
    // AtTimes also compares the number of entries, so the sound has played once, at 4.0 s, and not
    // again.
    EXPECT_THAT(effectTimes("sounds/tool/startClean.mp3"), AtTimes({4.0}));
    tap(at("btn1"));
    EXPECT_EQ(effectsOf("sounds/selection.mp3"), 1u);
    EXPECT_FALSE(ready("bin"));

    // The swarm's resting place off the plant, compared again at 6.5 s to show that its flight
    // begins no earlier; 6.5 and the 4 s of flight give 10.5.
    Vec2 away = positionOf("Insect");
    advanceTo(6.5);
    EXPECT_EQ(positionOf("Insect"), away) << "the bees are not in yet";
    advanceTo(10.5);
    EXPECT_EQ(positionOf("Insect"), (Vec2{430, 462})) << "over the plant after their 4 s flight";
}

TEST_F(CleaningTest, TheThingsGoIntoTheBinInAnyOrderAndOnlyTheSixthSendsItAway) {
    reach("bin");
    tap(at("btn1"));
    // Time of the touch on the button, from which the 1.5 s until the things are ready is counted.
    double called = engine->time() - kTick;
    EXPECT_NEAR(secondsUntil(called, [&] { return ready("item1"); }), 1.5, kExact);
    for (int n = 2; n <= 6; ++n) EXPECT_TRUE(ready(("item" + std::to_string(n)).c_str())) << "all six at once";
    Vec2 binAt = positionOf("binBack");

    // A mixed order, so that a bin that relied on the things' numbers instead of its count would
    // fail.
    const int order[] = {4, 1, 6, 2, 5, 3};
    for (int k = 0; k < 6; ++k) {
        std::string thing = "item" + std::to_string(order[k]);
        SCOPED_TRACE(thing);
        // The gate is still closed from the thing before, for 1.5 s after it landed.
        waitUntilPlayable(thing.c_str());
        double landed = dropOnTarget(thing.c_str());
        EXPECT_EQ(node(thing)->scaleX(), 0.0f) << "it vanishes into the bin";
        // The picture follows the thing's own number and not its place in the order: the first one
        // dropped here is 4, so it is "binItem/4.png".
        auto* shownInBin = dynamic_cast<eng::Sprite*>(node("itemDrop"));
        EXPECT_EQ(shownInBin->imageName(), "binItem/" + std::to_string(order[k]) + ".png");
        EXPECT_EQ(runner().counter("binned"), k + 1);
        EXPECT_FALSE(gateOpen());
        EXPECT_NEAR(secondsUntil(landed, [&] { return gateOpen(); }), 1.5, kExact);
        // Contains, because the things dropped earlier have left their own completion sounds in
        // the trace.
        EXPECT_THAT(effectTimes("sounds/completion.mp3"), testing::Contains(testing::DoubleNear(landed + 1.5, 6e-4)));
        if (k == 4) {
            // 5 s is when the sixth thing would have made the vase ready, so waiting that long
            // proves that the fifth sets nothing off.
            advanceTo(landed + 5.0);
            EXPECT_EQ(positionOf("binBack"), binAt) << "the fifth leaves the bin where it is";
            EXPECT_FALSE(ready("vase"));
        }
        if (k == 5) {
            // One tick before 3.5 s the bin has not moved; by 5 s it is off the screen and the
            // vase is ready.
            advanceTo(landed + 3.5 - kTick);
            EXPECT_EQ(positionOf("binBack"), binAt);
            EXPECT_NEAR(secondsUntil(landed, [&] { return ready("vase"); }), 5.0, kExact);
            EXPECT_EQ(positionOf("binBack").x, -150) << "off the left edge";
        }
    }
}

TEST_F(CleaningTest, AThingLetGoOrRaisedTo544GlidesBackInAFifthOfASecondWhileTouchesAreIgnored) {
    reach("item1");
    Vec2 home = positionOf("item2");
    down(at("item2"));
    move({600, 400});
    EXPECT_EQ(node("item2")->localZ(), 1) << "carried over the others";
    up({600, 400});
    double letGo = engine->time();
    EXPECT_TRUE(ready("item2"));
    // The step is ready again at once, but the closed gate holds touches back until the glide is
    // over.
    EXPECT_FALSE(gateOpen());
    down(at("item3"));
    EXPECT_FALSE(held("item3")) << "touches are ignored while it glides";
    up(at("item3"));
    EXPECT_NEAR(secondsUntil(letGo, [&] { return gateOpen(); }), 0.2, kExact);
    EXPECT_EQ(positionOf("item2"), home);
    EXPECT_GT(node("item2")->runningActionCount(), 0u) << "pulsing again";

    down(at("item2"));
    // This move still finds the thing low, so it carries it up to 560 and keeps hold. The next
    // move finds it above 544 and lets it go before applying its own point, which is why the thing
    // is still at (600, 560) and not at (600, 300).
    move({600, 560});
    EXPECT_TRUE(held("item2")) << "the height is read before the thing moves";
    move({600, 300});
    double raised = engine->time();
    EXPECT_FALSE(held("item2"));
    EXPECT_EQ(positionOf("item2"), (Vec2{600, 560}));
    move({500, 300});
    // The glide takes the same 0.2 s as after a lift, though the finger is still down and has
    // moved on to (500, 300).
    EXPECT_NEAR(secondsUntil(raised, [&] { return gateOpen(); }), 0.2, kExact);
    EXPECT_EQ(positionOf("item2"), home) << "the finger no longer drags it";
    up({500, 300});
}

// Each drag step, let go away from its target before it is played: how long the gate stays closed
// (0: it stays open), and the tool back where it stood when its step became ready.
TEST_F(CleaningTest, EveryTakeBackKeepsTheGateClosedForItsOwnGlideAndLeavesTheToolReady) {
    struct TakeBack {
        const char* step;
        double gateSeconds;
    };
    // In table order, since reach() walks the rows forward from the step played last.
    const TakeBack kTakeBacks[] = {
        {"item1", 0.2},    {"vase", 0.6},   {"food", 0.6},   {"brush", 0.6},   {"wiper", 0.6},  {"potSponge", 0.2},
        {"mirrorSponge", 0.4}, {"piece1", 0.2}, {"piece2", 0.2}, {"piece3", 0.2}, {"piece4", 0.2}, {"nail1", 0.4},
        {"nail2", 0.4},    {"flower1", 0},  {"flower2", 0},  {"flower3", 0},   {"bone", 0.6},
    };
    // Empty at first, so reach() starts at the first row. Later it names the step just played:
    // going from "item1" to "vase" plays item2 to item6 and does not repeat item1.
    std::string played;
    for (const TakeBack& t : kTakeBacks) {
        SCOPED_TRACE(t.step);
        reach(t.step, played);
        played = t.step;
        // Read before the touch, because picking a tool up may already move it.
        Vec2 rest = dragged(t.step).position();
        down(touchOf(t.step));
        move(kAside);
        up(kAside);
        double letGo = engine->time();
        EXPECT_TRUE(ready(t.step));
        EXPECT_FALSE(held(t.step));
        if (t.gateSeconds > 0) {
            EXPECT_FALSE(gateOpen());
            EXPECT_NEAR(secondsUntil(letGo, [&] { return gateOpen(); }), t.gateSeconds, kExact);
        } else {
            EXPECT_TRUE(gateOpen()) << "a flower's take-back leaves the gate open";
            EXPECT_TRUE(shown("flowerShadow")) << "and its bed shown";
            // With the gate open there is nothing to wait for, so the flower is given a fixed 0.2
            // s to get back to its place.
            advance(0.2);
        }
        EXPECT_EQ(dragged(t.step).position(), rest);
        // Played properly now, right after the failed try, which also shows that the take-back
        // left the step in working order.
        play(t.step);
    }
}

TEST_F(CleaningTest, EveryScrubEndsOnThe251stCoveringMoveWithItsWorkSoundStartedOnce) {
    struct Scrub {
        const char* step;
        const char* dirt;
        const char* sound;
        const char* particles;
    };
    // Three of the four share the water sound, so the counts below are compared with those taken
    // before the scrub and not with fixed numbers.
    const Scrub kScrubs[] = {
        {"brush", "floorDust", "sounds/tool/dust-clean.mp3", "dustPart"},
        {"wiper", "florWater", kWaterSound, "waterPart"},
        {"potSponge", "potDust", kWaterSound, "potPart"},
        {"mirrorSponge", "mirrorDust", kWaterSound, nullptr},
    };
    std::string played;
    for (const Scrub& s : kScrubs) {
        SCOPED_TRACE(s.step);
        reach(s.step, played);
        played = s.step;
        size_t sounds = effectsOf(s.sound), completions = effectsOf("sounds/completion.mp3");
        size_t stops = countOf("effects_stop_all");
        auto* particles = s.particles ? dynamic_cast<eng::ParticleSystem*>(node(s.particles)) : nullptr;
        down(touchOf(s.step));
        // Reaching the target is the first covering move. With the 99 that follow it makes 100,
        // and 100 of 250 gives a progress of 0.4 and an opacity of 255 - 100 = 155.
        move(targetOf(s.step));
        rub(s.step, 99);
        move(kAside);
        EXPECT_NEAR(runner().progress(), 0.4, 1e-4) << "off the target nothing changes";
        EXPECT_EQ(opacityOf(s.dirt), 155);
        if (particles) {
            EXPECT_TRUE(particles->isActive()) << "but the particles go on";
        }
        // Now 250 covering moves: progress 1 and opacity 255 - 250 = 5, but the tool is still
        // held, as the end comes one move later.
        rub(s.step, 150);
        EXPECT_TRUE(held(s.step));
        EXPECT_NEAR(runner().progress(), 1.0, 1e-4);
        EXPECT_EQ(opacityOf(s.dirt), 5);
        EXPECT_TRUE(shown("bar"));
        // Leaving the target and coming back within one pick-up does not start the sound a second
        // time.
        EXPECT_EQ(effectsOf(s.sound), sounds + 1);
        EXPECT_EQ(countOf("effects_stop_all"), stops) << "the work sound was never stopped";
        EXPECT_EQ(effectsOf("sounds/completion.mp3"), completions);

        // The 251st move ends the step under the finger: the rest of the dirt goes, the bar is
        // hidden and progress returns to 0 for the next scrub.
        rub(s.step, 1);
        EXPECT_FALSE(held(s.step));
        EXPECT_FALSE(ready(s.step));
        EXPECT_EQ(opacityOf(s.dirt), 0);
        EXPECT_EQ(runner().progress(), 0.0f);
        EXPECT_FALSE(shown("bar"));
        EXPECT_EQ(effectsOf("sounds/completion.mp3"), completions + 1);
        up(targetOf(s.step));
        // Particles already in the air live on after their source has stopped, so isActive() turns
        // false only after a while.
        advance(1.5);
        if (particles) {
            EXPECT_FALSE(particles->isActive()) << "stopped; its last particles have died";
        }
    }
}

TEST_F(CleaningTest, TheSpongeTakenBackGoesIntoItsButtonWhichResumesThePotWithItsProgress) {
    reach("potSponge");
    size_t washes = effectsOf(kWaterSound);
    // Looked up below the button, since node() would answer the first "item" in the whole scene.
    eng::Node* icon = node("btn5")->find("item");
    down(at("btn5"));
    EXPECT_TRUE(held("potSponge")) << "the button hands the sponge out in the same touch";
    EXPECT_TRUE(shown("sponge"));
    EXPECT_FALSE(icon->visible());
    move(at("potDust"));
    EXPECT_EQ(node("sponge")->worldBoundingBox().center(), at("potDust")) << "it jumped to the finger";
    // With the move onto the pot this makes 100 covering moves, the 0.4 found again at the next
    // pick-up.
    rub("potSponge", 99);
    up(at("potDust"));
    double letGo = engine->time();
    EXPECT_NEAR(secondsUntil(letGo, [&] { return gateOpen(); }), 0.2, kExact);
    EXPECT_FALSE(shown("sponge"));
    EXPECT_TRUE(icon->visible());
    EXPECT_EQ(positionOf("sponge"), (Vec2{905, 98}));
    advance(0.2);
    EXPECT_GT(node("btn5")->runningActionCount(), 0u) << "the button pulses again";

    down(at("btn5"));
    // Read before the finger has moved, so the progress comes from the earlier pick-up alone.
    EXPECT_NEAR(runner().progress(), 0.4, 1e-4) << "a hundred moves, kept";
    EXPECT_EQ(opacityOf("potDust"), 155);
    move(at("potDust"));
    EXPECT_EQ(effectsOf(kWaterSound), washes + 2) << "a new pick-up starts the work sound again";
    // One move onto the pot and 149 rubs bring the 100 kept to 250; the single rub after them is
    // the 251st, which ends the step.
    rub("potSponge", 149);
    EXPECT_EQ(opacityOf("potDust"), 5);
    rub("potSponge", 1);
    double done = engine->time();
    EXPECT_FALSE(held("potSponge"));
    up(at("potDust"));
    // The sponge has to go back into the button first, so that its showing at 3.2 s is a new
    // appearance beside the mirror.
    advance(0.2);
    EXPECT_FALSE(shown("sponge")) << "back into the button";
    EXPECT_TRUE(icon->visible());
    EXPECT_NEAR(secondsUntil(done, [&] { return shown("sponge"); }), 3.2, kExact) << "by the mirror";
    EXPECT_NEAR(secondsUntil(done, [&] { return ready("mirrorSponge"); }), 4.7, kExact);
}

TEST_F(CleaningTest, OneTapSpraysAndTheBeesStopAndLeaveFiveSecondsLater) {
    // The step that follows the things, the vase and the first scrubs in the table is reached by
    // playing them all, which leaves the bees still flying over the plant.
    reach("spray");
    eng::Node* wing = node("Bee1")->find("wingBack");
    // Samples the wing's turn on four successive ticks and answers whether two neighbouring
    // samples differ. It moves the clock on by 4 ticks, about 0.13 s, so the call at 4.8 s ends at
    // about 4.93 s, still before the bees stop at 5.0 s.
    auto wingMoves = [&] {
        std::vector<float> seen;
        for (int i = 0; i < 4; ++i, tick()) seen.push_back(wing->rotation());
        return std::adjacent_find(seen.begin(), seen.end(), std::not_equal_to<>()) != seen.end();
    };
    down(at("spray"));
    double sprayed = engine->time();
    EXPECT_FALSE(ready("spray"));
    up(at("spray"));
    EXPECT_FALSE(held("spray")) << "no drag";
    advanceTo(sprayed + 4.8);
    EXPECT_TRUE(wingMoves());
    EXPECT_FALSE(ready("potSponge"));
    advanceTo(sprayed + 5.0);
    EXPECT_FALSE(wingMoves()) << "the bees' wings stop";
    EXPECT_THAT(effectTimes("sounds/tool/spray.mp3"), AtTimes({sprayed + 0.5}));
    EXPECT_NEAR(secondsUntil(sprayed, [&] { return ready("potSponge"); }), 6.5, kExact);
    // The lower edge of the swarm's box is above 640, so no part of it is left in view.
    EXPECT_GT(node("Insect")->worldBoundingBox().minY(), 640) << "the swarm has left the screen";
    EXPECT_GT(node("btn5")->runningActionCount(), 0u);
}

TEST_F(CleaningTest, ThePiecesComeInOrderAndTheGateWaitsForTheNextPieceOrTheHammer) {
    // The timeline frame that picking up each piece jumps to, indexed by n - 1.
    const int kFrames[] = {75, 230, 370, 520};
    reach("piece1");
    for (int n = 1; n <= 4; ++n) {
        std::string piece = "piece" + std::to_string(n), next = "piece" + std::to_string(n + 1);
        std::string name = "hutBtn" + std::to_string(n);
        SCOPED_TRACE(piece);
        waitUntilPlayable(piece.c_str());
        // For n = 4 the name is "piece5", for which the answer has to be false as well.
        EXPECT_FALSE(ready(next.c_str()));
        down(at(name.c_str()));
        EXPECT_EQ(level()->hutTimeline()->currentFrame(), kFrames[n - 1]);
        EXPECT_TRUE(shown("hutShadow"));
        EXPECT_NEAR(positionOf("hintHand").x, 510, 1e-3);
        EXPECT_NEAR(positionOf("hintHand").y, 345, 6);
        move(at("hutShadow"));
        // Taken at the contact. The delays run from there and not from the lifting of the finger.
        double placed = engine->time();
        EXPECT_FALSE(shown("hutShadow"));
        EXPECT_FALSE(shown("hintHand"));
        up(at("hutShadow"));
        EXPECT_FALSE(gateOpen());
        if (n < 4) {
            EXPECT_NEAR(secondsUntil(placed, [&] { return gateOpen(); }), 3.0, kExact);
            EXPECT_TRUE(ready(next.c_str())) << "it blinks as the gate opens";
        } else {
            // After the last piece the gate opens early, at 1.5 s, while the hammer is not ready
            // until 6.5 s; an open gate alone does not mean that a step can be played.
            EXPECT_NEAR(secondsUntil(placed, [&] { return gateOpen(); }), 1.5, kExact);
            EXPECT_FALSE(ready("nail1"));
            EXPECT_NEAR(secondsUntil(placed, [&] { return ready("nail1"); }), 6.5, kExact);
        }
    }
}

TEST_F(CleaningTest, TheHammerCountsOnlyOnItsOwnNailAndTheSecondMakesTheHouseWhole) {
    reach("nail1");
    down(at("hammer"));
    EXPECT_EQ(level()->hutTimeline()->currentFrame(), 735);
    // Both nails are worked with the one hammer, so the target has to be checked against the step
    // in hand and not just against any nail.
    move(at("nail2"));
    EXPECT_TRUE(held("nail1")) << "the wrong nail does nothing";
    up(at("nail2"));
    double letGo = engine->time();
    advance(0.2);
    EXPECT_EQ(positionOf("hammer"), (Vec2{723, 168}));
    // Counted from the lift, including the 0.2 s just spent: the hammer is back halfway through
    // the time the gate is closed.
    EXPECT_NEAR(secondsUntil(letGo, [&] { return gateOpen(); }), 0.4, kExact);
    EXPECT_EQ(effectsOf("sounds/tool/wrench.mp3"), 0u);

    double first = dropOnTarget("nail1");
    EXPECT_FALSE(ready("nail1"));
    EXPECT_TRUE(gateOpen()) << "the gate stays open";
    EXPECT_NEAR(secondsUntil(first, [&] { return ready("nail2"); }), 6.7, kExact);
    // One entry in all, so the failed try above made no sound.
    EXPECT_THAT(effectTimes("sounds/tool/wrench.mp3"), AtTimes({first + 0.2}));

    down(at("hammer"));
    EXPECT_EQ(level()->hutTimeline()->currentFrame(), 950);
    move(at("nail1"));
    EXPECT_TRUE(held("nail2"));
    move(at("nail2"));
    double second = engine->time();
    EXPECT_FALSE(held("nail2"));
    up(at("nail2"));
    // 5.2 s is 156 ticks. After 155 the cracked house still stands, and the single tick below must
    // swap both pictures together.
    advanceTo(second + 5.2 - kTick);
    EXPECT_TRUE(shown("crackHous"));
    EXPECT_FALSE(shown("house"));
    tick();
    EXPECT_FALSE(shown("crackHous"));
    EXPECT_TRUE(shown("house")) << "the whole house, 5.2 s after the second nail";

    // The first stage is opaque until 7.2 s and transparent by 7.8 s, but is scaled away only at
    // 8.2 s. At that same moment the second stage has its full size and is still transparent, so
    // the two are never seen over each other.
    advanceTo(second + 7.2 - kTick);
    EXPECT_EQ(opacityOf("working1"), 255);
    advanceTo(second + 7.8);
    EXPECT_EQ(opacityOf("working1"), 0);
    EXPECT_NEAR(secondsUntil(second, [&] { return node("working1")->scaleX() == 0; }), 8.2, kExact);
    EXPECT_EQ(node("working2")->scaleX(), 1.0f);
    EXPECT_EQ(opacityOf("working2"), 0);
    advanceTo(second + 9.8);
    EXPECT_EQ(opacityOf("working2"), 255);
    EXPECT_NEAR(secondsUntil(second, [&] { return ready("flower1"); }), 11.2, kExact);
}

TEST_F(CleaningTest, TheFlowersArePlantedInOrderEachGlidingToItsOwnSpotInTheOneBed) {
    // Where the hint hand points for each flower, indexed by n - 1.
    const Vec2 kHands[] = {{405, 295}, {415, 408}, {342, 409}};
    reach("flower1");
    Vec2 second = positionOf("flowerBtn2");
    size_t selections = effectsOf("sounds/selection.mp3");
    // The second flower is touched out of turn: it is not held, makes no sound and does not follow
    // the finger.
    down(at("flowerBtn2"));
    EXPECT_FALSE(held("flower2"));
    EXPECT_EQ(effectsOf("sounds/selection.mp3"), selections);
    move({500, 300});
    up({500, 300});
    EXPECT_EQ(positionOf("flowerBtn2"), second) << "only the pulsing flower can be taken";

    for (int n = 1; n <= 3; ++n) {
        std::string flower = "flower" + std::to_string(n), button = "flowerBtn" + std::to_string(n);
        SCOPED_TRACE(flower);
        waitUntilPlayable(flower.c_str());
        // The planted flower's own node, hidden until now, marks where the dragged button has to
        // end.
        Vec2 spot = positionOf(flower.c_str());
        down(at(button.c_str()));
        EXPECT_TRUE(shown("flowerShadow"));
        EXPECT_NEAR(positionOf("hintHand").x, kHands[n - 1].x, 1e-3);
        EXPECT_NEAR(positionOf("hintHand").y, kHands[n - 1].y, 6);
        move(at("flowerShadow"));
        double planted = engine->time();
        EXPECT_EQ(runner().counter("planted"), n);
        EXPECT_FALSE(gateOpen());
        up(at("flowerShadow"));
        // At 0.5 s the button reaches the spot and is replaced by the planted flower; one tick
        // earlier it is still on show.
        advanceTo(planted + 0.5 - kTick);
        EXPECT_TRUE(shown(button.c_str()));
        tick();
        EXPECT_EQ(positionOf(button.c_str()), spot) << "it glided to its own spot";
        EXPECT_FALSE(shown(button.c_str()));
        EXPECT_TRUE(shown(flower.c_str()));
        EXPECT_TRUE(shown("flowerUpper"));
        EXPECT_NEAR(secondsUntil(planted, [&] { return gateOpen(); }), 1.5, kExact);
        if (n < 3) {
            EXPECT_TRUE(ready(("flower" + std::to_string(n + 1)).c_str()));
        } else {
            // These waits share one starting time and so stand in the order they come due: 3.5 s,
            // 5.5 s and 9.0 s after the last planting.
            EXPECT_NEAR(secondsUntil(planted, [&] { return shown("flowerFull"); }), 3.5, kExact);
            EXPECT_NEAR(secondsUntil(planted, [&] { return node("working2")->scaleX() == 0; }), 5.5, kExact);
            EXPECT_NEAR(secondsUntil(planted, [&] { return ready("picture"); }), 9.0, kExact);
            EXPECT_TRUE(shown("hintHand"));
            EXPECT_NEAR(positionOf("hintHand").x, 650, 1e-3);
        }
    }
}

TEST_F(CleaningTest, AFailedBoneDropShowsThePotAgainOnceTheBoneIsBack) {
    reach("bone");
    down(at("potItem"));
    EXPECT_EQ(level()->timeline()->currentFrame(), 1190);
    // Touching the pot swaps it for the bone, so the failed drop has to undo the swap as well as
    // the move.
    EXPECT_FALSE(shown("potItem"));
    EXPECT_TRUE(shown("bone"));
    EXPECT_TRUE(shown("boneShadow"));
    EXPECT_FALSE(shown("hintHand"));
    EXPECT_EQ(positionOf("bone"), (Vec2{168, 195})) << "at its own place until the finger moves";
    move({500, 400});
    EXPECT_EQ(positionOf("bone"), (Vec2{500, 400}));
    up({500, 400});
    double letGo = engine->time();
    EXPECT_FALSE(shown("boneShadow"));
    // The glide takes 0.4 s, or 12 ticks. The pot may not return after 11, or pot and bone would
    // be seen at once; the gate follows at 18 ticks, 0.6 s.
    advanceTo(letGo + 0.4 - kTick);
    EXPECT_FALSE(shown("potItem")) << "not while the bone is on its way";
    EXPECT_TRUE(shown("bone"));
    tick();
    EXPECT_EQ(positionOf("bone"), (Vec2{168, 195}));
    EXPECT_TRUE(shown("potItem"));
    EXPECT_FALSE(shown("bone"));
    EXPECT_NEAR(secondsUntil(letGo, [&] { return gateOpen(); }), 0.6, kExact);
    EXPECT_TRUE(ready("bone"));
}

TEST_F(CleaningTest, ThePopupComesThreePointSevenSecondsAfterTheBoneAndTheFrameButtonsGo) {
    reach("bone");
    double laid = dropOnTarget("bone");
    // 3.7 s is 111 ticks: no popup after 110, and the next tick must bring it together with its
    // sounds.
    advanceTo(laid + 3.7 - kTick);
    EXPECT_EQ(popup(), nullptr);
    tick();
    // Fatal, because the lines below use the popup's pointer.
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->levelNumber(), 3);
    EXPECT_THAT(effectTimes("sounds/star-particles-2.mp3"), AtTimes({laid + 3.7}));
    EXPECT_THAT(effectTimes("sounds/congratulation.mp3"), testing::Contains(testing::DoubleNear(laid + 3.7, 6e-4)));
    EXPECT_EQ(node("home")->scaleX(), 0.0f);
    EXPECT_FALSE(soundMenu()->visible());
    // With the popup up, no row of the table may still answer a touch.
    for (const steps::Step& s : rows()) EXPECT_FALSE(ready(s.name)) << s.name;
}

TEST_F(CleaningTest, HomeInTheOpeningStoresOneAndStopsItsChains) {
    // Just before the 4.0 s at which the opening plays its sound. leaveHome() then runs on to
    // about 4.43 s, so a chain that had survived would have been heard.
    advanceTo(3.9);
    leaveHome();
    for (auto& e : trace.of("effect")) EXPECT_NE(e["file"], "sounds/tool/startClean.mp3");
}

TEST_F(CleaningTest, HomeWhileTheHammerWorksStopsItsChainAndItsLoop) {
    reach("nail1");
    double hit = dropOnTarget("nail1");
    // The hammer's chain is still under way here. The half second inside leaveHome() takes the
    // clock to about 5.6 s after the hit, and the last effect is then looked at once more.
    advanceTo(hit + 5.1);
    leaveHome();
    EXPECT_EQ(trace.of("effect").back()["file"], "sounds/selection.mp3") << "no cheer from the hammer's chain";
}

TEST_F(CleaningTest, NextGoesStraightOnWhateverTheStep) {
    reach("vase");
    dropOnTarget("vase");
    // In the middle of what follows the vase, so leaving cannot depend on a step being ready.
    advance(0.5);
    Level* leaving = level();
    tap(at("next"));
    // Read before the wait, after which another scene is running.
    EXPECT_EQ(actionsUnder(*leaving), 0u);
    advance(0.5);
    EXPECT_EQ(screen(), "GamePlaySceneDressUp");
}

}  // namespace
