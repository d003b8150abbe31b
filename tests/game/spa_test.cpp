// The spa level on its real assets: the set-up, interrupted rubbing, the height rule, the scissor's one
// contact, the tap steps, the puppy's two timelines, home, next, the photo and the level's end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/Keys.h"
#include "engine/base/Files.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "levels/common/LevelUp.h"
#include "levels/spa/GamePlaySceneSpa.h"
#include "tests/game/LevelPlay.h"

namespace {

using eng::Vec2;
using Level = GamePlaySceneSpa;

// One step of the virtual clock. Checks that allow half of it accept a single tick and reject both
// neighbours.
constexpr double kTick = 1.0 / 30;
// Progress for one move in contact. 250 moves add up to 250 * 0.004 = 1, a full bar, yet the step
// ends only on the move after that.
constexpr double kFill = 0.004;
// Clear of the head zone and below the height limit, whatever tool is held there.
constexpr Vec2 kOffHead{800, 150};
// Its y of 600 is over the height of 544 at which a held tool is sent back.
constexpr Vec2 kAboveLimit{200, 600};

// What the level itself plays; the screens after it play none of these.
bool isLevelSound(const std::string& file) {
    // A match at position 0 means "starts with", so the list can mix whole folders and single
    // files.
    for (const char* prefix : {"sounds/spa/", "sounds/expressions/", "sounds/completion.mp3", "sounds/makeup/",
                               "sounds/star-particles-2.mp3", "sounds/congratulation.mp3"})
        if (file.rfind(prefix, 0) == 0) return true;
    return false;
}

// Adds the spa's own look-ups and gestures to the shared level player. It does not start the level
// by itself, so a derived fixture can still change the assets first.
class SpaPlay : public level_play::LevelPlay<Level> {
protected:
    // The level as the first scene: its opening starts at once, so the shampoo is ready at 4.8 s.
    void start() { LevelPlay::start(2); }

    Vec2 head() const { return at("dummyHead"); }
    // Gives null for a node of another type; the tests use the result unchecked, so a wrong name
    // ends in a crash and not in a failed check.
    eng::ParticleSystem* particles(const char* name) const { return dynamic_cast<eng::ParticleSystem*>(node(name)); }
    // The step after STEP in the table, which is the order of play.
    std::string stepAfter(const std::string& step) const {
        // Stops one row early because the last step has no successor; asking for one is reported
        // as a failure.
        for (size_t i = 0; i + 1 < rows().size(); ++i)
            if (rows()[i].name == step) return rows()[i + 1].name;
        ADD_FAILURE() << "no step after " << step;
        return "";
    }
    // The level's sounds asked for after virtual time T.
    std::vector<std::string> levelSoundsAfter(double t) const {
        std::vector<std::string> out;
        // The small margin leaves out sounds recorded at T itself, such as those of the very tick
        // in which a button is tapped.
        for (auto& e : trace.of("effect"))
            if (e["t"].get<double>() > t + 0.0006 && isLevelSound(e["file"])) out.push_back(e["file"]);
        return out;
    }
    // The frames [from, to] of ANIMATION in the scene file FILE of the assets.
    static std::pair<double, double> framesOf(const char* file, const std::string& animation) {
        // The scene files are read as JSON here, so the expected frames follow the assets and need
        // no change when an animation is moved in its file.
        auto doc = eng::test::TraceRecorder::Json::parse(*eng::readFile(std::string(PUPPY_ASSETS_DIR "/") + file));
        for (auto& a : doc["timeline"]["animations"])
            if (a["name"] == animation) return {a["from"].get<double>(), a["to"].get<double>()};
        ADD_FAILURE() << file << " has no animation " << animation;
        return {0, 0};
    }
    // Whether TIMELINE plays ANIMATION of FILE now.
    static bool plays(const eng::Timeline& timeline, const char* file, const std::string& animation) {
        // A timeline is judged by its frame alone, both ends included. Two animations with
        // overlapping frames could not be told apart this way.
        auto [from, to] = framesOf(file, animation);
        return timeline.playing() && timeline.currentFrame() >= from && timeline.currentFrame() <= to;
    }
    // The time of the tick a touch given now is delivered in.
    double nextTick() const { return engine->time() + kTick; }
    // Finds the menu by type among the level's direct children and takes the first one, so another
    // menu added before it would be returned instead.
    eng::Node* soundMenu() const {
        for (auto& child : level()->children())
            if (dynamic_cast<eng::Menu*>(child.get())) return child.get();
        return nullptr;
    }

