/*
 * Runs the spa level from a table of steps on one dog. spaSteps() writes the rows, and helpers
 * give them matching endings: the shower, scissor and dryer sequences close with workDone(), a
 * rubbed tool with backToRack(), a tool let go with takeBack(). A row's chain readies the next row
 * by name, up to the spray, which finishes the level. init() loads the scene, stops the particles,
 * gives the dog its starting look and binds the runner; it has to be done before the transition
 * ends, when the opening readies the shampoo.
 */
#include "levels/spa/GamePlaySceneSpa.h"

#include <string>

#include "app/Screen.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"

namespace {
using eng::Vec2;
using namespace steps;

const char* const kSceneFile = "level2.csb";
const char* const kDogFile = "Level2Dog.csb";
const char* const kCompletionSound = "sounds/completion.mp3";
const char* const kSparkleSound = "sounds/makeup/1.mp3";
const char* const kScissorLine = "sounds/spa/speaking/scissor.mp3";
const char* const kVoices = "sounds/expressions/";
// Must match the walk in lookUpOverlays(): overlay("foam") gives
// "dog/centerBone/faceBone/hairBone/foam", the same node that method makes clear at the start.
const char* const kOverlayChain = "dog/centerBone/faceBone/hairBone/";

constexpr Vec2 kHandAtHead{601, 443};
// The rack positions serve both endings of a dragged step, finished or let go, so the tool lands
// in the same place; the scissor uses its rack just when let go.
constexpr Vec2 kShampooRack{60.96f, 439.28f};
constexpr Vec2 kSteamerRack{96.21f, 313.37f};
constexpr Vec2 kScissorRack{79.25f, 214.45f};
constexpr Vec2 kCombRack{43.88f, 126.55f};
constexpr Vec2 kSprayRack{131.77f, 64.39f};

// Every step ends the same way: the puppy is happy, says something, and a second later the next
// step's cue comes.
Cues happyThen(const Cues& next) { return Cues{playOn("dog", "ani1"), voice(kVoices), wait(1.0)} + next; }

// The end of a timed sequence: the work sound stops, a burst and the chime, then the puppy's joy.
Cues workDone(const Cues& next) {
    // The waits add up to 0.666 + 1.0 = 1.666 s between the burst and the first cue of next.
    return Cues{stopSounds(), burst(), sound(kCompletionSound), wait(0.666)} + happyThen(next);
}

// The chain of a rubbing step that has finished: the tool to its rack, its scale there, the joy.
Cues backToRack(Vec2 rack, std::optional<float> scaleAfter, double settle, const Cues& next) {
    // scaleAfter is for tools that change size in the hand: the steamer is held at 0.9 and rests
    // at 0.8759, while the shampoo passes nullopt and gets no scale cue. A settle of 0 adds no
    // wait, as for the steamer and the comb.
    Cues cues{move(kTool, rack, 0.2)};
    if (scaleAfter) cues.push_back(scale(kTool, *scaleAfter));
    if (settle > 0) cues.push_back(wait(settle));
    return cues + happyThen(next);
}

// A dragged tool let go: to its rack in 0.2 s, its scale there, and its ready loop 0.2 s later.
Return takeBack(Vec2 rack, std::optional<float> scaleAfter, Cues before, const char* readyLoop) {
    Cues after;
    if (scaleAfter) after.push_back(scale(kTool, *scaleAfter));
    // closesGate is false, so a row that wants the gate shut during the return puts closeGate()
    // into before, as the shampoo, comb and spray do. openGate() comes last, after the scale and
    // the 0.2 s wait.
    return {.to = rack, .closesGate = false, .before = std::move(before),
            .after = after + Cues{wait(0.2), play(readyLoop, kLoop), openGate()}};
}

std::string overlay(const char* name) { return std::string(kOverlayChain) + name; }

std::vector<Step> spaSteps() {
    // The overlays pass from row to row. The shampoo rubs foam in; the shower fades foam out and
    // waterDrops in over 4 s, inside its 5 s wait; the steamer rubs waterDrops away. The scissor
    // hides hairCut1 at 1.5 s and hairCut2 at 3.5 s, and its work ends at 1.5 + 2.0 + 0.8333 =
    // 4.3333 s. The comb trades hair for hairComb. A row with rotationOnTarget needs rotate(kTool,
    // 0.1f) on both ways out, finish and return, or the tool would keep its tilt.
    return {
        {.name = "shampoo", .work = Work::Rub, .touched = "shampoo", .target = "dummyHead", .pickFrame = 100,
         .hand = kHandAtHead, .pickZ = 1, .particles = {"shampoo/drop", "shampooBubbles"},
         .workSound = "sounds/spa/drop.mp3", .onFirstContact = {playOn("dog", "ani2", kLoop)},
         .rotationOnTarget = 48, .rub = {{overlay("foam"), 1}},
         .onFinish = {steps::opacity(overlay("foam"), 255), rotate(kTool, 0.1f)},
         .then = backToRack(kShampooRack, std::nullopt, 0.2, {handAt({631, 509}), ready("shower")}),
         .readyLoop = "shampooAni",
         .back = takeBack(kShampooRack, std::nullopt, {closeGate(), pause("dog", 0), rotate(kTool, 0.1f)},
                          "shampooAni")},
        {.name = "shower", .work = Work::Tap, .touched = "dummyShower",
         .onFinish = {hideHand(), burst("showerParticle"), playOn("dog", "ani2", kLoop)},
         .then = Cues{wait(1.0), sound("sounds/spa/shower.mp3", kLoop), fadeOut(overlay("foam"), 4.0),
                      fadeIn(overlay("waterDrops"), 4.0), wait(5.0), stopParticles("showerParticle")} +
                 workDone({play("steamerAni", kLoop), ready("steamer")})},
        {.name = "steamer", .work = Work::Rub, .touched = "steamer", .target = "dummyHead", .pickFrame = 120,
         .hand = kHandAtHead, .pickScale = 0.9f, .pickZ = 1, .particles = {"steamer/steam"},
         .workSound = "sounds/spa/steamer.mp3", .onFirstContact = {playOn("dog", "steamerAni", kLoop)},
         .rotationOnTarget = 28, .rub = {{overlay("waterDrops"), -1}},
         .onFinish = {steps::opacity(overlay("waterDrops"), 0), sound(kSparkleSound), rotate(kTool, 0.1f)},
         .then = backToRack(kSteamerRack, 0.8759f, 0,
                            {play("scissorAni", kLoop), ready("scissor"), sound(kScissorLine)}),
         .readyLoop = "steamerAni",
         .back = takeBack(kSteamerRack, 0.8759f, {pause("dog", 0), rotate(kTool, 0.1f)}, "steamerAni")},
        {.name = "scissor", .touched = "scissor", .target = "dummyHead", .pickFrame = 170, .hand = Vec2{480, 317},
         .pickScale = 1.0f, .pickZ = 1, .onFinish = {play("scissorMove"), sound("sounds/spa/scissor.mp3", kLoop)},
         .then = Cues{wait(1.5), hide(overlay("hairCut1")), steps::opacity(overlay("hairCut1"), 0), wait(2.0),
                      hide(overlay("hairCut2")), steps::opacity(overlay("hairCut2"), 0), wait(0.8333)} +
                 workDone({handAt({908, 474}), ready("dryerCall")}),
         .thenOnLayer = true, .readyLoop = "scissorAni",
         .back = takeBack(kScissorRack, 0.8994f, {scale(kTool, 0.1f)}, "scissorAni")},
        {.name = "dryerCall", .work = Work::Tap, .touched = "dryerrr", .onFinish = {hideHand(), play("dryerCome")},
         .then = {wait(1.0), handAt({597, 416}), ready("dryer")}},
        {.name = "dryer", .work = Work::Tap, .touched = "dryer",
         .onFinish = {hideHand(), play("dryerOn"), pause("dog", 300)},
         .then = Cues{wait(1.0), sound("sounds/spa/dryer.mp3", kLoop), wait(5.0)} +
                 workDone({play("comAni", kLoop), ready("comb")})},
        {.name = "comb", .work = Work::Rub, .touched = "comb", .target = "dummyHead", .pickFrame = 570,
         .hand = kHandAtHead, .pickScale = 1.0f, .pickZ = 1, .particles = {"hairFall"},
         .workSound = "sounds/spa/combing.mp3", .rub = {{overlay("hair"), -1}, {overlay("hairComb"), 1}},
         .onFinish = {steps::opacity(overlay("hairComb"), 255), steps::opacity(overlay("hair"), 0),
                      sound(kSparkleSound)},
         .then = backToRack(kCombRack, 0.8f, 0, {play("sprayAni", kLoop), ready("spray"), sound(kScissorLine)}),
         .readyLoop = "comAni", .back = takeBack(kCombRack, 0.8f, {closeGate(), pause("dog", 0)}, "comAni")},
        {.name = "spray", .work = Work::Rub, .touched = "spray", .target = "dummyHead", .pickFrame = 620,
         .hand = kHandAtHead, .pickScale = 1.0f, .pickZ = 1, .particles = {"spray/spray"},
         .workSound = "sounds/spa/spray.mp3", .onFirstContact = {playOn("dog", "ani2", kLoop)},
         .rotationOnTarget = 41,
         .then = Cues{rotate(kTool, 0.1f)} +
                 backToRack(kSprayRack, 0.5233f, 0.2, {play("btnGo"), wait(1.0), steps::finishLevel()}),
         .readyLoop = "conditionerAni",
         .back = takeBack(kSprayRack, 0.5233f, {closeGate(), pause("dog", 0), stopParticles(), rotate(kTool, 0.1f)},
                          "conditionerAni")},
    };
}

// The opening, after the transition: the tools come in and the shampoo starts to wiggle.
const Cues kOpening{stopSounds(), wait(3.5), sound("sounds/spa/speaking/start1.mp3"), play("toolsCome"), wait(1.3),
                    play("shampooAni", kLoop), ready("shampoo"), sound("sounds/spa/speaking/shampoo.mp3")};

// Stopped at set-up, in this order; the steps start them.
const char* const kParticles[] = {"showerParticle", "shampoo/drop", "paintStar", "shampooBubbles",
                                  "steamer/steam",  "spray/spray",  "hairFall"};
}  // namespace

