#include "levels/hair/GamePlaySceneHairSpa.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/Screen.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Action.h"
#include "engine/core/Sprite.h"

namespace {
using eng::Vec2;

const char* const kSceneFile = "Level1.csb";
const char* const kSelectionSound = "sounds/selection.mp3";
const char* const kCompletionSound = "sounds/completion.mp3";
const char* const kToolVoices = "sounds/tool/expressions/";
const char* const kBottleVoices = "sounds/expressions/";
constexpr int kVoiceLines = 9;

constexpr float kHeightLimit = 544;  // a dragged tool this high goes back to its rack
constexpr double kRackMove = 0.2;    // seconds, every move back to a rack
constexpr double kFillStep = 0.004;  // progress per move in contact
constexpr int kOpacityStep = 1;      // hair opacity change per move in contact
constexpr double kHairFade = 2.0;

// The timed sequence of a contact step, from the contact on (7.2 s in all).
constexpr double kWorkAfter = 0.4;
constexpr double kHairAfterWork = 2.0;
constexpr double kBurstAfterHair = 3.0;
constexpr double kVoiceAfterBurst = 0.3;
constexpr double kNextAfterVoice = 1.5;

// A rubbing step's finish: 0.2 s to the finish position, then this before the next step (and
// kSettle more where an animation clears the table first).
constexpr double kFinishRest = 1.5;
constexpr double kSettle = 2.5;

// A bottle pours for 4 s; the brush is ready 2 s after the last one.
constexpr double kPour = 4.0;
constexpr double kBrushAfterBottles = 2.0;

// The opening: "btnIn" 4 s after the transition, the scissors ready 2 s after it.
constexpr double kButtonsIn = 4.0;
constexpr double kScissorsAfterButtons = 2.0;

constexpr Vec2 kHandAtHead{590, 510};
constexpr Vec2 kHandAtBowl{515, 180};

// What a step makes ready: a tool step by flag index, bottle 1, or the level's end.
constexpr int kFirstBottle = -1;
constexpr int kLevelEnd = -2;
constexpr int kBrushDip = 5;
struct Unlock {
    const char* animation;  // played looping on the scene timeline; null for the level's end
    int step;
};

struct Fade {
    const char* layer;  // null: no hair change
    bool in;
};
struct ContactWork {
    const char* animation;
    const char* sound;  // looping; null: silent
    Fade hair;          // over 2 s, 2.4 s after the contact
};

enum class Spark { None, Comb, Dryer };
struct Opacity {
    const char* layer;  // null: unused entry
    int value;
};
struct RubbingWork {
    Spark spark;
    const char* sound;          // looping while the tool works
    Opacity rub[2];             // change per move in contact
    Opacity look[2];            // the final look at the finish
    Vec2 finishAt;              // where the tool goes at the finish
    std::optional<int> pause;   // frame shown once the tool is there
    const char* outAnimation;   // played once before the next step, which then waits kSettle
    bool settles;               // waits kSettle before the next step (or the level's end)
};

enum class Aim { Head, Bowl };
}  // namespace

struct GamePlaySceneHairSpa::ToolStep {
    const char* touched;  // tested at touch-down
    const char* dragged;  // follows the finger
    int pickFrame;
    std::optional<Vec2> hand;  // where the hint hand goes at the pick-up; else it stays
    Aim aim;
    Vec2 rack;
    const char* readyLoop;  // played looping whenever the tool goes back to its rack
    Unlock next;
    std::variant<ContactWork, RubbingWork> work;
};