    // COUNT moves on the head, alternating 20 points either side of its centre.
    void rubHead(int count) {
        // The first move of each call goes to the right. Both spots lie in the head zone, so every
        // move counts as one contact and COUNT is also the number of increments.
        for (int i = 0; i < count; ++i) move(head() + Vec2{i % 2 ? -20.0f : 20.0f, 0});
    }
    // A child never has two steps to choose from.
    void beforePlaying(const steps::Step& step) override {
        int readySteps = 0;
        // Each true adds 1, so the sum is the number of steps that would answer a touch now.
        for (const steps::Step& other : rows()) readySteps += ready(other.name);
        EXPECT_EQ(readySteps, 1) << "only " << step.name << " may be ready";
    }
};

class SpaTest : public SpaPlay {
protected:
    // Starting in the constructor means that each test body finds the level already entered, with
    // its opening under way.
    SpaTest() { start(); }
};

// --- set-up ------------------------------------------------------------------------------------

// The puppy's file with every overlay the other way round: the level must set them itself.
class SpaOnAnOddDogTest : public SpaPlay {
protected:
    using Json = eng::test::TraceRecorder::Json;

    // Must run before start(), since the level takes the puppy's file when it is set up.
    SpaOnAnOddDogTest() {
        std::filesystem::path folder = dataDir / "odd";
        std::filesystem::create_directories(folder);
        Json dog = Json::parse(*eng::readFile(PUPPY_ASSETS_DIR "/Level2Dog.csb"));
        // Walks down from the root through the three nested bones; the overlays are the children
        // of the last one.
        Json* bone = &dog["root"];
        for (const char* name : {"centerBone", "faceBone", "hairBone"}) bone = &childOf(*bone, name);
        for (Json& overlay : (*bone)["children"]) {
            std::string name = overlay["name"];
            // Each value is the opposite of what the level has to show, so a level that merely
            // trusted the file would fail.
            if (name == "foam" || name == "waterDrops" || name == "hairComb") overlay["opacity"] = 255;
            if (name == "hair" || name == "hairCut1" || name == "hairCut2") overlay["visible"] = false;
        }
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before anything loads it.
        std::ofstream(folder / "Level2Dog.csb") << dog.dump();
        // The folder holds the changed puppy only. Everything else is found through the search
        // path to the real assets.
        engine->files.setAssetRoot(folder.string());
        engine->files.addSearchPath(PUPPY_ASSETS_DIR);
    }
    // Returns a reference into the document, so edits made through it end up in the file written
    // later. When the name is missing, the node itself comes back to keep the reference valid.
    static Json& childOf(Json& node, const char* name) {
        for (Json& child : node["children"])
            if (child["name"] == name) return child;
        ADD_FAILURE() << "no " << name << " in the puppy's file";
        return node;
    }
};

TEST_F(SpaOnAnOddDogTest, ShowsTheHairAndHidesFoamDropsAndCombedHairWhateverTheFileSays) {
    // Loads the file without the level to prove that the odd values are in force. Without this,
    // the checks below could pass on the ordinary file.
    auto file = eng::requireNode("Level2Dog.csb");
    ASSERT_EQ(file->find("foam")->opacity(), 255) << "the odd file is the one found";
    ASSERT_FALSE(file->find("hair")->visible());

    start();
    for (const char* name : {"hair", "hairCut1", "hairCut2"}) EXPECT_TRUE(node(name)->visible()) << name;
    for (const char* name : {"foam", "waterDrops", "hairComb"}) EXPECT_EQ(opacityOf(name), 0) << name;
}

TEST_F(SpaTest, StartsStillWithTheMoreAppsButtonHiddenAndNoToolAnsweringBeforeFourPointEightSeconds) {
    eng::Node* moreApps = node("apppromotionbtn");
    EXPECT_EQ(moreApps->localZ(), 5);
    EXPECT_EQ(moreApps->scaleX(), 0.0f);
    EXPECT_FALSE(moreApps->visible());
    EXPECT_FALSE(node("bar")->visible());
    EXPECT_EQ(node("bar1")->scaleX(), 0.0f);
    for (const char* name : {"showerParticle", "drop", "paintStar", "shampooBubbles", "steam", "hairFall",
                             "explosion", "celebrationBurst", "touchTrail"})
        EXPECT_FALSE(particles(name)->isActive()) << name;
    // The tool and its particle system share a name, so the second look-up starts from the tool.
    EXPECT_FALSE(static_cast<eng::ParticleSystem*>(node("spray")->find("spray"))->isActive());

    // Still inside the opening: every step's touch point is tried, and none may be ready, be held
    // or play the selection sound.
    advance(4.0);
    for (const steps::Step& s : rows()) tap(touchOf(s.name));
    for (const steps::Step& s : rows()) EXPECT_FALSE(ready(s.name) || held(s.name)) << s.name;
    EXPECT_EQ(effectsOf("sounds/selection.mp3"), 0u);
    // A touch is delivered one tick after it is given, so this one arrives at exactly 4.8 s.
    advanceTo(4.8 - kTick);
    tap(at("shampoo"));
    EXPECT_FALSE(held("shampoo")) << "a touch in the very tick the shampoo gets ready comes before it";
    EXPECT_EQ(effectTimes("sounds/spa/speaking/start1.mp3"), std::vector<double>{3.5});
    EXPECT_THAT(effectTimes("sounds/spa/speaking/shampoo.mp3"), front_test::AtTimes({4.8}));
    EXPECT_TRUE(ready("shampoo"));

    down(at("shampoo"));
    EXPECT_TRUE(held("shampoo"));
    // The only selection sound so far, so all the refused taps before it were silent.
    EXPECT_EQ(effectsOf("sounds/selection.mp3"), 1u);
}

// --- drag steps --------------------------------------------------------------------------------

struct Layer {
    const char* name;
    // Change of opacity for each move in contact. Foam that starts at 0 stands at 101 after 101
    // moves, and drops that start at 255 stand at 154.
    int perMove;
    int atEnd;  // set when the step finishes
};
// One row for each step that fills the bar. The scissor is not among them because a single contact
// completes it.
struct RubCase {
    const char* step;
    const char* workSound;
    std::optional<float> rotationOnHead;  // none: as it was picked
    std::vector<Layer> layers;
};
// The end values cannot come from the moves alone: 251 moves bring the foam from 0 to 251, and the
// finish has to set the remaining 4.
const RubCase kRubs[] = {
    {"shampoo", "sounds/spa/drop.mp3", 48.0f, {{"foam", 1, 255}}},
    {"steamer", "sounds/spa/steamer.mp3", 28.0f, {{"waterDrops", -1, 0}}},
    {"comb", "sounds/spa/combing.mp3", std::nullopt, {{"hair", -1, 0}, {"hairComb", 1, 255}}},
    {"spray", "sounds/spa/spray.mp3", 41.0f, {}},
};

// GoogleTest finds this overload by the argument's type and prints the step's name in failure
// messages instead of the bytes of the struct.
void PrintTo(const RubCase& c, std::ostream* out) { *out << c.step; }

class SpaRubTest : public SpaTest, public testing::WithParamInterface<RubCase> {};

// Counts the contacts over two holds: 1 + 99 + 1 in the first, then 1 + 148 + 1 in the second, 251
// in all. The two moves off the head add nothing.
TEST_P(SpaRubTest, AnInterruptedStepKeepsItsFillAndLayersAndEndsOnThe251stMoveInContact) {
    const RubCase& c = GetParam();
    reach(c.step);
    std::vector<int> before;
    for (const Layer& l : c.layers) before.push_back(opacityOf(l.name));
    // Steps played on the way here have sounds of their own, so later checks compare with these
    // counts and not with zero.
    size_t stops = countOf("effects_stop_all"), completions = effectsOf("sounds/completion.mp3");

    down(touchOf(c.step));
    // Read between the pick-up and the first contact, because contact may turn the tool. The comb,
    // which has no angle in the table, must keep this one.
    const float pickedRotation = touched(c.step).rotation();
    move(head());
    EXPECT_FLOAT_EQ(touched(c.step).rotation(), c.rotationOnHead.value_or(pickedRotation));
    rubHead(99);
    move(kOffHead);
    move(kOffHead + Vec2{10, 0});
    EXPECT_NEAR(runner().progress(), 100 * kFill, 1e-4) << "no progress off the head";
    EXPECT_TRUE(runner().isWorking()) << "the work goes on off the head";
    // Contact number 101. The sound has to carry on across the gap, as the work was never
    // interrupted by a lift.
    move(head());
    EXPECT_EQ(effectsOf(c.workSound), 1u) << "coming back does not start the working sound again";
    EXPECT_EQ(countOf("effects_stop_all"), stops) << "nor did leaving the head stop it";
    up(head());
    EXPECT_FALSE(held(c.step));
    EXPECT_TRUE(ready(c.step));
    EXPECT_FALSE(runner().isWorking());

    // Half a second lets the tool fly back and the touch gate open again, so that the next pick-up
    // is accepted. The fill stays at 101 * 0.004 = 0.404 meanwhile.
    advance(0.5);
    EXPECT_NEAR(runner().progress(), 101 * kFill, 1e-4);
    EXPECT_TRUE(node("bar")->visible());
    for (size_t i = 0; i < c.layers.size(); ++i)
        EXPECT_EQ(opacityOf(c.layers[i].name), before[i] + 101 * c.layers[i].perMove) << c.layers[i].name;

    down(touchOf(c.step));
    // Contact number 102; the 148 rubs that follow bring the total to 250.
    move(head());
    EXPECT_EQ(effectsOf(c.workSound), 2u) << "a new hold starts it again";
    rubHead(148);
    EXPECT_TRUE(held(c.step)) << "250 increments fill the bar";
    EXPECT_EQ(effectsOf("sounds/completion.mp3"), completions);
    // The 251st contact ends the step while the finger is still down; the tool is let go without
    // waiting for the lift.
    rubHead(1);
    EXPECT_FALSE(held(c.step));
    EXPECT_FALSE(ready(c.step));
    EXPECT_EQ(effectsOf("sounds/completion.mp3"), completions + 1);
    // The bar is emptied and hidden at the finish, so the next drag step starts from zero.
    EXPECT_EQ(runner().progress(), 0.0f);
    EXPECT_FALSE(node("bar")->visible());
    EXPECT_TRUE(particles("explosion")->isActive());
    for (const Layer& l : c.layers) EXPECT_EQ(opacityOf(l.name), l.atEnd) << l.name;
    up(head());
}

INSTANTIATE_TEST_SUITE_P(Steps, SpaRubTest, testing::ValuesIn(kRubs),
                         [](const testing::TestParamInfo<RubCase>& info) { return std::string(info.param.step); });

// How each tool is picked up and how it goes back.
struct ToolCase {
    const char* step;
    int frame;                           // the scene's timeline paused there
    std::optional<float> pickScale;      // none: as the pose at that frame has it
    // Where the hint hand points while the tool is held, not where it showed the tool on the rack.
    Vec2 hand;
    const char* readyLoop;
    // The position at which the flight back ends.
    Vec2 rack;
    // Whether touches are shut out while the tool flies back.
    bool closesGate;
    std::optional<float> scaleAfter;     // none: as it was picked
    std::optional<float> rotationAfter;  // none: as it was picked
    std::optional<float> glideScale;     // while it flies back
};
// The scissor is the only row with a glide scale: it shrinks to 0.1 for the flight and stands on
// the rack at 0.8994.
const ToolCase kTools[] = {
    {"shampoo", 100, std::nullopt, {601, 443}, "shampooAni", {60.96f, 439.28f}, true, std::nullopt, 0.1f, std::nullopt},
    {"steamer", 120, 0.9f, {601, 443}, "steamerAni", {96.21f, 313.37f}, false, 0.8759f, 0.1f, std::nullopt},
    {"scissor", 170, 1.0f, {480, 317}, "scissorAni", {79.25f, 214.45f}, false, 0.8994f, std::nullopt, 0.1f},
    {"comb", 570, 1.0f, {601, 443}, "comAni", {43.88f, 126.55f}, true, 0.8f, std::nullopt, std::nullopt},
    {"spray", 620, 1.0f, {601, 443}, "conditionerAni", {131.77f, 64.39f}, true, 0.5233f, 0.1f, std::nullopt},
};

void PrintTo(const ToolCase& c, std::ostream* out) { *out << c.step; }

class SpaToolTest : public SpaTest, public testing::WithParamInterface<ToolCase> {};

TEST_P(SpaToolTest, IsPickedUpAtItsFrameAndRaisedTo544GoesBackToItsRackOutOfThatFingersReach) {
    const ToolCase& c = GetParam();
    reach(c.step);
    // The same node is followed through pick-up, flight and rest, so all checks concern one tool.
    const eng::Node* tool = &touched(c.step);
    down(touchOf(c.step));
    EXPECT_TRUE(held(c.step));
    EXPECT_EQ(level()->timeline()->currentFrame(), c.frame);
    EXPECT_FALSE(level()->timeline()->playing());
    if (c.pickScale) {
        EXPECT_FLOAT_EQ(tool->scaleX(), *c.pickScale);
    }
    EXPECT_EQ(tool->localZ(), 1);
    EXPECT_TRUE(node("hintHand")->visible());
    EXPECT_NEAR(node("hintHand")->position().x, c.hand.x, 1);
    EXPECT_NEAR(node("hintHand")->position().y, c.hand.y, 6) << "it bobs";
    // Kept for the tools whose row has no value of its own: these must come back with the scale
    // and angle they were picked up with.
    const float pickedScale = tool->scaleX(), pickedRotation = tool->rotation();
    move(kAboveLimit);
    EXPECT_TRUE(held(c.step)) << "the height is read before the tool moves";
    EXPECT_EQ(tool->position(), kAboveLimit);
    // The finger is low again, but the tool still stands at 600 from the move before. That height
    // is what sends it back, and this move no longer shifts it.
    move({200, 300});
    EXPECT_FALSE(held(c.step));
    EXPECT_TRUE(ready(c.step));
    EXPECT_EQ(tool->position(), kAboveLimit) << "it flies back from where it was";
    EXPECT_EQ(gateOpen(), !c.closesGate);
    if (c.glideScale) {
        EXPECT_FLOAT_EQ(tool->scaleX(), *c.glideScale);
    }

    advance(0.25);
    // The finger is still down from the first touch. Moving it now must not pull the tool off the
    // rack.
    move({250, 250});
    EXPECT_NEAR(tool->position().x, c.rack.x, 1e-3);
    EXPECT_NEAR(tool->position().y, c.rack.y, 1e-3);
    EXPECT_FLOAT_EQ(tool->scaleX(), c.scaleAfter.value_or(pickedScale));
    EXPECT_FLOAT_EQ(tool->rotation(), c.rotationAfter.value_or(pickedRotation));
    EXPECT_EQ(gateOpen(), !c.closesGate);
    // For tools that close the gate, it is still shut when the flight is over and opens within
    // this further wait.
    advance(0.2);
    EXPECT_TRUE(gateOpen());
    EXPECT_TRUE(plays(*level()->timeline(), "level2.csb", c.readyLoop)) << "its ready loop again";
    up({250, 250});
    // The late lift of the old finger must not take away the step's readiness.
    EXPECT_TRUE(ready(c.step));
}

INSTANTIATE_TEST_SUITE_P(Tools, SpaToolTest, testing::ValuesIn(kTools),
                         [](const testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.step); });

