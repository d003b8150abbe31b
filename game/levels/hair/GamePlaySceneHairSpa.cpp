/*
 * Builds the hair salon level from a table of steps. hairSteps() writes the rows, with small
 * helpers for the cue chains they share; the constructor hands the table to SteppedLevel, and the
 * inherited runner plays it. init() must run before the opening: it loads the scene file,
 * registers the timeline, progress bar and hair layers under the names the rows use, then binds
 * the runner. The opening readies the scissors, and from there a row's chain readies the next row
 * by name, so a name must match in both places.
 */
#include "levels/hair/GamePlaySceneHairSpa.h"

#include <optional>
#include <string>

#include "app/Screen.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Action.h"

namespace {
using eng::Vec2;
using namespace steps;

const char* const kSceneFile = "Level1.csb";
const char* const kCompletionSound = "sounds/completion.mp3";
const char* const kToolVoices = "sounds/tool/expressions/";
const char* const kBottleVoices = "sounds/expressions/";

constexpr Vec2 kHandAtHead{590, 510};
constexpr Vec2 kHandAtBowl{515, 180};

// The timed sequence of a contact step, from the contact on (7.2 s in all): the work animation and
// its sound, the hair change 2.4 s in, the burst at 5.4 s, a voice line, and the next step ready.
Cues contactWork(const char* animation, const char* workSound, std::optional<Cue> hairChange, const char* nextLoop,
                 const char* next) {
    // The waits are pushed whether or not a sound or a hair change is given, so the timing holds
    // without them: the brush dip passes neither, yet its burst still comes at 0.4 + 2.0 + 3.0 =
    // 5.4 s. A looped work sound runs until the stopSounds() just before that burst.
    Cues cues{wait(0.4), play(animation)};
    if (workSound) cues.push_back(sound(workSound, kLoop));
    cues.push_back(wait(2.0));
    if (hairChange) cues.push_back(*hairChange);
    return cues + Cues{wait(3.0), stopSounds(), burst(), wait(0.3), voice(kToolVoices), wait(1.5), play(nextLoop, kLoop),
                       ready(next)};
}

// The chain after a rubbing step: the tool to its finish position in 0.2 s, a burst and a voice line,
// 1.5 s of rest, then NEXT.
Cues rubbingFinish(Vec2 finishAt, const Cues& atRest, const Cues& next) {
    // atRest sits between the move and the burst, for changes that belong to the tool's return.
    // For the first dryer the chain reads: move to (415, 84), hide "dryer1", show "dryer", burst,
    // voice, 1.5 s, "itemsOut", 2.5 s, then the jug's loop and ready("jug").
    return Cues{move(kTool, finishAt, 0.2)} + atRest + Cues{burst(), voice(kToolVoices), wait(1.5)} + next;
}

// A bottle pours for 4 s with the gate closed; the last one readies the brush 2 s later.
Cues pour(int bottle) {
    // Bottles 1 and 2 find their successor by number: pour(1) builds "bottle2", which is both the
    // loop to play and the step to ready, and must match the name made in bottle().
    if (bottle < 3) {
        std::string next = "bottle" + std::to_string(bottle + 1);
        return {wait(4.0),       stopSounds(), sound(kCompletionSound), voice(kBottleVoices), burst(),
                play(next, kLoop), ready(next), openGate()};
    }
    // The gate opens at 4 s here, ahead of the 2 s wait. The bottle rows set closesGate, so both
    // branches need their openGate().
    return {wait(4.0), stopSounds(), sound(kCompletionSound), openGate(), burst(), voice(kBottleVoices),
            wait(2.0), play("brush", kLoop), ready("brushDip")};
}

// One string serves as step name, touched node and ready loop, so bottle(2, ...) needs a node and
// an animation both called "bottle2", plus the pouring animation "bottleMove2". home is where a
// bottle goes when it is let go.
Step bottle(int n, int pickFrame, Vec2 home) {
    std::string name = "bottle" + std::to_string(n);
    return {.name = name, .touched = name, .target = "bowl", .pickFrame = pickFrame, .hand = kHandAtBowl,
            .pickStopsSounds = false, .heightAfterMove = true, .keepsTrail = false, .closesGate = true,
            .onFinish = {play("bottleMove" + std::to_string(n)), sound("sounds/tool/drop.mp3", kLoop)},
            .then = pour(n), .thenOnLayer = true, .readyLoop = name,
            .back = {.to = home, .closesGate = false, .onLayer = true, .after = {play(name, kLoop)}}};
}

// The dryer at rest ("dryer") gives way to the one in the hand ("dryer1") while it is held.
const Cues kDryerInHand{hide("dryer"), show("dryer1")};
// Undoes kDryerInHand when a rubbing step is complete; dryerBack() repeats the pair for a dryer
// let go early. Both exits need it, or "dryer1" would stay on screen and "dryer" stay hidden.
const Cues kDryerAtRest{hide("dryer1"), show("dryer")};

Cues dryerBack(const char* readyLoop) {
    return {hide("dryer1"), show("dryer"), play(readyLoop, kLoop), openGate()};
}

// A path, not a set: lookUpHair() starts at Dog1 and takes each name as a child of the node
// before, so the order must follow the scene file's nesting.
const char* const kHairChain[] = {"centerBone", "bodyBone", "faceBone", "hairBone"};
struct HairLayer {
    const char* name;
    int opacity;
};
// The start look is hairBefore with roughHairBone. The rows then change the layers in turn: the
// scissors fade roughHairBone out, the gel fades hairJel in, the comb trades hairBefore for
// hairAfter, the dryer clears hairJel, the colour brush brings hairColor and the styling comb
// hairStyle.
constexpr HairLayer kHairLayers[] = {{"hairBefore", 255}, {"roughHairBone", 255}, {"hairAfter", 0},
                                     {"hairJel", 0},      {"hairColor", 0},       {"hairStyle", 0}};

// The opening: "btnIn" 4 s after the transition, the scissors ready 2 s after it.
const Cues kOpening{wait(4.0), play("btnIn"), sound("sounds/tool/startHair.mp3"), wait(2.0),
                    play("scessorBlink", kLoop), ready("scissors")};

// Picking a tool up silences the salon, and a tool brought to one contact keeps the trail; the bottles
// are the exceptions.
constexpr Rules kRules{.pickStopsSounds = true, .contactKeepsTrail = true};

// The rows, in touch order: the tools up to the jug, the bottles, then the rest.
std::vector<Step> hairSteps() {
    // In .rub, 1 brings a layer in and -1 takes it away; .onFinish then sets the exact end values,
    // 255 or 0. The colour brush and the styling comb rub just the new layer in and clear the old
    // one in .onFinish, so the old hair stays until the new is solid. The last dryer has no .rub
    // and alters no layer.
    return {
        {.name = "scissors", .touched = "scessor", .target = "dummy", .pickFrame = 115, .hand = kHandAtHead,
         .then = contactWork("scessorMove", "sounds/tool/scessor.mp3", fadeOut("roughHairBone", 2.0), "jelBlink",
                             "gel"),
         .readyLoop = "scessorBlink", .back = {.to = Vec2{315, 134}}},
        {.name = "gel", .touched = "jell", .target = "dummy", .pickFrame = 365,
         .then = contactWork("jelMove", "sounds/tool/drop.mp3", fadeIn("hairJel", 2.0), "combBlink", "comb"),
         .readyLoop = "jelBlink", .back = {.to = Vec2{470, 174}}},
        {.name = "comb", .work = Work::Rub, .touched = "comb", .target = "dummy", .pickFrame = 605, .particles = {"combPart"}, .workSound = "sounds/tool/combing.mp3",
         .rub = {{"hairBefore", -1}, {"hairAfter", 1}},
         .onFinish = {opacity("hairAfter", 255), opacity("hairBefore", 0)},
         .then = rubbingFinish({547, 84}, {}, {play("dryerBlink", kLoop), ready("dryer")}),
         .readyLoop = "combBlink", .back = {.to = Vec2{570, 84}}},
        {.name = "dryer", .work = Work::Rub, .touched = "dryer", .dragged = "dryer1", .target = "dummy",
         .pickFrame = 660, .toFinger = true, .onPick = kDryerInHand,
         .particles = {"dryer1/dryerPart"}, .workSound = "sounds/tool/dryer.mp3", .rub = {{"hairJel", -1}},
         .onFinish = {opacity("hairJel", 0)},
         .then = rubbingFinish({415, 84}, kDryerAtRest,
                               {play("itemsOut"), wait(2.5), play("jugBlink", kLoop), ready("jug")}),
         .readyLoop = "dryerBlink", .back = {.to = Vec2{415, 84}, .after = dryerBack("dryerBlink")}},
        {.name = "jug", .touched = "jug", .target = "bowl", .pickFrame = 780, .hand = kHandAtBowl,
         .then = contactWork("jugMove", "sounds/tool/pouring-liquid.mp3", std::nullopt, "bottle1", "bottle1"),
         .readyLoop = "jugBlink", .back = {.to = Vec2{285, 154}}},
        bottle(1, 990, {585, 125}),
        bottle(2, 1160, {626, 125}),
        bottle(3, 1365, {668, 125}),
        {.name = "brushDip", .touched = "brush", .target = "bowl", .pickFrame = 1575, .hand = kHandAtBowl,
         .then = contactWork("brushMove", nullptr, std::nullopt, "brushBlink", "colourBrush"), .readyLoop = "brush",
         .back = {.to = Vec2{621, 88}}},
        {.name = "colourBrush", .work = Work::Rub, .touched = "brush", .target = "dummy", .pickFrame = 1810,
         .hand = kHandAtHead, .workSound = "sounds/tool/towel.mp3",
         .rub = {{"hairColor", 1}}, .onFinish = {opacity("hairAfter", 0), opacity("hairColor", 255)},
         .then = rubbingFinish({621, 84}, {pause("scene", 1850)},
                               {play("bowlOut"), wait(2.5), play("combBlink1", kLoop), ready("stylingComb")}),
         .readyLoop = "brushBlink", .back = {.to = Vec2{621, 88}}},
        {.name = "stylingComb", .work = Work::Rub, .touched = "comb", .target = "dummy", .pickFrame = 1955,
         .hand = kHandAtHead, .particles = {"combPart"},
         .workSound = "sounds/tool/combing.mp3", .rub = {{"hairStyle", 1}},
         .onFinish = {opacity("hairColor", 0), opacity("hairStyle", 255)},
         .then = rubbingFinish({441, 76}, {}, {play("sprayBlink", kLoop), ready("spray")}),
         .readyLoop = "combBlink1", .back = {.to = Vec2{441, 78}}},
        {.name = "spray", .touched = "spray", .target = "dummy", .pickFrame = 2005, .hand = kHandAtHead,
         .then = contactWork("sprayMove", "sounds/tool/spray.mp3", std::nullopt, "dryerBlink2", "lastDryer"),
         .readyLoop = "sprayBlink", .back = {.to = Vec2{548, 125}}},
        {.name = "lastDryer", .work = Work::Rub, .touched = "dryer", .dragged = "dryer1", .target = "dummy",
         .pickFrame = 2210, .toFinger = true, .onPick = kDryerInHand,
         .particles = {"dryer1/dryerPart"}, .workSound = "sounds/tool/dryer.mp3",
         .then = rubbingFinish({340, 134}, kDryerAtRest, {wait(2.5), finishLevel()}),
         .readyLoop = "dryerBlink1", .back = {.to = Vec2{340, 130}, .after = dryerBack("dryerBlink1")}},
    };
}
}  // namespace