namespace {
using Step = GamePlaySceneHairSpa::ToolStep;
const Step kSteps[GamePlaySceneHairSpa::kToolSteps] = {
    {"scessor", "scessor", 115, kHandAtHead, Aim::Head, {315, 134}, "scessorBlink", {"jelBlink", 1},
     ContactWork{"scessorMove", "sounds/tool/scessor.mp3", {"roughHairBone", false}}},
    {"jell", "jell", 365, std::nullopt, Aim::Head, {470, 174}, "jelBlink", {"combBlink", 2},
     ContactWork{"jelMove", "sounds/tool/drop.mp3", {"hairJel", true}}},
    {"comb", "comb", 605, std::nullopt, Aim::Head, {570, 84}, "combBlink", {"dryerBlink", 3},
     RubbingWork{Spark::Comb, "sounds/tool/combing.mp3", {{"hairBefore", -kOpacityStep}, {"hairAfter", kOpacityStep}},
                 {{"hairAfter", 255}, {"hairBefore", 0}}, {547, 84}, std::nullopt, nullptr, false}},
    {"dryer", "dryer1", 660, std::nullopt, Aim::Head, {415, 84}, "dryerBlink", {"jugBlink", 4},
     RubbingWork{Spark::Dryer, "sounds/tool/dryer.mp3", {{"hairJel", -kOpacityStep}, {nullptr, 0}},
                 {{"hairJel", 0}, {nullptr, 0}}, {415, 84}, std::nullopt, "itemsOut", true}},
    {"jug", "jug", 780, kHandAtBowl, Aim::Bowl, {285, 154}, "jugBlink", {"bottle1", kFirstBottle},
     ContactWork{"jugMove", "sounds/tool/pouring-liquid.mp3", {nullptr, false}}},
    {"brush", "brush", 1575, kHandAtBowl, Aim::Bowl, {621, 88}, "brush", {"brushBlink", 6},
     ContactWork{"brushMove", nullptr, {nullptr, false}}},
    {"brush", "brush", 1810, kHandAtHead, Aim::Head, {621, 88}, "brushBlink", {"combBlink1", 7},
     RubbingWork{Spark::None, "sounds/tool/towel.mp3", {{"hairColor", kOpacityStep}, {nullptr, 0}},
                 {{"hairAfter", 0}, {"hairColor", 255}}, {621, 84}, 1850, "bowlOut", true}},
    {"comb", "comb", 1955, kHandAtHead, Aim::Head, {441, 78}, "combBlink1", {"sprayBlink", 8},
     RubbingWork{Spark::Comb, "sounds/tool/combing.mp3", {{"hairStyle", kOpacityStep}, {nullptr, 0}},
                 {{"hairColor", 0}, {"hairStyle", 255}}, {441, 76}, std::nullopt, nullptr, false}},
    {"spray", "spray", 2005, kHandAtHead, Aim::Head, {548, 125}, "sprayBlink", {"dryerBlink2", 9},
     ContactWork{"sprayMove", "sounds/tool/spray.mp3", {nullptr, false}}},
    {"dryer", "dryer1", 2210, std::nullopt, Aim::Head, {340, 130}, "dryerBlink1", {nullptr, kLevelEnd},
     RubbingWork{Spark::Dryer, "sounds/tool/dryer.mp3", {{nullptr, 0}, {nullptr, 0}}, {{nullptr, 0}, {nullptr, 0}},
                 {340, 134}, std::nullopt, nullptr, true}},
};

constexpr int kBottlePickFrames[GamePlaySceneHairSpa::kBottles] = {990, 1160, 1365};
constexpr Vec2 kBottleHomes[GamePlaySceneHairSpa::kBottles] = {{585, 125}, {626, 125}, {668, 125}};

// The idle loop of both puppies: the wait before each animation, then a rest.
struct IdleCue {
    double wait;
    const char* animation;
};
constexpr IdleCue kIdleLoop[] = {{0.5, "ani1"}, {3.5, "Breathing"}, {3.5, "ani2"}};
constexpr double kIdleRest = 3.0;

const char* const kHairChain[] = {"centerBone", "bodyBone", "faceBone", "hairBone"};

bool isDryer(const Step& step) { return std::string(step.dragged) == "dryer1"; }
const RubbingWork* rubbingOf(const Step& step) { return std::get_if<RubbingWork>(&step.work); }

bool meets(const eng::Node& a, const eng::Node& b) { return a.worldBoundingBox().intersects(b.worldBoundingBox()); }

eng::ParticleSystem& requireParticles(const eng::Node& parent, const std::string& name) {
    auto* particles = dynamic_cast<eng::ParticleSystem*>(&eng::requireChild(parent, name));
    if (!particles) eng::missingContent(std::string(kSceneFile) + ": \"" + name + "\" is not a particle system");
    return *particles;
}

void startUnlessRunning(eng::ParticleSystem* particles) {
    if (particles && !particles->isActive()) particles->resetSystem();
}
}  // namespace