TEST_F(SpaTest, TheScissorTakesOneContactAndTheHaircutRunsItsCourse) {
    reach("scissor");
    eng::Node* scissor = node("scissor");
    down(at("scissor"));
    move(head());
    // Taken right after the move, so it is the time of the tick that delivered the contact; the
    // haircut's times are counted from it.
    const double contact = engine->time();
    EXPECT_FALSE(held("scissor"));
    EXPECT_FALSE(ready("scissor"));
    EXPECT_FALSE(node("hintHand")->visible());
    EXPECT_THAT(effectTimes("sounds/spa/scissor.mp3"), front_test::AtTimes({contact})) << "the haircut starts at once";
    // Counted after the contact, so that only sounds stopped by the lift would raise it. A stop
    // there would cut off the haircut's own sound.
    size_t stops = countOf("effects_stop_all");

    move(kOffHead);
    EXPECT_NE(scissor->position(), kOffHead) << "the finger no longer drags it";
    up(kOffHead);
    EXPECT_EQ(countOf("effects_stop_all"), stops) << "the lift takes nothing back";
    EXPECT_TRUE(gateOpen());

    // The last tick before the first lock goes. Together with the single tick after it, this fixes
    // the moment at 1.5 s.
    advanceTo(contact + 1.5 - kTick);
    EXPECT_TRUE(node("hairCut1")->visible());
    tick();
    EXPECT_FALSE(node("hairCut1")->visible());
    EXPECT_EQ(opacityOf("hairCut1"), 0);
    advanceTo(contact + 3.5);
    EXPECT_FALSE(node("hairCut2")->visible());
    EXPECT_EQ(opacityOf("hairCut2"), 0);
    // The comb step fades this layer later, so the haircut has to leave it in view.
    EXPECT_TRUE(node("hair")->visible());
    advanceUntil([&] { return ready("dryerCall"); });
    // Of all ticks only the 180th, at 6.0 s, lies within half a tick of 5.9993.
    EXPECT_NEAR(engine->time() - contact, 5.9993, kTick / 2);
    EXPECT_EQ(effectsOf("sounds/spa/scissor.mp3"), 1u);
    EXPECT_TRUE(node("hintHand")->visible());
}

