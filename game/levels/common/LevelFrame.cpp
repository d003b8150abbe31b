#include "levels/common/LevelFrame.h"

#include "app/Keys.h"
#include "app/Screen.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Sprite.h"
#include "front/GamePlaySceneSelection.h"
#include "levels/common/LevelUp.h"
#include "promotion/GamePlay.h"

namespace {
const char* const kSelectionSound = "sounds/selection.mp3";
const char* const kCameraSound = "sounds/camera.mp3";
const char* const kStepEndFile = "particles/DressUpEnd.plist";

// Local z-orders on the level's layer.
constexpr int kButtonZ = 1;
constexpr int kStepEndZ = 5;
constexpr int kTrailZ = 6;
constexpr int kPopupZ = 20;
constexpr int kMoreAppsZ = 31;

constexpr float kEdgeBorder = 3;

using screen::pressed;

const char* const kMoveTrail = "particles/moveParticle.plist";
constexpr LevelFrame::Sway kSwing{false, 2, -5, 0.2f};
constexpr LevelFrame::Sway kBob{true, 0, -5, 0.5f};

// Levels 2 and 3 place their hint hand themselves when they first show it.
const LevelFrame::Layout kLayouts[] = {
    {.level = 1, .home = {30, 34}, .next = eng::Vec2{92, 34}, .camera = std::nullopt, .soundButton = {154, 34},
     .hand = {630, 330}, .handZ = 1, .handSway = kSwing, .handAtEntering = false, .frameAtEntering = false,
     .trailFile = "particles/tinyExp.plist", .trailBeforeButtons = false, .homeClosesGate = true,
     .homeStores = std::nullopt, .nextClosesGate = true, .photoEndsTouch = true},
    {.level = 2, .home = {927, 297}, .next = eng::Vec2{927, 166}, .camera = eng::Vec2{927, 231},
     .soundButton = {927, 101}, .hand = {0, 0}, .handZ = 3, .handSway = kBob, .handAtEntering = true,
     .frameAtEntering = false, .trailFile = kMoveTrail, .trailBeforeButtons = false, .homeClosesGate = true,
     .homeStores = 1, .nextClosesGate = false, .photoEndsTouch = true},
    {.level = 3, .home = {33, 160}, .next = eng::Vec2{33, 94}, .camera = std::nullopt, .soundButton = {33, 29},
     .hand = {0, 0}, .handZ = 7, .handSway = kBob, .handAtEntering = true, .frameAtEntering = false,
     .trailFile = kMoveTrail, .trailBeforeButtons = true, .homeClosesGate = true, .homeStores = 1,
     .nextClosesGate = false, .photoEndsTouch = true},
    {.level = 4, .home = {33, 160}, .next = std::nullopt, .camera = eng::Vec2{33, 94}, .soundButton = {33, 29},
     .hand = {455, 200}, .handZ = 1, .handSway = kSwing, .handAtEntering = true, .frameAtEntering = true,
     .trailFile = kMoveTrail, .trailBeforeButtons = true, .homeClosesGate = false, .homeStores = 2,
     .nextClosesGate = false, .photoEndsTouch = false},
};

// The more-apps page, laid over the level until it stores "MoreAppClick" true on closing.
std::unique_ptr<eng::Node> moreAppsPage() { return GamePlay::scene(1, 2); }

void setShown(eng::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

}  // namespace

const LevelFrame::Layout& LevelFrame::layoutOf(int level) { return kLayouts[level - 1]; }

LevelFrame::LevelFrame(int level) : layout(layoutOf(level)) {}

bool LevelFrame::initFrame(eng::phys::World* physics, eng::Node& moreApps) {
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
    celebrationBurst = addChild(screen::stoppedParticles(kStepEndFile, "celebrationBurst"), kStepEndZ);
    moreAppsButton = &moreApps;
    moreAppsButton->setScale(0);
    moreAppsButton->setVisible(false);
    if (!layout.frameAtEntering) LoadButton();
    return true;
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
    if (!layout.handAtEntering) addHintHand();
}

void LevelFrame::addFrameButtons() {
    if (layout.next) nextButton = addButton("next", *layout.next);
    homeButton = addButton("home", layout.home);
    if (layout.camera) cameraButton = addButton("camera", *layout.camera);
    music.addSoundButton(layout.soundButton, this);
}

eng::Sprite* LevelFrame::addButton(const char* name, eng::Vec2 position) {
    auto button = eng::Sprite::create(std::string(name) + ".png");
    button->setName(name);
    button->setPosition(position);
    eng::requirePicture(*button);
    return addChild(std::move(button), kButtonZ);
}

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
    screen::addExitDialog(*this);
    if (layout.frameAtEntering) LoadButton();
    if (layout.handAtEntering) addHintHand();
}