GamePlaySceneHairSpa::GamePlaySceneHairSpa() : LevelFrame(1) {}

std::unique_ptr<eng::Scene> GamePlaySceneHairSpa::createScene() {
    return physicsSceneWith<GamePlaySceneHairSpa>();
}

std::unique_ptr<GamePlaySceneHairSpa> GamePlaySceneHairSpa::create(eng::phys::World* world) {
    auto layer = std::make_unique<GamePlaySceneHairSpa>();
    if (!layer->init(world)) return nullptr;
    return layer;
}

bool GamePlaySceneHairSpa::init(eng::phys::World* physics) {
    sceneRoot = addChild(eng::requireNode(kSceneFile), 0);
    if (!initFrame(physics, eng::requireChild(*sceneRoot, "apppromotionbtn"))) return false;
    for (int i = 0; i < kBottles; ++i) {
        bottlePickFrame[i] = kBottlePickFrames[i];
        bottleHome[i] = kBottleHomes[i];
    }
    loadScene();
    lookUpHair();
    lookUpTools();
    selectedBottle = 0;
    return true;
}

void GamePlaySceneHairSpa::loadScene() {
    sceneRoot->setPosition(480, 320);
    sceneRoot->setAnchor({0.5f, 0.5f});
    sceneTimeline = screen::attachPaused(*sceneRoot, kSceneFile);

    eng::Node& background = eng::requireChild(*sceneRoot, "bg");
    backgroundTimeline = eng::requireTimeline(background, "Level1Bg.csb");
    backgroundTimeline->play("fly", true);

    for (int n = 1; n <= 2; ++n) {
        std::string number = std::to_string(n);
        dogNodes[n - 1] = &eng::requireChild(*sceneRoot, "Dog" + number);
        dogTimelines[n - 1] = screen::attachPaused(*dogNodes[n - 1], "Level1Dog" + number + ".csb");
    }

    progressBar = &eng::requireChild(*sceneRoot, "bar");
    progressFill = &eng::requireChild(*progressBar, "inner");
    progressBar->setVisible(false);
    progressBar->setLocalZ(1);
}

void GamePlaySceneHairSpa::lookUpHair() {
    const eng::Node* bone = dogNodes[0];
    for (const char* name : kHairChain) bone = &eng::requireChild(*bone, name);
    auto layer = [bone](const char* name, int opacity) {
        eng::Node* node = &eng::requireChild(*bone, name);
        node->setOpacity(opacity);
        return node;
    };
    hairBefore = layer("hairBefore", 255);
    roughHairBone = layer("roughHairBone", 255);
    hairAfter = layer("hairAfter", 0);
    hairJel = layer("hairJel", 0);
    hairColor = layer("hairColor", 0);
    hairStyle = layer("hairStyle", 0);
}

void GamePlaySceneHairSpa::lookUpTools() {
    for (int i = 0; i < kToolSteps; ++i) {
        touchedNode[i] = &eng::requireChild(*sceneRoot, kSteps[i].touched);
        draggedNode[i] = &eng::requireChild(*sceneRoot, kSteps[i].dragged);
    }
    dryerAtRest = &eng::requireChild(*sceneRoot, "dryer");
    dryerInHand = &eng::requireChild(*sceneRoot, "dryer1");
    dryerInHand->setVisible(false);
    for (int i = 0; i < kBottles; ++i) bottles[i] = &eng::requireChild(*sceneRoot, "bottle" + std::to_string(i + 1));
    bowl = &eng::requireChild(*sceneRoot, "bowl");
    headZone = &eng::requireChild(*sceneRoot, "dummy");

    combPart = &requireParticles(*sceneRoot, "combPart");
    dryerPart = &requireParticles(*dryerInHand, "dryerPart");
    combPart->stopSystem();
    dryerPart->stopSystem();
}