// --- tap steps ---------------------------------------------------------------------------------

struct TapCase {
    const char* step;
    Vec2 hand;  // where the hint hand points once the step is ready
    double seconds;  // from the tap until the next step is ready
    const char* workSound;
    std::vector<std::pair<const char*, int>> layersAfter;
};
// The call of the dryer has neither a working sound nor layers, so for that row only the hand, the
// answer and the timing are checked.
const TapCase kTaps[] = {
    {"shower", {631, 509}, 7.666, "sounds/spa/shower.mp3", {{"foam", 0}, {"waterDrops", 255}}},
    {"dryerCall", {908, 474}, 1.0, nullptr, {}},
    {"dryer", {597, 416}, 7.666, "sounds/spa/dryer.mp3", {}},
};

void PrintTo(const TapCase& c, std::ostream* out) { *out << c.step; }

class SpaTapTest : public SpaTest, public testing::WithParamInterface<TapCase> {};

TEST_P(SpaTapTest, ATapAnswersOnceAndItsSequenceReadiesTheNextStepOnTime) {
    const TapCase& c = GetParam();
    reach(c.step);
    eng::Node* hand = node("hintHand");
    EXPECT_TRUE(hand->visible());
    EXPECT_NEAR(hand->position().x, c.hand.x, 1);
    EXPECT_NEAR(hand->position().y, c.hand.y, 6) << "it bobs";
    size_t selections = effectsOf("sounds/selection.mp3");
    // Taken before the tap, because tapping moves the clock on.
    const double tapped = nextTick();
    tap(touchOf(c.step));
    EXPECT_FALSE(ready(c.step));
    EXPECT_EQ(effectsOf("sounds/selection.mp3"), selections + 1);
    EXPECT_FALSE(node("hintHand")->visible());

    // The sequence is under way by now and the step is no longer ready, so this tap must not
    // restart it or sound again.
    advance(0.5);
    tap(touchOf(c.step));
    EXPECT_EQ(effectsOf("sounds/selection.mp3"), selections + 1) << "a second tap does nothing";
    const std::string next = stepAfter(c.step);
    advanceUntil([&] { return ready(next); });
    // 7.666 s stands for 230 ticks: 230 / 30 = 7.667, and no other tick is near enough to pass.
    EXPECT_NEAR(engine->time() - tapped, c.seconds, kTick / 2);
    if (c.workSound) {
        EXPECT_THAT(effectTimes(c.workSound), front_test::AtTimes({tapped + 1.0}));
    }
    // The shower leaves the drops at 255, which is the level the steamer then fades from.
    for (auto& [name, value] : c.layersAfter) EXPECT_EQ(opacityOf(name), value) << name;
}