// The table is built on the first call and kept, so the reference given to SteppedLevel stays
// valid. hairSteps() copies the dryer cue constants above, so that first call has to come after
// they are initialised.
const std::vector<Step>& GamePlaySceneHairSpa::steps() {
    static const std::vector<Step> table = hairSteps();
    return table;
}

const steps::Stage& GamePlaySceneHairSpa::stage() {
    static const steps::Stage art{kSceneFile, &steps, {{"scene", "", kSceneFile}}};
    return art;
}

GamePlaySceneHairSpa::GamePlaySceneHairSpa(const Routes& routes, const LevelRow& row)
    : SteppedLevel(routes, row, steps(), kRules) {}

std::unique_ptr<eng::Scene> GamePlaySceneHairSpa::createScene(const Routes& routes, const LevelRow& row) {
    return physicsSceneWith<GamePlaySceneHairSpa>(routes, row);
}

// The lookups search below sceneRoot, and lookUpHair() starts from the dog node that loadScene()
// stores, so these calls can't be swapped. The runner is bound last, once its timeline, bar and
// layers are registered.
void GamePlaySceneHairSpa::init(eng::phys::World* physics) {
    sceneRoot = addChild(eng::requireNode(kSceneFile), 0);
    initFrame(physics, eng::requireChild(*sceneRoot, "apppromotionbtn"));
    loadScene();
    lookUpHair();
    lookUpTools();
    runner.bind(*sceneRoot, kSceneFile);
}

