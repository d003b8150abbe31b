#include "front/GamePlaySceneSelection.h"

#include <array>
#include <vector>
#include <string>

#include "app/Keys.h"
#include "app/Screen.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Sprite.h"
#include "front/MainMenu.h"
#include "levels/common/LevelUp.h"
#include "promotion/GamePlay.h"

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

// The boards, from the end of the entering transition: the wait before each beat.
constexpr double kArmWait = 3.0;      // the spoken choice, the duck, and the four boards armed
constexpr double kSlideInWait = 1.0;  // "boardIn"
constexpr double kBlinkWait = 2.0;    // "boardBlink" loops

using screen::attachPaused;
using screen::hits;
}  // namespace

std::unique_ptr<eng::Scene> GamePlaySceneSelection::createScene() { return screen::sceneWith(create()); }

std::unique_ptr<GamePlaySceneSelection> GamePlaySceneSelection::create() {
    auto layer = std::make_unique<GamePlaySceneSelection>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool GamePlaySceneSelection::init() {
    eng::engine().textures().removeAll();
    eng::engine().events.addTouchListener(this, screen::swallowingTouches(this));
    screen::addBlackFrame(*this);

    sceneNode = addChild(eng::requireNode(kSceneFile), 0);
    sceneTimeline = attachPaused(*sceneNode, kSceneFile);
    moreAppsButton = &eng::requireChild(*sceneNode, "apppromotionbtn");
    moreAppsButton->setScale(0);
    moreAppsButton->setVisible(false);

    for (int i = 0; i < kBoards; ++i) {
        std::string n = std::to_string(i + 1);
        board[i] = &eng::requireChild(*sceneNode, "select" + n);
        boardTimeline[i] = attachPaused(*board[i], "Select" + n + ".csb");
        eng::Node& puppy = eng::requireChild(*board[i], "Dog", eng::Use::shown);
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

    sparkle = addChild(screen::createSparkle(), 6);

    auto homeButton = eng::Sprite::create("home.png");
    homeButton->setName("home");
    homeButton->setPosition(460, 35);
    eng::requirePicture(*homeButton);
    home = addChild(std::move(homeButton), 1);

    screen::addExitDialog(*this);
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
    runAction(seq(delay(kArmWait), call([this] {
                      music.playEffect("sounds/game-mode-choose.mp3", false);
                      sceneTimeline->play("duck", true);
                      for (bool& armed : boardArmed) armed = true;
                  }),
                  delay(kSlideInWait), allBoards("boardIn", false), delay(kBlinkWait), allBoards("boardBlink", true)));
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

    if (hits(*moreAppsButton, touch.location)) openMoreApps();
    if (hits(*home, touch.location)) {
        leave();
        music.runScene(MainMenu::createScene());
        return false;
    }
    for (int i = 0; i < kBoards; ++i) {
        unsigned level = unsigned(i + 1);
        if (!boardArmed[i] || !hits(*board[i], touch.location)) continue;
        boardArmed[i] = false;
        busy = true;
        leave();
        LevelUp::runSceneNumber(level);
        return false;
    }
    return true;
}

void GamePlaySceneSelection::openMoreApps() {
    busy = true;
    music.stopAllEffect();
    music.playEffect(kSelectionSound, false);
    keys::MoreAppClick.set(false);
    moreappCheck();
    addChild(GamePlay::scene(1, 2), 31);
}

void GamePlaySceneSelection::moreappCheck() {
    screen::whenFlagSet(*this, keys::MoreAppClick, [this] { busy = false; });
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