// The hand bobs beside what it points at (the shower's hand reaches below the shower's box): a child
// taps the hand.
TEST_P(SpaTapTest, ATapOnTheShownHintHandCountsAsATapOnItsTarget) {
    const TapCase& c = GetParam();
    reach(c.step);
    // Aims at the middle of the hand's own box instead of the step's touch point, at whatever
    // height the bobbing has brought it to.
    tap(node("hintHand")->worldBoundingBox().center());
    EXPECT_FALSE(ready(c.step));
}

INSTANTIATE_TEST_SUITE_P(Steps, SpaTapTest, testing::ValuesIn(kTaps),
                         [](const testing::TestParamInfo<TapCase>& info) { return std::string(info.param.step); });

// --- the puppy ---------------------------------------------------------------------------------

TEST_F(SpaTest, ThePuppyBreathesOnWhileItsReactionsPlay) {
    // Two timelines drive the same puppy: one breathes all the time, the other plays reactions and
    // is idle until a tool touches the head.
    EXPECT_TRUE(plays(*level()->dogBreathing(), "Level2Dog.csb", "Breathing"));
    EXPECT_FALSE(level()->dogReactions()->playing());
    reach("shampoo");
    down(at("shampoo"));
    move(head());
    ASSERT_TRUE(level()->dogReactions()->playing()) << "\"ani2\" from the first contact";
    eng::Node* face = node("faceBone");
    eng::Node* body = node("body");
    std::vector<float> turns, breaths;
    // With the first contact this makes 21 of the 251 contacts needed, so the step cannot end
    // while the samples are taken.
    for (int i = 0; i < 20; ++i) {
        rubHead(1);
        ASSERT_TRUE(plays(*level()->dogBreathing(), "Level2Dog.csb", "Breathing"));
        ASSERT_TRUE(plays(*level()->dogReactions(), "Level2Dog.csb", "ani2"));
        turns.push_back(face->rotation());
        breaths.push_back(body->scaleY());
    }
    EXPECT_NE(turns.front(), turns.back()) << "the reaction moves the face";
    EXPECT_NE(breaths.front(), breaths.back()) << "the breath moves the body";
    up(head());
    EXPECT_TRUE(plays(*level()->dogBreathing(), "Level2Dog.csb", "Breathing")) << "a return pauses only the reactions";
    EXPECT_FALSE(level()->dogReactions()->playing());
}