void GamePlaySceneHairSpa::loadScene() {
    sceneRoot->setPosition(480, 320);
    sceneRoot->setAnchor({0.5f, 0.5f});
    sceneTimeline = screen::attachPaused(*sceneRoot, kSceneFile);
    runner.addTimeline("scene", *sceneTimeline);

    eng::Node& background = eng::requireChild(*sceneRoot, "bg", eng::Use::shown);
    backgroundTimeline = eng::requireTimeline(background, "Level1Bg.csb");
    backgroundTimeline->play("fly", true);

    // Nodes and files count from 1, the arrays from 0: "Dog1" with "Level1Dog1.csb" lands at index
    // 0, where lookUpHair() expects it.
    for (int n = 1; n <= 2; ++n) {
        std::string number = std::to_string(n);
        dogNodes[n - 1] = &eng::requireChild(*sceneRoot, "Dog" + number, eng::Use::shown);
        dogTimelines[n - 1] = screen::attachPaused(*dogNodes[n - 1], "Level1Dog" + number + ".csb");
    }

    eng::Node& bar = eng::requireChild(*sceneRoot, "bar", eng::Use::shown);
    bar.setVisible(false);
    bar.setLocalZ(1);
    runner.setProgressBar(bar, eng::requireChild(bar, "inner", eng::Use::shown));
}