bool LevelFrame::onTouchBegan(const eng::Touch& touch) {
    eng::Vec2 point = toNodeSpace(touch.location);
    switch (frameTouchBegan(touch.location, point)) {
    case FramePart::Ignored:
    case FramePart::Left: return false;
    case FramePart::Photo:
        if (layout.photoEndsTouch) return false;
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
    if (layout.trailBeforeButtons) restartTrail(point);
    if (screen::hits(*moreAppsButton, world)) openMoreApps();
    if (pressed(homeButton, world)) {
        goHome();
        return FramePart::Left;
    }
    if (pressed(nextButton, world)) {
        goNext();
        return FramePart::Left;
    }
    if (!layout.trailBeforeButtons) restartTrail(point);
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
    popupOpen = true;
    music.stopAllEffect();
    music.playEffect(kSelectionSound, false);
    keys::MoreAppClick.set(false);
    moreappCheck();
    addChild(moreAppsPage(), kMoreAppsZ);
}

void LevelFrame::moreappCheck() {
    screen::whenFlagSet(*this, keys::MoreAppClick, [this] { popupOpen = false; });
}

void LevelFrame::goHome() {
    if (layout.homeClosesGate) music.disableSceneTouch();
    stopAllActions();
    endChains();
    music.stopAllEffect();
    music.playEffect(kSelectionSound, false);
    if (layout.homeStores) keys::HandPointerPosition.set(*layout.homeStores);
    eng::engine().events.removeAll();
    music.runWithInterScene(GamePlaySceneSelection::createScene());
}

void LevelFrame::goNext() {
    eng::engine().events.removeAll();
    // Level 1 closes the gate where the others stop the layer's actions; every chain ends either way.
    if (layout.nextClosesGate)
        music.disableSceneTouch();
    else
        stopAllActions();
    endChains();
    music.stopAllEffect();
    music.playEffect(kSelectionSound, false);
    music.runWithInterScene(LevelUp::createSceneNumber(unsigned(layout.level) + 1));
}

void LevelFrame::endChains() {
    // Chains on tool nodes would go on through the fade and start their sounds on the next screen.
    stopActionsInSubtree();
}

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
    auto done = [this, layer = std::weak_ptr<bool>(alive)](bool ok, const std::string& path) {
        if (layer.lock()) onScreenShot(ok, path);
    };
    eng::engine().captureScreen(kScreenShotFile, std::move(done));
}

void LevelFrame::onScreenShot(bool, const std::string&) {
    setShown(homeButton, true);
    setShown(nextButton, true);
    setShown(cameraButton, true);
    music.showSoundBtn();
    music.enableSceneTouch();
    showAfterScreenShot();
}

void LevelFrame::startIdleLoop(std::vector<eng::Timeline*> puppies) {
    struct IdleCue {
        double wait;
        const char* animation;
    };
    static constexpr IdleCue kIdleLoop[] = {{0.5, "ani1"}, {3.5, "Breathing"}, {3.5, "ani2"}};
    static constexpr double kIdleRest = 3.0;
    using namespace eng::act;
    std::vector<Ptr> cycle;
    for (const IdleCue& cue : kIdleLoop) {
        cycle.push_back(delay(cue.wait));
        cycle.push_back(call([puppies, animation = cue.animation] {
            for (eng::Timeline* puppy : puppies) puppy->play(animation, false);
        }));
    }
    cycle.push_back(delay(kIdleRest));
    runAction(repeatForever(sequence(std::move(cycle))));
}

void LevelFrame::finishLevel() {
    music.playEffect("sounds/star-particles-2.mp3", false);
    music.playEffect("sounds/congratulation.mp3", false);
    if (auto popup = LevelUp::createLevelUp(nullptr, this, layout.level))
        addChild(std::move(popup), kPopupZ)->showLevel();
    homeButton->setScale(0);
    if (nextButton) nextButton->setScale(0);
    music.hideSoundBtn();
}
