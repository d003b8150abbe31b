/*
 * Builds the level-complete popup from its scene file, plays the timed reward and turns a touch on
 * a button into a change of screen. create constructs the layer and init loads its parts with
 * touches off; showLevel then runs one action chain whose last beat turns them on. From then on
 * onTouchBegan tests home, replay and next in that order. Every way out clears the engine's
 * listeners before the next screen runs.
 */
#include "levels/common/LevelUp.h"

#include "app/Keys.h"
#include "app/Routes.h"
#include "app/Screen.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Menu.h"

namespace {
const char* const kPopupFile = "levelUpMenu_0.csb";
const char* const kSelectionSound = "sounds/selection.mp3";
const char* const kCongratulation = "sounds/congratulation.mp3";

constexpr int kPopupZ = 15;
constexpr float kPopupGlobalZ = 10;

// The reward's beats, in seconds after showLevel: stars, then the congratulation with hearts, then
// the looping text and active buttons.
constexpr double kStarsAfter = 0.33;
constexpr double kHeartsAfterStars = 0.15;
constexpr double kButtonsAfterHearts = 1.0;

using screen::pressed;
}  // namespace

std::unique_ptr<LevelUp> LevelUp::createLevelUp(const Routes& routes, eng::Menu* menu, eng::Node* layer,
                                               unsigned level) {
    return create(routes, menu, layer, level);
}

std::unique_ptr<LevelUp> LevelUp::create(const Routes& routes, eng::Menu* menu, eng::Node*, unsigned level) {
    auto popup = std::make_unique<LevelUp>(routes, level);
    popup->init(menu);
    return popup;
}

LevelUp::LevelUp(const Routes& ways, unsigned completed) : routes(ways), level(completed) {}

void LevelUp::init(eng::Menu* menu) {
    eng::TouchHandlers touch;
    touch.began = [this](const eng::Touch& t) { return onTouchBegan(t); };
    touch.swallow = true;
    eng::engine().events.addTouchListener(this, std::move(touch));
    // The listener is in place from here on, but onTouchBegan does nothing until showLevel's last
    // beat.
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
    popupNode = addChild(std::move(root), kPopupZ);
    popupTimeline = eng::requireTimeline(*popupNode, kPopupFile);

    homeButton = &eng::requireChild(*popupNode, "home");
    nextButton = &eng::requireChild(*popupNode, "next_btn");
    replayButton = &eng::requireChild(*popupNode, "replay");
    heart0 = &eng::requireParticles(*popupNode, "heart0");
    heart1 = &eng::requireParticles(*popupNode, "heart1");
    star = &eng::requireParticles(*popupNode, "star");
    heart0->stopSystem();
    heart1->stopSystem();
    star->stopSystem();
}

void LevelUp::showLevel() {
    using namespace eng::act;
    // Each delay counts from the beat before it, so changing one constant shifts all the later
    // beats.
    runAction(seq(call([this] { popupTimeline->play("ToyRewardGiven", false); }), delay(kStarsAfter),
                  call([this] { star->resetSystem(); }), delay(kHeartsAfterStars), call([this] {
                      music.playEffect(kCongratulation, false);
                      heart1->resetSystem();
                  }),
                  delay(kButtonsAfterHearts), call([this] {
                      popupTimeline->play("TextAni", true);
                      touchEnabled = true;
                  })));
}

bool LevelUp::onTouchBegan(const eng::Touch& touch) {
    // A touch during the reward makes no sound and reaches no button, so a hasty tap cannot leave
    // early.
    if (!touchEnabled) return false;
    eng::Vec2 point = touch.location;
    music.playEffect(kSelectionSound, false);
    if (pressed(homeButton, point)) {
        // Stored before routes.selection() is called, so the number is in place when the selection
        // is made.
        keys::HandPointerPosition.set(int(level));
        eng::engine().events.removeAll();
        music.runScene(routes.selection());
    } else if (pressed(replayButton, point)) {
        leaveFor(level);
    } else if (pressed(nextButton, point)) {
        leaveFor(level + 1);
    }
    return false;
}

void LevelUp::leaveFor(unsigned target) {
    // Tested before anything is torn down: after level 3, if the routes have no level 4, next
    // returns here with the listeners still in place, and home and replay go on working.
    if (!routes.hasLevel(target)) return;
    // The next screen's listeners come with it, so this screen's go first.
    eng::engine().events.removeAll();
    auto scene = routes.level(target);
    // A Music of its own sets the music's volume from the stored sound state, as every level start does.
    Music().runScene(std::move(scene));
}