// Built on the first call and shared by later ones, so the reference the constructor passes to
// SteppedLevel stays valid.
const std::vector<Step>& GamePlaySceneSpa::steps() {
    static const std::vector<Step> table = spaSteps();
    return table;
}

const steps::Stage& GamePlaySceneSpa::stage() {
    static const steps::Stage art{kSceneFile, &steps, {{"scene", "", kSceneFile}}};
    return art;
}

// No Rules are given here, so SteppedLevel's defaults apply to the rows.
GamePlaySceneSpa::GamePlaySceneSpa(const Routes& routes, const LevelRow& row)
    : SteppedLevel(routes, row, steps()) {}

std::unique_ptr<eng::Scene> GamePlaySceneSpa::createScene(const Routes& routes, const LevelRow& row) {
    return physicsSceneWith<GamePlaySceneSpa>(routes, row);
}

// sceneRoot comes first because the other set-up methods search below it. The runner is bound
// last, after the "scene" and "dog" timelines, the burst and the bar are registered.
void GamePlaySceneSpa::init(eng::phys::World* physics) {
    sceneRoot = addChild(eng::requireNode(kSceneFile), 0);
    eng::Node& moreApps = eng::requireChild(*sceneRoot, "apppromotionbtn");
    initFrame(physics, moreApps);
    loadScene();
    stopParticles();
    loadDog();
    lookUpOverlays();
    moreApps.setLocalZ(5);
    runner.bind(*sceneRoot, kSceneFile);
}

