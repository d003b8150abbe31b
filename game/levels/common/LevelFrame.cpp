/*
 * Carries what surrounds a level's own play: it builds the frame from the row's layout, sorts
 * touches between frame and level, leaves for other screens, takes the photo and puts up the
 * closing popup. The buttons, trail and hand are built by initFrame() or by onEnter(), as the
 * layout says. A touch-down goes through frameTouchBegan() first and reaches levelTouchBegan()
 * only if the frame lets it pass. Two states hold touches back, the gate kept in music and
 * popupOpen, so code that closes the gate and stays on the screen has to open it again.
 */
#include "levels/common/LevelFrame.h"

#include <cstdlib>

#include "app/Keys.h"
#include "app/Routes.h"
#include "app/Screen.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "levels/common/LevelRow.h"
#include "levels/common/LevelUp.h"
#include "promotion/GamePlay.h"
#include "promotion/exitMenu.h"

namespace {
const char* const kSelectionSound = "sounds/selection.mp3";
const char* const kCameraSound = "sounds/camera.mp3";
const char* const kStepEndFile = "particles/DressUpEnd.plist";

// Local z-orders on the level's layer.
constexpr int kButtonZ = 1;
constexpr int kStepEndZ = 5;
constexpr int kTrailZ = 6;
// Above the buttons (1), the burst (5) and the trail (6), so the closing popup covers them.
constexpr int kPopupZ = 20;

constexpr float kEdgeBorder = 3;

using screen::pressed;

// Accepts null because a layout may leave out the next or the camera button.
void setShown(eng::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

}  // namespace

// The routes and the layout are kept by reference, so both must outlive the level.
LevelFrame::LevelFrame(const Routes& ways, const LevelRow& row)
    : routes(ways), number(row.number), layout(row.layout) {}

void LevelFrame::initFrame(eng::phys::World* physics, eng::Node& moreApps) {
    eng::engine().textures().removeAll();
    popupOpen = false;
    eng::engine().events.addTouchListener(this, screen::swallowingTouches(this));
    if (physics) {
        setPhyWorld(physics);
        // No body of a level ever collides: contacts are rejected.
        physics->addContactListener({.begin = [](const eng::phys::Contact&) { return false; },
                                     .preSolve = [](const eng::phys::Contact&) { return false; },
                                     .postSolve = [](const eng::phys::Contact&) {},
                                     .separate = {}});
    }
    screen::addBlackFrame(*this);
    // Built in the stopped state; a level restarts it for its step-end sparkle.
    celebrationBurst = addChild(screen::stoppedParticles(kStepEndFile, "celebrationBurst"), kStepEndZ);
    // The node belongs to the level's scene; the frame keeps only a pointer to it.
    moreAppsButton = &moreApps;
    moreAppsButton->setScale(0);
    moreAppsButton->setVisible(false);
    if (layout.buttonsBuilt == Built::AtSetUp) LoadButton();
}

void LevelFrame::setPhyWorld(eng::phys::World* physics) {
    world = physics;
    auto holder = eng::Node::create();
    holder->setName("edgeBox");
    holder->setPosition(eng::kDesignCentre);
    edgeBox = addChild(std::move(holder));
    world->addEdgeBox(eng::kDesignCentre, eng::kDesignSize, kEdgeBorder);
}

void LevelFrame::LoadButton() {
    addFrameButtons();
    touchTrail = addChild(screen::stoppedParticles(layout.trailFile, "touchTrail"), kTrailZ);
    // Together with onEnter() this builds the hand once for each mix of settings. With buttons on
    // entering and hand at set-up, for instance, onEnter() calls LoadButton(), which adds the hand
    // here, and its own test for the hand then fails.
    if (layout.handBuilt == Built::AtSetUp) addHintHand();
}

void LevelFrame::addFrameButtons() {
    if (layout.next) nextButton = addButton("next", *layout.next);
    homeButton = addButton("home", layout.home);
    if (layout.camera) cameraButton = addButton("camera", *layout.camera);
    music.addSoundButton(layout.soundButton, this);
}

std::vector<const eng::Node*> LevelFrame::buttons() const {
    std::vector<const eng::Node*> out;
    const eng::Node* const frame[] = {homeButton, nextButton, cameraButton, music.soundButton()};
    for (const eng::Node* button : frame)
        if (button) out.push_back(button);
    return out;
}

eng::Sprite* LevelFrame::addButton(const char* name, eng::Vec2 position) {
    auto button = eng::Sprite::create(std::string(name) + ".png");
    button->setName(name);
    button->setPosition(position);
    eng::requirePicture(*button);
    return addChild(std::move(button), kButtonZ);
}

// The sway is started once, although the hand is still hidden, so a level only has to place and
// show it.
void LevelFrame::addHintHand() {
    auto hand = eng::Sprite::create("hand-XS.png");
    hand->setName("hintHand");
    hand->setPosition(layout.hand);
    hintHand = addChild(std::move(hand), layout.handZ);
    const Sway& sway = layout.handSway;
    if (sway.eased)
        music.shakeNodeEase(hintHand, sway.dx, sway.dy, sway.seconds);
    else
        music.shakeNode(hintHand, sway.dx, sway.dy, sway.seconds);
    hintHand->setVisible(false);
}

void LevelFrame::onEnter() {
    eng::Layer::onEnter();
    music.loadInterAd(this, nullptr);
    exitMenu::addTo(*this);
    if (layout.buttonsBuilt == Built::OnEntering) LoadButton();
    if (layout.handBuilt == Built::OnEntering) addHintHand();
}

// A photo touch has already closed the gate when it comes back here, yet a layout with
// cameraTouchReachesLevel still passes that same touch on to the level.
bool LevelFrame::onTouchBegan(const eng::Touch& touch) {
    eng::Vec2 point = toNodeSpace(touch.location);
    switch (frameTouchBegan(touch.location, point)) {
    case FramePart::Ignored:
    case FramePart::Left: return false;
    case FramePart::Photo:
        if (!layout.cameraTouchReachesLevel) return false;
        break;
    case FramePart::Level: break;
    }
    return levelTouchBegan(touch, point);
}

void LevelFrame::onTouchMoved(const eng::Touch& touch) {
    eng::Vec2 point = toNodeSpace(touch.location);
    touchTrail->setPosition(point);
    levelTouchMoved(touch, point);
}

void LevelFrame::onTouchEnded(const eng::Touch& touch) { levelTouchEnded(touch, toNodeSpace(touch.location)); }

LevelFrame::FramePart LevelFrame::frameTouchBegan(eng::Vec2 world, eng::Vec2 point) {
    if (!music.isSceneTouchEnable() || popupOpen) return FramePart::Ignored;
    // The trail restarts at one of two points. With trailOnHomeAndNext it restarts before the
    // buttons are tested; otherwise only after home and next have been ruled out, so pressing them
    // leaves it alone. A touch on the camera restarts it either way.
    if (layout.trailOnHomeAndNext) restartTrail(point);
    if (screen::hits(*moreAppsButton, world)) openMoreApps();
    if (pressed(homeButton, world)) {
        goHome();
        return FramePart::Left;
    }
    if (pressed(nextButton, world)) {
        goNext();
        return FramePart::Left;
    }
    if (!layout.trailOnHomeAndNext) restartTrail(point);
    if (pressed(cameraButton, world)) {
        takeScreenShot();
        return FramePart::Photo;
    }
    return FramePart::Level;
}

void LevelFrame::restartTrail(eng::Vec2 point) {
    touchTrail->setPosition(point);
    touchTrail->resetSystem();
}

void LevelFrame::openMoreApps() {
    // Until moreappCheck() clears this, frameTouchBegan() answers Ignored and neither the frame
    // nor the level acts on a touch-down.
    popupOpen = true;
    music.stopAllEffect();
    music.playEffect(kSelectionSound, false);
    GamePlay::openOver(*this, [this] { moreappCheck(); });
}

void LevelFrame::moreappCheck() {
    screen::whenFlagSet(*this, keys::MoreAppClick, [this] { popupOpen = false; });
}

// Running effects are stopped before the selection sound starts, as the other order would cut it
// off. The listeners are removed before the scene change, so a second touch during the fade cannot
// start another one.
void LevelFrame::goHome() {
    if (layout.homeClosesGate) music.disableSceneTouch();
    stopAllActions();
    endChains();
    music.stopAllEffect();
    music.playEffect(kSelectionSound, false);
    if (layout.homeStoresHand) keys::HandPointerPosition.set(*layout.homeStoresHand);
    eng::engine().events.removeAll();
    music.runWithInterScene(routes.selection());
}

// The listeners go first here. The layout then chooses between closing the gate and stopping the
// layer's actions, and endChains() covers the nodes below in both cases. From level 3 the route
// asked for is level 4.
void LevelFrame::goNext() {
    eng::engine().events.removeAll();
    // Every chain ends either way.
    if (layout.onNext == OnNext::CloseGate)
        music.disableSceneTouch();
    else
        stopAllActions();
    endChains();
    music.stopAllEffect();
    music.playEffect(kSelectionSound, false);
    music.runWithInterScene(routes.level(number + 1));
}

void LevelFrame::endChains() {
    // Chains on tool nodes would go on through the fade and start their sounds on the next screen.
    stopActionsInSubtree();
}

// The gate stays closed until onScreenShot() opens it, so no touch changes the picture while the
// capture is under way. hideForScreenShot() is paired with showAfterScreenShot() there.
void LevelFrame::takeScreenShot() {
    music.disableSceneTouch();
    music.playEffect(kCameraSound, false);
    hideForScreenShot();
    setShown(homeButton, false);
    setShown(nextButton, false);
    setShown(cameraButton, false);
    music.hideSoundBtn();
    setScale(1);
    eng::engine().textures().removeAll();
    // The capture may complete after the layer is gone. The flag is held weakly because a shared
    // pointer in the callback would keep it alive and the test would then succeed even without a
    // layer.
    auto done = [this, layer = std::weak_ptr<bool>(alive)](bool ok, const std::string& path) {
        if (layer.lock()) onScreenShot(ok, path);
    };
    eng::engine().captureScreen(kScreenShotFile, std::move(done));
}

// A failed capture has to pass through here as well: the buttons would otherwise stay hidden and
// the gate closed.
void LevelFrame::onScreenShot(bool, const std::string&) {
    setShown(homeButton, true);
    setShown(nextButton, true);
    setShown(cameraButton, true);
    music.showSoundBtn();
    music.enableSceneTouch();
    showAfterScreenShot();
}

// The three delays pair with the three names in order, so the animations start 0.5, 4.0 and 7.5 s
// into a pass. The timelines must last as long as the loop on the layer.
void LevelFrame::startIdleLoop(const std::vector<eng::Timeline*>& puppies) {
    std::vector<screen::IdlePuppy> idle;
    for (eng::Timeline* puppy : puppies) idle.push_back({puppy, {"ani1", "Breathing", "ani2"}});
    screen::startIdleCycle(*this, {0.5, 3.5, 3.5}, 3.0, std::move(idle));
}

// The home button is used without a test because every layout has one, but it must have been built
// by then.
void LevelFrame::finishLevel() {
    music.playEffect("sounds/star-particles-2.mp3", false);
    music.playEffect("sounds/congratulation.mp3", false);
    addChild(LevelUp::createLevelUp(routes, nullptr, this, number), kPopupZ)->showLevel();
    // The camera goes with home and next: a photo now would only show the popup.
    homeButton->setScale(0);
    // Scale 0 holds even if a capture ends afterwards: onScreenShot() makes the buttons visible
    // again but does not touch their scale.
    if (nextButton) nextButton->setScale(0);
    if (cameraButton) cameraButton->setScale(0);
    music.hideSoundBtn();
}

// With the defaults the file is one of 0.mp3 to 8.mp3. FOLDER must end in a slash, as the number
// is appended directly, and LINES must not be 0 because it is the divisor.
void LevelFrame::playVoiceLine(const std::string& folder, int lines, int first) {
    music.playEffect(folder + std::to_string(std::rand() % lines + first) + ".mp3", false);
}