void GamePlaySceneHairSpa::onEnterTransitionDidFinish() {
    LevelFrame::onEnterTransitionDidFinish();
    startOpening();
    startIdleLoop();
}

void GamePlaySceneHairSpa::startOpening() {
    using namespace eng::act;
    runAction(seq(delay(kButtonsIn / 2), delay(kButtonsIn / 2), call([this] {
                      sceneTimeline->play("btnIn", false);
                      music.playEffect("sounds/tool/startHair.mp3", false);
                  }),
                  delay(kScissorsAfterButtons), call([this] {
                      sceneTimeline->play(kSteps[0].readyLoop, true);
                      stepReady[0] = true;
                  })));
}

void GamePlaySceneHairSpa::startIdleLoop() {
    using namespace eng::act;
    std::vector<Ptr> cycle;
    for (const IdleCue& cue : kIdleLoop) {
        cycle.push_back(delay(cue.wait));
        cycle.push_back(call([this, animation = cue.animation] {
            for (eng::Timeline* dog : dogTimelines) dog->play(animation, false);
        }));
    }
    cycle.push_back(delay(kIdleRest));
    runAction(repeatForever(sequence(std::move(cycle))));
}

float GamePlaySceneHairSpa::progress() const { return progressFill->scaleX(); }

// --- touches -----------------------------------------------------------------------------------

bool GamePlaySceneHairSpa::levelTouchBegan(const eng::Touch& touch, Vec2 point) {
    // The tool steps up to the jug, then the bottles, then the rest.
    for (int i = 0; i < kBrushDip; ++i)
        if (pickTool(i, touch.location, point)) return true;
    for (int b = 0; b < kBottles; ++b)
        if (pickBottle(b, touch.location)) return true;
    for (int i = kBrushDip; i < kToolSteps; ++i)
        if (pickTool(i, touch.location, point)) return true;
    return true;
}

bool GamePlaySceneHairSpa::pickTool(int i, Vec2 world, Vec2 point) {
    if (!stepReady[i] || !screen::hits(*touchedNode[i], world)) return false;
    const Step& step = kSteps[i];
    music.stopAllEffect();
    sceneTimeline->pauseAt(step.pickFrame);
    music.playEffect(kSelectionSound, false);
    stepHeld[i] = true;
    hintHand->setVisible(true);
    if (step.hand) hintHand->setPosition(*step.hand);
    if (isDryer(step)) {
        dryerInHand->setPosition(sceneRoot->toNodeSpace(toWorldSpace(point)));
        dryerAtRest->setVisible(false);
        dryerInHand->setVisible(true);
    }
    return true;
}

bool GamePlaySceneHairSpa::pickBottle(int b, Vec2 world) {
    if (!bottleReady[b] || !screen::hits(*bottles[b], world)) return false;
    music.playEffect(kSelectionSound, false);
    selectedBottle = b;
    bottleHeld[b] = true;
    sceneTimeline->pauseAt(bottlePickFrame[b]);
    hintHand->setVisible(true);
    hintHand->setPosition(kHandAtBowl);
    return true;
}

void GamePlaySceneHairSpa::levelTouchMoved(const eng::Touch&, Vec2 point) {
    Vec2 inScene = sceneRoot->toNodeSpace(toWorldSpace(point));
    for (int i = 0; i < kBrushDip; ++i)
        if (stepReady[i] && stepHeld[i]) dragTool(i, inScene);
    if (bottleReady[selectedBottle] && bottleHeld[selectedBottle]) dragBottle(inScene);
    for (int i = kBrushDip; i < kToolSteps; ++i)
        if (stepReady[i] && stepHeld[i]) dragTool(i, inScene);
}

void GamePlaySceneHairSpa::dragTool(int i, Vec2 point) {
    const Step& step = kSteps[i];
    eng::Node& tool = dragged(i);
    if (tool.position().y >= kHeightLimit)
        returnTool(i);
    else
        tool.setPosition(point);
    if (rubbingOf(step)) touchTrail->stopSystem();
    if (!meets(tool, target(i))) return;
    if (rubbingOf(step))
        rubStep(i);
    else
        contactStep(i);
}