// --- leaving -----------------------------------------------------------------------------------

// When the child leaves: chains on the layer (the opening, the shower with its fades and its looping
// sound) or on a tool (the shampoo's finish).
enum class Moment { Opening, Shower, AfterShampoo };

class SpaHomeTest : public SpaTest, public testing::WithParamInterface<Moment> {
protected:
    // Brings the level to the state to be left. The opening is cut at 2 s of its 4.8, and the
    // shower at 2 s, when its sound has run for about one second.
    void playTo(Moment moment) {
        switch (moment) {
        case Moment::Opening: advance(2.0); break;
        case Moment::Shower:
            reach("shower");
            play("shower");
            advance(2.0);
            break;
        case Moment::AfterShampoo:
            reach("shampoo");
            // No wait follows, so the chains begun by the shampoo's finish are still pending when
            // home is tapped.
            play("shampoo");
            break;
        }
    }
};

TEST_P(SpaHomeTest, HomeStoresOneAndEndsEveryChainAndSoundOfTheLevel) {
    playTo(GetParam());
    Level* leaving = level();
    std::vector<eng::Node*> nodes{leaving};
    // Collected while the level is still running and read right after the tap. They are not used
    // after the long wait, when the level may be gone.
    for (const char* name : {"shampoo", "foam", "waterDrops", "dog", "level2"}) nodes.push_back(node(name));
    const double left = nextTick();
    tap(at("home"));

    for (eng::Node* n : nodes) EXPECT_EQ(n->runningActionCount(), 0u) << n->name();
    EXPECT_EQ(keys::HandPointerPosition.get(), 1);
    // Picking up a tool or starting the shower has already played this sound, so the list is
    // searched for the one at the moment of leaving.
    EXPECT_THAT(effectTimes("sounds/selection.mp3"), testing::Contains(testing::DoubleNear(left, 0.0006)));
    ASSERT_EQ(countOf("scene"), 2u);
    EXPECT_EQ(trace.of("scene")[1]["name"], "GamePlaySceneSelection");
    // Longer than the shower's whole sequence of 7.666 s, so a chain that survived would have had
    // time to sound.
    advance(8.0);
    EXPECT_EQ(screen(), "GamePlaySceneSelection");
    EXPECT_THAT(levelSoundsAfter(left), testing::IsEmpty());
}