void GamePlaySceneHairSpa::lookUpHair() {
    const eng::Node* bone = dogNodes[0];
    for (const char* name : kHairChain) bone = &eng::requireChild(*bone, name, eng::Use::shown);
    for (const HairLayer& layer : kHairLayers) {
        eng::Node& node = eng::requireChild(*bone, layer.name, eng::Use::shown);
        node.setOpacity(layer.opacity);
        // Registering the layer lets the rows say "hairJel" without the path of bones.
        runner.addNode(layer.name, node);
    }
}

// Puts the tools at rest: "dryer1" stays hidden until kDryerInHand shows it, and the particles
// named in the comb and dryer rows start switched off.
void GamePlaySceneHairSpa::lookUpTools() {
    eng::requireChild(*sceneRoot, "dryer1", eng::Use::shown).setVisible(false);
    eng::requireParticles(*sceneRoot, "combPart").stopSystem();
    eng::requireParticles(*sceneRoot, "dryer1/dryerPart").stopSystem();
}

// Needs init() to have run, since loadScene() sets both dog timelines. The idle loop starts along
// with the opening and doesn't wait for its end.
void GamePlaySceneHairSpa::onEnterTransitionDidFinish() {
    LevelFrame::onEnterTransitionDidFinish();
    runner.run(kOpening);
    startIdleLoop({dogTimelines[0], dogTimelines[1]});
}

