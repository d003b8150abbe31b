/*
 * Shows the popup at the end of a level and maps level numbers to scenes. init builds the popup
 * node, keeps pointers to its buttons and emitters, and registers the touch listener while
 * touchEnabled is still false. showLevel then runs one action sequence whose last beat sets
 * touchEnabled, and from there onTouchBegan turns a hit on a button into a scene change. Replay
 * and next go through leaveFor and runSceneNumber to the same table lookup that hasSceneNumber
 * uses, so the answers about which levels exist agree.
 */
#include "levels/common/LevelUp.h"

#include <iterator>

#include "app/Keys.h"
#include "app/Screen.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Menu.h"
#include "front/GamePlaySceneSelection.h"
#include "levels/cleaning/GamePlaySceneCleaning.h"
#include "levels/dressup/GamePlaySceneDressUp.h"
#include "levels/hair/GamePlaySceneHairSpa.h"
#include "levels/spa/GamePlaySceneSpa.h"

namespace {
const char* const kPopupFile = "levelUpMenu_0.csb";
const char* const kSelectionSound = "sounds/selection.mp3";
const char* const kCongratulation = "sounds/congratulation.mp3";

constexpr int kPopupZ = 15;
constexpr float kPopupGlobalZ = 10;

// The reward's beats, in seconds after showLevel: stars, then the congratulation with hearts, then
// the looping text and active buttons.
constexpr double kStarsAfter = 0.33;
// Each delay counts from the beat before it, not from the start: the hearts come at 0.33 + 0.15 =
// 0.48 s, so lengthening one delay moves the later beats too.
constexpr double kHeartsAfterStars = 0.15;
constexpr double kButtonsAfterHearts = 1.0;

// The chain of levels, indexed by LevelNumber - 1; a level joins it when its scene is built.
using SceneFactory = std::unique_ptr<eng::Scene> (*)();
// The position in the array is the level number, so a new level goes at the end; putting one in
// the middle would renumber those after it.
constexpr SceneFactory kLevelScenes[] = {&GamePlaySceneHairSpa::createScene, &GamePlaySceneSpa::createScene,
                                         &GamePlaySceneCleaning::createScene, &GamePlaySceneDressUp::createScene};

SceneFactory sceneFactory(unsigned level) {
    // Zero has to be refused before the subtraction, because 0 - 1 wraps round in unsigned
    // arithmetic. With four scenes, 4 gives index 3 and 5 gives null.
    if (level < 1 || level > std::size(kLevelScenes)) return nullptr;
    return kLevelScenes[level - 1];
}

using screen::pressed;
}  // namespace

std::unique_ptr<LevelUp> LevelUp::createLevelUp(eng::Menu* menu, eng::Node* layer, int level) {
    return create(menu, layer, level);
}

std::unique_ptr<LevelUp> LevelUp::create(eng::Menu* menu, eng::Node* layer, int level) {
    auto popup = std::make_unique<LevelUp>();
    if (!popup->init(menu, layer, level)) return nullptr;
    return popup;
}

bool LevelUp::init(eng::Menu* menu, eng::Node* layer, int completed) {
    parentLayer = layer;
    level = completed;
    eng::TouchHandlers touch;
    touch.began = [this](const eng::Touch& t) { return onTouchBegan(t); };
    touch.swallow = true;
    eng::engine().events.addTouchListener(this, std::move(touch));
    touchEnabled = false;

    auto root = eng::requireNode(kPopupFile);
    if (menu) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    root->setPosition(eng::kDesignCentre);
    root->setAnchor({0.5f, 0.5f});
    root->setScale(1.0f);
    root->setGlobalZ(kPopupGlobalZ);
    // The node tree takes the popup over here; popupNode and the child pointers looked up below do
    // not own what they point to.
    popupNode = addChild(std::move(root), kPopupZ);
    popupTimeline = eng::requireTimeline(*popupNode, kPopupFile);

    homeButton = &eng::requireChild(*popupNode, "home");
    nextButton = &eng::requireChild(*popupNode, "next_btn");
    replayButton = &eng::requireChild(*popupNode, "replay");
    heart0 = &eng::requireParticles(*popupNode, "heart0");
    heart1 = &eng::requireParticles(*popupNode, "heart1");
    star = &eng::requireParticles(*popupNode, "star");
    // The emitters are silenced at set-up so that an effect shows nothing before showLevel
    // restarts it.
    heart0->stopSystem();
    heart1->stopSystem();
    star->stopSystem();
    return true;
}

void LevelUp::showLevel() {
    using namespace eng::act;
    runAction(seq(call([this] { popupTimeline->play("ToyRewardGiven", false); }), delay(kStarsAfter),
                  call([this] { star->resetSystem(); }), delay(kHeartsAfterStars), call([this] {
                      music.playEffect(kCongratulation, false);
                      heart1->resetSystem();
                  }),
                  delay(kButtonsAfterHearts), call([this] {
                      popupTimeline->play("TextAni", true);
                      // Set in the last beat, so a tap during the reward can't cut it short by
                      // leaving the level.
                      touchEnabled = true;
                  })));
}

bool LevelUp::onTouchBegan(const eng::Touch& touch) {
    if (!touchEnabled) return false;
    eng::Vec2 point = touch.location;
    music.playEffect(kSelectionSound, false);
    if (pressed(homeButton, point)) {
        // Stored before the selection scene is created, so a read during that scene's set-up
        // already gets the number of the completed level.
        keys::HandPointerPosition.set(level);
        eng::engine().events.removeAll();
        music.runScene(GamePlaySceneSelection::createScene());
    } else if (pressed(replayButton, point)) {
        leaveFor(unsigned(level));
    } else if (pressed(nextButton, point)) {
        // After level 2, replay asks for 2 (the spa) and next for 3 (the cleaning).
        leaveFor(unsigned(level) + 1);
    }
    return false;
}

void LevelUp::leaveFor(unsigned target) {
    eng::engine().events.removeAll();
    runSceneNumber(target);
}

void LevelUp::runSceneNumber(unsigned level) {
    if (auto scene = createSceneNumber(level)) Music().runScene(std::move(scene));
}

bool LevelUp::hasSceneNumber(unsigned level) { return sceneFactory(level) != nullptr; }

std::unique_ptr<eng::Scene> LevelUp::createSceneNumber(unsigned level) {
    SceneFactory factory = sceneFactory(level);
    return factory ? factory() : nullptr;
}