std::string momentName(const testing::TestParamInfo<Moment>& info) {
    // Indexed by the enum's value, so the names must stay in the order in which Moment lists its
    // values.
    const char* const names[] = {"DuringTheOpening", "DuringTheShower", "RightAfterTheShampoo"};
    return names[int(info.param)];
}
void PrintTo(Moment moment, std::ostream* out) { *out << int(moment); }

INSTANTIATE_TEST_SUITE_P(Moments, SpaHomeTest, testing::Values(Moment::Opening, Moment::Shower, Moment::AfterShampoo),
                         momentName);

TEST_F(SpaTest, NextGoesStraightOnToTheCleaningLevelWithoutThePopup) {
    // Leaves in the middle of the shower, with its sequence running, so that there is something to
    // stop.
    reach("shower");
    play("shower");
    advance(2.0);
    Level* leaving = level();
    const double left = nextTick();
    tap(at("next"));

    for (auto& child : leaving->children()) EXPECT_EQ(dynamic_cast<LevelUp*>(child.get()), nullptr);
    EXPECT_EQ(leaving->runningActionCount(), 0u);
    ASSERT_EQ(countOf("scene"), 2u);
    EXPECT_EQ(trace.of("scene")[1]["name"], "GamePlaySceneCleaning");
    // Searches every stored value in the trace, since a write that was later overwritten would not
    // show in the final state.
    for (auto& e : trace.of("set")) EXPECT_NE(e["key"], "HandPointerPosition") << "only home stores it";
    advance(2.0);
    EXPECT_EQ(screen(), "GamePlaySceneCleaning");
    EXPECT_THAT(levelSoundsAfter(left), testing::IsEmpty());
}