void GamePlaySceneHairSpa::dragBottle(Vec2 point) {
    int b = selectedBottle;
    bottles[b]->setPosition(point);
    if (bottles[b]->position().y >= kHeightLimit) returnBottle(b);
    touchTrail->stopSystem();
    if (meets(*bottles[b], *bowl)) pourBottle(b);
}

void GamePlaySceneHairSpa::levelTouchEnded(const eng::Touch&, Vec2) {
    touchTrail->stopSystem();
    workStarted = false;
    for (int i = 0; i < kBrushDip; ++i)
        if (stepHeld[i]) returnTool(i);
    if (bottleHeld[selectedBottle]) returnBottle(selectedBottle);
    for (int i = kBrushDip; i < kToolSteps; ++i)
        if (stepHeld[i]) returnTool(i);
}

// --- the steps ---------------------------------------------------------------------------------

eng::Node& GamePlaySceneHairSpa::target(int i) const { return kSteps[i].aim == Aim::Head ? *headZone : *bowl; }

eng::Node* GamePlaySceneHairSpa::hairLayer(const char* name) const {
    if (!name) return nullptr;
    for (eng::Node* layer : {hairBefore, roughHairBone, hairAfter, hairJel, hairColor, hairStyle})
        if (layer->name() == name) return layer;
    return nullptr;
}

eng::ParticleSystem* GamePlaySceneHairSpa::sparkOf(int i) const {
    const RubbingWork* work = rubbingOf(kSteps[i]);
    if (!work) return nullptr;
    switch (work->spark) {
    case Spark::Comb: return combPart;
    case Spark::Dryer: return dryerPart;
    case Spark::None: break;
    }
    return nullptr;
}

void GamePlaySceneHairSpa::playVoiceLine(const char* folder) {
    music.playEffect(folder + std::to_string(std::rand() % kVoiceLines) + ".mp3", false);
}

void GamePlaySceneHairSpa::contactStep(int i) {
    const ContactWork& work = std::get<ContactWork>(kSteps[i].work);
    hintHand->setVisible(false);
    stepHeld[i] = false;
    stepReady[i] = false;
    using namespace eng::act;
    dragged(i).runAction(seq(delay(kWorkAfter), call([this, &work] {
                                 sceneTimeline->play(work.animation, false);
                                 if (work.sound) music.playEffect(work.sound, true);
                             }),
                             delay(kHairAfterWork), call([this, &work] {
                                 if (eng::Node* layer = hairLayer(work.hair.layer))
                                     layer->runAction(work.hair.in ? fadeIn(kHairFade) : fadeOut(kHairFade));
                             }),
                             delay(kBurstAfterHair), call([this] {
                                 music.stopAllEffect();
                                 celebrationBurst->resetSystem();
                             }),
                             delay(kVoiceAfterBurst), call([this] { playVoiceLine(kToolVoices); }),
                             delay(kNextAfterVoice), call([this, i] { unlockAfter(i); })));
}

void GamePlaySceneHairSpa::rubStep(int i) {
    // A tool sent back on this very move does no more work.
    if (!stepHeld[i]) return;
    const RubbingWork& work = std::get<RubbingWork>(kSteps[i].work);
    progressBar->setVisible(true);
    hintHand->setVisible(false);
    startUnlessRunning(sparkOf(i));
    if (!workStarted) {
        workStarted = true;
        music.playEffect(work.sound, true);
    }
    if (progressFill->scaleX() >= 1.0f) {
        finishRubbing(i);
        return;
    }
    for (const Opacity& change : work.rub)
        if (eng::Node* layer = hairLayer(change.layer)) layer->setOpacity(layer->opacity() + change.value);
    progressFill->setScaleX(float(double(progressFill->scaleX()) + kFillStep));
    progressBar->setVisible(true);
}

