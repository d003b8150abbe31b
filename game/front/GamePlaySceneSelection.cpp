/*
 * Runs the level selection, where a touch on a board starts that board's level. create builds the
 * layer and calls init, which loads the scene and makes one Board for each row of the routes'
 * table; onEnter adds the buttons and the sparkle. Once the entering transition is over, two
 * independent action sequences start, one for the boards and one for the puppies. Touches are
 * filtered by the shared touch gate and by busy, and a board must also be armed. Both ways out to
 * another scene call leave before switching.
 */
#include "front/GamePlaySceneSelection.h"

#include <vector>

#include "app/Keys.h"
#include "app/Screen.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Sprite.h"
#include "front/MainMenu.h"
#include "promotion/GamePlay.h"
#include "promotion/exitMenu.h"

namespace {
const char* const kSceneFile = "Selection.csb";
const char* const kSelectionSound = "sounds/selection.mp3";

// The boards, from the end of the entering transition: the wait before each beat.
constexpr double kArmWait = 3.0;      // the spoken choice, the duck, and the four boards armed
constexpr double kSlideInWait = 1.0;  // "boardIn"
constexpr double kBlinkWait = 2.0;    // "boardBlink" loops

// The puppies' idle cycle: the wait before each beat (each board's row says what its puppy plays then),
// then a rest.
const std::vector<double> kPuppyWaits{0.5, 3.5, 3.5};
// Counted from the last beat, so this is also the time that beat's animation has before the cycle
// starts over.
constexpr double kPuppyRest = 3.0;

using screen::attachPaused;
using screen::hits;
}  // namespace

std::unique_ptr<eng::Scene> GamePlaySceneSelection::createScene(const GameRoutes& routes) {
    return screen::sceneWith(create(routes));
}

std::unique_ptr<GamePlaySceneSelection> GamePlaySceneSelection::create(const GameRoutes& routes) {
    auto layer = std::make_unique<GamePlaySceneSelection>(routes);
    layer->init();
    return layer;
}

GamePlaySceneSelection::GamePlaySceneSelection(const GameRoutes& ways) : routes(ways) {}

void GamePlaySceneSelection::init() {
    // Done before this screen creates its first sprite, so that the textures dropped are those of
    // earlier screens and not its own.
    eng::engine().textures().removeAll();
    eng::engine().events.addTouchListener(this, screen::swallowingTouches(this));
    screen::addBlackFrame(*this);

    sceneNode = addChild(eng::requireNode(kSceneFile), 0);
    sceneTimeline = attachPaused(*sceneNode, kSceneFile);
    moreAppsButton = &eng::requireChild(*sceneNode, "apppromotionbtn");
    // hits looks at the bounding box and not at visibility, so it is the zero scale that keeps the
    // hidden button from answering touches.
    moreAppsButton->setScale(0);
    moreAppsButton->setVisible(false);

    for (const LevelRow& row : routes.table()) {
        const SelectionBoard& art = row.board;
        eng::Node& node = eng::requireChild(*sceneNode, art.node);
        eng::Timeline* timeline = attachPaused(node, art.timeline);
        eng::Timeline* puppy = attachPaused(eng::requireChild(node, "Dog", eng::Use::shown), art.puppy);
        // The board keeps a pointer to its row, so the routes' table must outlive this layer.
        // Boards start unarmed.
        boards.push_back({&row, &node, timeline, puppy, false});
    }
    busy = false;
}

bool GamePlaySceneSelection::boardIsArmed(unsigned n) const {
    for (const Board& board : boards)
        if (board.row->number == n) return board.armed;
    // A number without a board counts as not armed.
    return false;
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

    exitMenu::addTo(*this);
}

// The waits below are counted from here, so a slow transition doesn't eat into them.
void GamePlaySceneSelection::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    startBoards();
    startPuppies();
}

void GamePlaySceneSelection::startBoards() {
    using namespace eng::act;
    auto allBoards = [this](const char* animation, bool loop) {
        return call([this, animation, loop] {
            for (Board& board : boards) board.timeline->play(animation, loop);
        });
    };
    // Boards are armed at 3 s, slide in at 4 s and blink from 6 s. They can therefore be chosen
    // before they have slid in.
    runAction(seq(delay(kArmWait), call([this] {
                      music.playEffect("sounds/game-mode-choose.mp3", false);
                      sceneTimeline->play("duck", true);
                      for (Board& board : boards) board.armed = true;
                  }),
                  delay(kSlideInWait), allBoards("boardIn", false), delay(kBlinkWait), allBoards("boardBlink", true)));
}

void GamePlaySceneSelection::startPuppies() {
    std::vector<screen::IdlePuppy> puppies;
    // The row's idle list needs an entry for each of the three waits in kPuppyWaits.
    for (const Board& board : boards) puppies.push_back({board.puppy, {board.row->board.idle.begin(), board.row->board.idle.end()}});
    screen::startIdleCycle(*this, kPuppyWaits, kPuppyRest, std::move(puppies));
}

bool GamePlaySceneSelection::onTouchBegan(const eng::Touch& touch) {
    // Refused before the sparkle starts, so a blocked touch leaves no trail.
    if (!music.isSceneTouchEnable() || busy) return false;
    sparkle->setPosition(toNodeSpace(touch.location));
    sparkle->resetSystem();

    if (hits(*moreAppsButton, touch.location)) openMoreApps();
    if (hits(*home, touch.location)) {
        leave();
        music.runScene(MainMenu::createScene());
        return false;
    }
    for (Board& board : boards) {
        if (!board.armed || !hits(*board.node, touch.location)) continue;
        // Disarming the board and setting busy keep a second touch from starting another level
        // while the fade runs.
        board.armed = false;
        busy = true;
        leave();
        auto scene = board.row->scene(routes, *board.row);
        // A Music of its own sets the music's volume from the stored sound state, as every level start does.
        Music().runScene(std::move(scene));
        return false;
    }
    return true;
}

void GamePlaySceneSelection::openMoreApps() {
    // Blocks touches on this screen until moreappCheck sees its flag set.
    busy = true;
    music.stopAllEffect();
    music.playEffect(kSelectionSound, false);
    GamePlay::openOver(*this, [this] { moreappCheck(); });
}

void GamePlaySceneSelection::moreappCheck() {
    // The flag is read at once and then every 2 s, so touches may come back up to about 2 s after
    // it is set. If it already reads true, busy is cleared immediately.
    screen::whenFlagSet(*this, keys::MoreAppClick, [this] { busy = false; });
}

void GamePlaySceneSelection::onTouchMoved(const eng::Touch& touch) {
    sparkle->setPosition(toNodeSpace(touch.location));
}

void GamePlaySceneSelection::onTouchEnded(const eng::Touch&) { sparkle->stopSystem(); }

void GamePlaySceneSelection::leave() {
    // Removes all the engine's listeners, not just this layer's, so it has to come before the next
    // scene is built and registers its own.
    eng::engine().events.removeAll();
    // Ends the board sequence, the puppies' cycle and a pending wait for the flag, which all run
    // on this layer.
    stopAllActions();
    music.stopAllEffect();
    // Played after stopAllEffect, which would otherwise cut it off.
    music.playEffect(kSelectionSound, false);
}