// --- the photo ---------------------------------------------------------------------------------

TEST_F(SpaTest, ThePhotoHidesTheFrameAndRestoresItWhenTheCaptureFails) {
    reach("shampoo");
    play("shampoo");
    // The shampoo's finish has set off the other burst. This one is started by hand so that both
    // are active when the photo is taken.
    particles("celebrationBurst")->resetSystem();
    ASSERT_TRUE(particles("explosion")->isActive());
    const double shot = nextTick();
    // Only the press is given, which leaves the level in the state between hiding the frame and
    // the capture; the lift further down lets that tick pass.
    down(at("camera"));

    EXPECT_FALSE(gateOpen());
    for (const char* button : {"home", "next", "camera"}) EXPECT_FALSE(node(button)->visible()) << button;
    EXPECT_FALSE(soundMenu()->visible());
    EXPECT_THAT(effectTimes("sounds/camera.mp3"), front_test::AtTimes({shot}));
    EXPECT_THAT(effectTimes("sounds/completion.mp3"), testing::Contains(testing::DoubleNear(shot, 0.0006)));
    // Both bursts stop emitting; what they already threw finishes its flight.
    const size_t stars = particles("explosion")->liveCount();

    up(at("camera"));
    // A burst that was still emitting could raise the count, while one that has stopped can only
    // keep or lose stars.
    EXPECT_LE(particles("explosion")->liveCount(), stars);
    EXPECT_EQ(particles("celebrationBurst")->liveCount(), 0u);
    auto captures = trace.of("capture");
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(captures[0]["file"], "GalleryImageName.png");
    EXPECT_FALSE(captures[0]["ok"]) << "the null renderer has no pixels to write";
    // The capture has failed, yet the gate and the buttons must come back; otherwise the child
    // would be stuck in a level that takes no touch.
    EXPECT_TRUE(gateOpen());
    for (const char* button : {"home", "next", "camera"}) EXPECT_TRUE(node(button)->visible()) << button;
    EXPECT_TRUE(soundMenu()->visible());

    play("shower");
    EXPECT_FALSE(ready("shower")) << "the level plays on";
}

// --- the end -----------------------------------------------------------------------------------

TEST_F(SpaTest, TheLastSprayEndsTheLevelWithThePopupOfLevelTwo) {
    reach("spray");
    play("spray");
    // Puts the start one tick before the moment play() returned; the 2.4 s to the popup's sound
    // are counted from there.
    const double sprayed = engine->time() - kTick;
    advanceUntil([&] { return effectsOf("sounds/star-particles-2.mp3") > 0; });
    EXPECT_NEAR(engine->time() - sprayed, 2.4, kTick / 2);

    LevelUp* popup = nullptr;
    // Both the type and the z order of 20 must match, so a popup placed at another depth counts as
    // missing.
    for (auto& child : level()->children())
        if (auto* p = dynamic_cast<LevelUp*>(child.get()); p && child->localZ() == 20) popup = p;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->levelNumber(), 2);
    EXPECT_EQ(node("home")->scaleX(), 0.0f);
    EXPECT_EQ(node("next")->scaleX(), 0.0f);
    EXPECT_FALSE(soundMenu()->visible());
    EXPECT_EQ(node("camera")->scaleX(), 0.0f) << "the camera goes with them: a photo would show the popup";
    // Taps the spot where the shrunken camera still stands, to show that it no longer answers.
    tap(node("camera")->position());
    advance(0.5);
    EXPECT_TRUE(trace.of("capture").empty());
    // The last tool still flies home although the level is over; these are the rack and scale of
    // its row in kTools.
    EXPECT_NEAR(node("spray")->position().x, 131.77, 1e-3);
    EXPECT_FLOAT_EQ(node("spray")->scaleX(), 0.5233f);
    // No step may be left ready behind the popup.
    for (const steps::Step& s : rows()) EXPECT_FALSE(ready(s.name)) << s.name;
}

}  // namespace
