#include "front/GamePlaySceneSelection.h"

#include <array>
#include <vector>
#include <string>

#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Sprite.h"
#include "front/MainMenu.h"
#include "levels/common/LevelChain.h"
#include "promotion/exitMenu.h"

namespace {
const char* const kSceneFile = "Selection.csb";
const char* const kSelectionSound = "sounds/selection.mp3";

using PuppyStep = std::array<const char*, GamePlaySceneSelection::kBoards>;
// The puppies' idle cycle: the wait before each step and what each puppy plays then; the cycle ends
// with a further wait of kPuppyRest.
struct PuppyCue {
    double wait;
    PuppyStep animations;
};
constexpr PuppyCue kPuppyCycle[] = {
    {0.5, {"ani1", "ani1", "ani1", "ani2"}},
    {3.5, {"Breathing", "ani1", "Breathing", "Breathing"}},
    {3.5, {"ani2", "ani1", "ani2", "ani1"}},
};
constexpr double kPuppyRest = 3.0;

// A touch at WORLD (design point) against NODE's bounding box. Taken in world space, so that a node
// under a parent at scale 0 is never hit either.
bool hits(const eng::Node& node, eng::Vec2 world) { return node.worldBoundingBox().contains(world); }

eng::Timeline* attachPaused(eng::Node& node, const std::string& file) {
    eng::Timeline* timeline = eng::requireTimeline(node, file);
    timeline->pauseAt(0);
    return timeline;
}
}  // namespace

std::unique_ptr<eng::Scene> GamePlaySceneSelection::createScene() {
    auto scene = eng::Scene::create();
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

std::unique_ptr<GamePlaySceneSelection> GamePlaySceneSelection::create() {
    auto layer = std::make_unique<GamePlaySceneSelection>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool GamePlaySceneSelection::init() {
    eng::engine().textures().removeAll();
    eng::engine().events.addTouchListener(
        this, eng::TouchHandlers{.began = [this](const eng::Touch& t) { return onTouchBegan(t); },
                                 .moved = [this](const eng::Touch& t) { onTouchMoved(t); },
                                 .ended = [this](const eng::Touch& t) { onTouchEnded(t); },
                                 .cancelled = [this](const eng::Touch& t) { onTouchEnded(t); },
                                 .swallow = true});

    auto frame = eng::Sprite::create("black.png");
    frame->setName("blackFrame");
    frame->setAnchor({0, 1});
    frame->setPosition(0, 640);
    frame->setScale(1);
    addChild(std::move(frame), 30);

    sceneNode = addChild(eng::requireNode(kSceneFile), 0);
    sceneTimeline = attachPaused(*sceneNode, kSceneFile);
    eng::Node& moreApps = eng::requireChild(*sceneNode, "apppromotionbtn");
    moreApps.setScale(0);
    moreApps.setVisible(false);

    for (int i = 0; i < kBoards; ++i) {
        std::string n = std::to_string(i + 1);
        board[i] = &eng::requireChild(*sceneNode, "select" + n);
        boardTimeline[i] = attachPaused(*board[i], "Select" + n + ".csb");
        eng::Node& puppy = eng::requireChild(*board[i], "Dog");
        puppyTimeline[i] = attachPaused(puppy, "selectChar" + n + ".csb");
        boardArmed[i] = false;
    }
    busy = false;
    return true;
}

void GamePlaySceneSelection::onEnter() {
    eng::Layer::onEnter();
    music.addSoundButton(400, 35, this);
    music.showSoundBtn();
    music.loadInterAd(this, nullptr);

    auto particles = eng::ParticleSystem::create("particles/moveParticle.plist");
    particles->setName("sparkle");
    particles->setPosition(480, 320);
    particles->stopSystem();
    sparkle = addChild(std::move(particles), 6);

    auto homeButton = eng::Sprite::create("home.png");
    homeButton->setName("home");
    homeButton->setPosition(460, 35);
    home = addChild(std::move(homeButton), 1);

    if (auto dialog = exitMenu::createExitMenu(nullptr, this)) {
        dialog->setGlobalZ(10);
        addChild(std::move(dialog), 30);
    }
}

void GamePlaySceneSelection::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    startBoards();
    startPuppies();
}

void GamePlaySceneSelection::startBoards() {
    using namespace eng::act;
    auto allBoards = [this](const char* animation, bool loop) {
        return call([this, animation, loop] {
            for (eng::Timeline* t : boardTimeline) t->play(animation, loop);
        });
    };
    runAction(seq(delay(3.0), call([this] {
                      music.playEffect("sounds/game-mode-choose.mp3", false);
                      sceneTimeline->play("duck", true);
                      for (bool& armed : boardArmed) armed = true;
                  }),
                  delay(1.0), allBoards("boardIn", false), delay(2.0), allBoards("boardBlink", true)));
}

void GamePlaySceneSelection::startPuppies() {
    using namespace eng::act;
    std::vector<Ptr> cycle;
    for (const PuppyCue& cue : kPuppyCycle) {
        cycle.push_back(delay(cue.wait));
        cycle.push_back(call([this, animations = cue.animations] {
            for (int i = 0; i < kBoards; ++i) puppyTimeline[i]->play(animations[i], false);
        }));
    }
    cycle.push_back(delay(kPuppyRest));
    runAction(repeatForever(sequence(std::move(cycle))));
}

bool GamePlaySceneSelection::onTouchBegan(const eng::Touch& touch) {
    if (!music.isSceneTouchEnable() || busy) return false;
    sparkle->setPosition(toNodeSpace(touch.location));
    sparkle->resetSystem();

    if (hits(*home, touch.location)) {
        leave();
        music.runScene(MainMenu::createScene());
        return false;
    }
    for (int i = 0; i < kBoards; ++i) {
        LevelSceneFactory level = levelSceneFactory(i + 1);
        if (!level || !boardArmed[i] || !hits(*board[i], touch.location)) continue;
        boardArmed[i] = false;
        busy = true;
        leave();
        music.runScene(level());
        return false;
    }
    return true;
}

void GamePlaySceneSelection::onTouchMoved(const eng::Touch& touch) {
    sparkle->setPosition(toNodeSpace(touch.location));
}

void GamePlaySceneSelection::onTouchEnded(const eng::Touch&) { sparkle->stopSystem(); }

void GamePlaySceneSelection::leave() {
    eng::engine().events.removeAll();
    stopAllActions();
    music.stopAllEffect();
    music.playEffect(kSelectionSound, false);
}