void GamePlaySceneSpa::loadScene() {
    sceneTimeline = screen::attachPaused(*sceneRoot, kSceneFile);
    runner.addTimeline("scene", *sceneTimeline);
    // Added to the level itself at depth 5, over sceneRoot's 0, so the burst draws in front of the
    // scene. The pointer is kept for hideForScreenShot().
    explosion = addChild(screen::stoppedParticles("particles/explosion.plist", "explosion"), 5);
    runner.setBurst(*explosion);
    eng::Node& bar = eng::requireChild(*sceneRoot, "bar", eng::Use::shown);
    bar.setVisible(false);
    runner.setProgressBar(bar, eng::requireChild(bar, "bar1", eng::Use::shown));
}

// The stopParticles() in the rows is a cue of the same name, not this method.
void GamePlaySceneSpa::stopParticles() {
    for (const char* path : kParticles) eng::requireParticles(*sceneRoot, path).stopSystem();
}

void GamePlaySceneSpa::loadDog() {
    eng::Node& dog = eng::requireChild(*sceneRoot, "dog", eng::Use::shown);
    dogTimeline = eng::requireTimeline(dog, kDogFile);
    // A second timeline from the same file, for breathing. Only dogTimeline is registered as
    // "dog", so cues such as pause("dog", 0) are addressed to it and not to this one.
    breathingTimeline = eng::requireTimeline(dog, kDogFile);
    breathingTimeline->play("Breathing", true);
    runner.addTimeline("dog", *dogTimeline);
}

void GamePlaySceneSpa::lookUpOverlays() {
    const eng::Node* bone = &eng::requireChild(*sceneRoot, "dog", eng::Use::shown);
    for (const char* name : {"centerBone", "faceBone", "hairBone"})
        bone = &eng::requireChild(*bone, name, eng::Use::shown);
    // foam, waterDrops and hairComb start clear because a later row brings them in; hair and the
    // two cut pieces start visible because rows take them away.
    eng::requireChild(*bone, "waterDrops", eng::Use::shown).setOpacity(0);
    eng::requireChild(*bone, "foam", eng::Use::shown).setOpacity(0);
    for (const char* name : {"hair", "hairCut1", "hairCut2"})
        eng::requireChild(*bone, name, eng::Use::shown).setVisible(true);
    eng::requireChild(*bone, "hairComb", eng::Use::shown).setOpacity(0);
}

// The opening's waits of 3.5 + 1.3 s put the shampoo's ready cue at 4.8 s.
void GamePlaySceneSpa::onEnterTransitionDidFinish() {
    LevelFrame::onEnterTransitionDidFinish();
    runner.run(kOpening);
}

// explosion is null until loadScene() sets it, so init() must have run before this is called. It
// and the inherited celebrationBurst are separate systems, so each needs its own stop.
void GamePlaySceneSpa::hideForScreenShot() {
    music.playEffect("sounds/completion.mp3", false);
    celebrationBurst->stopSystem();
    explosion->stopSystem();
}