void GamePlaySceneHairSpa::finishRubbing(int i) {
    const Step& step = kSteps[i];
    const RubbingWork& work = std::get<RubbingWork>(step.work);
    music.stopAllEffect();
    progressFill->setScaleX(0);
    progressBar->setVisible(false);
    for (const Opacity& look : work.look)
        if (eng::Node* layer = hairLayer(look.layer)) layer->setOpacity(look.value);
    if (eng::ParticleSystem* spark = sparkOf(i)) spark->stopSystem();
    workStarted = false;
    music.playEffect(kCompletionSound, false);
    celebrationBurst->resetSystem();
    stepHeld[i] = false;
    stepReady[i] = false;

    using namespace eng::act;
    std::vector<Ptr> chain;
    chain.push_back(moveTo(kRackMove, work.finishAt));
    chain.push_back(call([this, &step, &work] {
        if (isDryer(step)) {
            dryerInHand->setVisible(false);
            dryerAtRest->setVisible(true);
        }
        if (work.pause) sceneTimeline->pauseAt(*work.pause);
        celebrationBurst->resetSystem();
        playVoiceLine(kToolVoices);
    }));
    chain.push_back(delay(kFinishRest));
    if (work.outAnimation)
        chain.push_back(call([this, &work] { sceneTimeline->play(work.outAnimation, false); }));
    if (work.settles) chain.push_back(delay(kSettle));
    chain.push_back(call([this, i] { unlockAfter(i); }));
    dragged(i).runAction(sequence(std::move(chain)));
}

void GamePlaySceneHairSpa::unlockAfter(int i) {
    const Unlock& next = kSteps[i].next;
    if (next.step == kLevelEnd) {
        finishLevel();
        return;
    }
    sceneTimeline->play(next.animation, true);
    if (next.step == kFirstBottle)
        bottleReady[0] = true;
    else
        stepReady[next.step] = true;
}

void GamePlaySceneHairSpa::pourBottle(int b) {
    hintHand->setVisible(false);
    bottleHeld[b] = false;
    bottleReady[b] = false;
    music.disableSceneTouch();
    using namespace eng::act;
    sceneTimeline->play("bottleMove" + std::to_string(b + 1), false);
    music.playEffect("sounds/tool/drop.mp3", true);
    std::vector<Ptr> chain;
    chain.push_back(delay(kPour));
    if (b + 1 < kBottles) {
        chain.push_back(call([this, b] {
            music.stopAllEffect();
            music.playEffect(kCompletionSound, false);
            playVoiceLine(kBottleVoices);
            celebrationBurst->resetSystem();
            sceneTimeline->play("bottle" + std::to_string(b + 2), true);
            bottleReady[b + 1] = true;
            music.enableSceneTouch();
        }));
    } else {
        chain.push_back(call([this] {
            music.stopAllEffect();
            music.playEffect(kCompletionSound, false);
            music.enableSceneTouch();
            celebrationBurst->resetSystem();
            playVoiceLine(kBottleVoices);
        }));
        chain.push_back(delay(kBrushAfterBottles));
        chain.push_back(call([this] {
            sceneTimeline->play(kSteps[kBrushDip].readyLoop, true);
            stepReady[kBrushDip] = true;
        }));
    }
    runAction(sequence(std::move(chain)));
}

void GamePlaySceneHairSpa::returnTool(int i) {
    const Step& step = kSteps[i];
    stepHeld[i] = false;
    music.stopAllEffect();
    workStarted = false;
    music.disableSceneTouch();
    hintHand->setVisible(false);
    if (eng::ParticleSystem* spark = sparkOf(i)) spark->stopSystem();
    using namespace eng::act;
    dragged(i).runAction(seq(moveTo(kRackMove, step.rack), call([this, &step] {
                                 if (isDryer(step)) {
                                     dryerInHand->setVisible(false);
                                     dryerAtRest->setVisible(true);
                                 }
                                 sceneTimeline->play(step.readyLoop, true);
                                 music.enableSceneTouch();
                             })));
}

void GamePlaySceneHairSpa::returnBottle(int b) {
    music.stopAllEffect();
    workStarted = false;
    bottleHeld[b] = false;
    hintHand->setVisible(false);
    using namespace eng::act;
    bottles[b]->runAction(moveTo(kRackMove, bottleHome[b]));
    runAction(seq(delay(kRackMove), call([this, b] { sceneTimeline->play("bottle" + std::to_string(b + 1), true); })));
}
