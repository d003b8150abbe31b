#include "levels/dressup/GamePlaySceneDressUp.h"

#include <vector>

#include "app/Keys.h"
#include "app/Screen.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Action.h"
#include "engine/core/Sprite.h"

namespace {
using eng::Vec2;

const char* const kSceneFile = "Level4.csb";
const char* const kSelectionSound = "sounds/selection.mp3";
// A number and ".mp3" are appended straight to these two folders, so both need their closing
// slash.
const char* const kPickedVoices = "sounds/expressions/speaking/";
const char* const kDroppedVoices = "sounds/expressions/";

constexpr Vec2 kPictureHome{792, 300};    // where the dragged picture waits, hidden
constexpr double kToZone = 0.4;           // a dropped picture flies to its zone's centre
constexpr int kThumbnailZ = 3;
constexpr int kDragItemZ = 1;
// In the grid's own space, since the thumbnails are added as its children.
constexpr Vec2 kSlotPositions[GamePlaySceneDressUp::kSlots] = {{68, 322}, {68, 215}, {68, 108}};

// The opening: the idle loop and the category bar 4 s after the transition, the blinking 2 s later.
constexpr double kBarIn = 4.0;
const steps::Cues kOpening{steps::wait(kBarIn), steps::play("gridIn"), steps::sound("sounds/tool/startDress.mp3"),
                           steps::wait(2.0), steps::play("blink", steps::kLoop)};

// A moment after the puppy is dressed.
const steps::Cues kCheer{steps::wait(0.5), steps::sound("sounds/completion.mp3"), steps::burst(),
                         steps::voice(kDroppedVoices)};

// The picture in the hand is the level's one step, carried: the level picks it from the grid and drops
// it on its category's zone; let go anywhere else or raised too high, it glides back to where it waits
// and is hidden there, with the touch gate closed on the way.
const char* const kPicture = "picture";
std::vector<steps::Step> carriedPicture() {
    using namespace steps;
    // The gate closes before the sounds stop, so it closes in the return's first cues.
    Cues putAway{closeGate()};
    for (int c = 0; c < GamePlaySceneDressUp::kCategories; ++c) putAway.push_back(hide("handP" + std::to_string(c)));
    return {{.name = kPicture, .work = Work::Carry, .touched = "selecItem", .showsHand = false,
             .back = {.to = kPictureHome, .seconds = 0.25, .closesGate = false, .onLayer = true,
                      .before = std::move(putAway), .after = {hide(kTool), openGate()}}}};
}

}  // namespace

// One category of the wardrobe. Its button, drop zone and hand pointer are "btn" + (c + 1), "rect" +
// (c + 1) and "handP" + c, its pictures in "DressUp1/item_" + c + "/".
struct GamePlaySceneDressUp::Category {
    const char* part;            // the part node dressed: a path from the puppy, or a child of the scene root
    bool onPuppy;
    const char* pair;            // a second part dressed with it, from the puppy, or null
    const char* pairFolder;      // the second part's pictures, below the category's folder
    const char* puppyAnimation;  // played once on the puppy when dressed, or null
};

namespace {
using Category = GamePlaySceneDressUp::Category;
// A row's place is its category number, so the order is tied to the names in the scene and to the
// folders. Row 2, with the two shoes, belongs to "btn3", "rect3", "handP2" and "DressUp1/item_2/";
// moving a row would dress the wrong part.
const Category kCategoryTable[GamePlaySceneDressUp::kCategories] = {
    {.part = "centerBone/bodyBone/dressBone/dress", .onPuppy = true, .pair = nullptr, .pairFolder = nullptr,
     .puppyAnimation = nullptr},
    {.part = "centerBone/bodyBone/beltBone/belt", .onPuppy = true, .pair = nullptr, .pairFolder = nullptr,
     .puppyAnimation = nullptr},
    {.part = "centerBone/bodyBone/rightLegBone/rightLeg1Bone/rightShoe", .onPuppy = true,
     .pair = "centerBone/bodyBone/leftLegBone/leftLeg1Bone/leftShoe", .pairFolder = "shoe/", .puppyAnimation = "ani2"},
    {.part = "centerBone/bodyBone/faceBone/glassesBone/glasses", .onPuppy = true, .pair = nullptr,
     .pairFolder = nullptr, .puppyAnimation = nullptr},
    {.part = "dogPot", .onPuppy = false, .pair = nullptr, .pairFolder = nullptr, .puppyAnimation = nullptr},
};

std::string numbered(const char* stem, int n) { return stem + std::to_string(n); }

// Checks the node's type here, at set-up, so that the later setImage calls can rely on it.
// missingContent must not return, as a null pointer would be dereferenced after it.
eng::Sprite& asSprite(eng::Node& node) {
    auto* sprite = dynamic_cast<eng::Sprite*>(&node);
    if (!sprite) eng::missingContent(std::string(kSceneFile) + ": \"" + node.name() + "\" is not a picture");
    return *sprite;
}

// Item I's picture (0-based) in FOLDER.
std::string itemPicture(const std::string& folder, int i) { return folder + std::to_string(i + 1) + ".png"; }
}  // namespace

GamePlaySceneDressUp::GamePlaySceneDressUp(const Routes& routes, const LevelRow& row)
    : LevelFrame(routes, row), runner(*this, carriedPicture()) {}

std::unique_ptr<eng::Scene> GamePlaySceneDressUp::createScene(const Routes& routes, const LevelRow& row) {
    return sceneWith<GamePlaySceneDressUp>(routes, row);
}

void GamePlaySceneDressUp::init(eng::phys::World* world) {
    sceneRoot = addChild(eng::requireNode(kSceneFile), 0);
    initFrame(world, eng::requireChild(*sceneRoot, "apppromotionbtn"));
    keys::handOnScene.set(2);
    for (int s = 0; s < kSlots; ++s) slotPositions[s] = kSlotPositions[s];
    loadScene();
    lookUpWardrobe();
    fillGrid();
    lookUpParts();
}

void GamePlaySceneDressUp::loadScene() {
    sceneRoot->setPosition(0, 0);
    sceneTimeline = eng::requireTimeline(*sceneRoot, kSceneFile);
    dogNode = &eng::requireChild(*sceneRoot, "Dog", eng::Use::shown);
    dogTimeline = screen::attachPaused(*dogNode, "Level4Dog.csb");
    backgroundTimeline = eng::requireTimeline(eng::requireChild(*sceneRoot, "bg", eng::Use::shown), "Level4Bg.csb");
    backgroundTimeline->play("fly", true);
    runner.addTimeline("scene", *sceneTimeline);
    runner.bind(*sceneRoot, kSceneFile);
}

void GamePlaySceneDressUp::lookUpWardrobe() {
    for (int c = 0; c < kCategories; ++c) {
        handPointers[c] = &eng::requireChild(*sceneRoot, numbered("handP", c), eng::Use::shown);
        handPointers[c]->setVisible(false);
        music.shakeNode(handPointers[c], 2, -5, 0.2f);
    }
    itemGrid = &eng::requireChild(*sceneRoot, "grid", eng::Use::shown);
    itemGrid->setVisible(false);
    dragItem = &asSprite(eng::requireChild(*sceneRoot, "selecItem"));
    dragItem->setVisible(false);
    dragItem->setLocalZ(kDragItemZ);
    for (int c = 0; c < kCategories; ++c) {
        categoryButtons[c] = &eng::requireChild(*sceneRoot, numbered("btn", c + 1));
        dropZones[c] = &eng::requireChild(*sceneRoot, numbered("rect", c + 1));
        dropZones[c]->setVisible(false);
        dropZoneHome[c] = dropZones[c]->position();
    }
    gridFrame = &eng::requireChild(*sceneRoot, "btnGrid", eng::Use::shown);
    upArrow = &eng::requireChild(*itemGrid, "up");
    downArrow = &eng::requireChild(*itemGrid, "down");
}

void GamePlaySceneDressUp::fillGrid() {
    for (int c = 0; c < kCategories; ++c) categoryFolders[c] = "DressUp1/item_" + std::to_string(c) + "/";
    for (int c = 0; c < kCategories; ++c) {
        for (int p = 0; p < kPages; ++p) {
            for (int s = 0; s < kSlots; ++s) {
                auto thumb = eng::Sprite::create(itemPicture(categoryFolders[c] + "small/", p * kSlots + s));
                // The thumbnails of a category share its folder's name: scenarios reach the one in a
                // slot as the shown node so named.
                thumb->setName("item_" + std::to_string(c));
                thumb->setPosition(slotPositions[s]);
                eng::requirePicture(*thumb);
                thumbnails[c][p][s] = itemGrid->addChild(std::move(thumb), kThumbnailZ);
            }
        }
    }
}

void GamePlaySceneDressUp::lookUpParts() {
    for (int c = 0; c < kCategories; ++c) {
        const Category& category = kCategoryTable[c];
        eng::Node& owner = category.onPuppy ? *dogNode : *sceneRoot;
        parts[c] = &asSprite(eng::requirePath(owner, category.part, eng::Use::shown));
        if (category.onPuppy) parts[c]->setVisible(false);
        if (category.pair) {
            leftShoe = &asSprite(eng::requirePath(*dogNode, category.pair, eng::Use::shown));
            leftShoe->setVisible(false);
        }
    }
}

void GamePlaySceneDressUp::onEnterTransitionDidFinish() {
    LevelFrame::onEnterTransitionDidFinish();
    // Started first, so the idle loop begins in the same tick ahead of the bar.
    using namespace eng::act;
    runAction(seq(delay(kBarIn), call([this] { girlAni(); })));
    runner.run(kOpening);
}

void GamePlaySceneDressUp::girlAni() { startIdleLoop({dogTimeline}); }

// --- the wardrobe ------------------------------------------------------------------------------

void GamePlaySceneDressUp::hideThumbnails() {
    // Goes through every category, not just the current one, because currentCategory may already
    // have changed while the old category's thumbnails are still visible.
    for (auto& category : thumbnails)
        for (auto& page : category)
            for (eng::Sprite* thumb : page) thumb->setVisible(false);
}

void GamePlaySceneDressUp::showPage() {
    hideThumbnails();
    for (eng::Sprite* thumb : thumbnails[currentCategory][currentPage]) thumb->setVisible(true);
}

// The page is not reset, so a category opens on the page last shown, even if that was in another
// category. currentCategory must be set before showPage reads it.
void GamePlaySceneDressUp::openCategory(int category) {
    music.playEffect(kSelectionSound, false);
    currentCategory = category;
    itemGrid->setVisible(true);
    showPage();
}

bool GamePlaySceneDressUp::arrowHit(const eng::Node& arrow, Vec2 gridPoint) const {
    return arrow.visible() && arrow.boundingBox().contains(gridPoint);
}

// Tries the category buttons, then the arrows, then the thumbnails, and the first hit wins.
// Buttons and arrows are finished at touch-down and return false; a pick, or a touch on nothing,
// returns true.
bool GamePlaySceneDressUp::levelTouchBegan(const eng::Touch& touch, Vec2) {
    for (int c = 0; c < kCategories; ++c) {
        if (!screen::hits(*categoryButtons[c], touch.location)) continue;
        openCategory(c);
        return false;
    }
    // Arrows and thumbnails are children of the grid and their bounding boxes are in its space, so
    // the touch is converted once for both tests.
    Vec2 gridPoint = itemGrid->toNodeSpace(touch.location);
    if (arrowHit(*upArrow, gridPoint)) {
        // The up arrow goes forward and wraps from page 3 to 0; the down arrow goes back and wraps
        // from 0 to 3.
        currentPage = (currentPage + 1) % kPages;
        showPage();
        return false;
    }
    if (arrowHit(*downArrow, gridPoint)) {
        currentPage = currentPage == 0 ? kPages - 1 : currentPage - 1;
        showPage();
        return false;
    }
    // A thumbnail keeps its own visible flag when only the grid is hidden, as after a photo, so
    // the grid has to be tested separately.
    if (!itemGrid->visible()) return true;
    for (int p = 0; p < kPages; ++p) {
        for (int s = 0; s < kSlots; ++s) {
            eng::Sprite* thumb = thumbnails[currentCategory][p][s];
            // Only the current page's thumbnails are visible, so although the loop runs over all
            // the pages, a hit can come only from the one shown.
            if (!thumb->visible() || !thumb->boundingBox().contains(gridPoint)) continue;
            pickThumbnail(p * kSlots + s, touch.location);
            return true;
        }
    }
    return true;
}

void GamePlaySceneDressUp::pickThumbnail(int i, Vec2 world) {
    if (flying) landFlyingItem();
    int c = currentCategory;
    dragItem->setImage(itemPicture(categoryFolders[c] + "small/", i));
    pickedItem = i;
    dragItem->setPosition(sceneRoot->toNodeSpace(world));
    dragItem->setVisible(true);
    pickedCategory = c;
    handPointers[c]->setVisible(true);
    if (dragItem->worldBoundingBox().contains(world)) runner.pickUp(kPicture, world);
    playVoiceLine(kPickedVoices, 5, 1);
    hideThumbnails();
    itemGrid->setVisible(false);
}

bool GamePlaySceneDressUp::isItemDragging() const { return runner.isHeld(kPicture); }

void GamePlaySceneDressUp::levelTouchMoved(const eng::Touch& touch, Vec2) {
    if (!runner.isHeld(kPicture)) return;
    runner.touchMoved(touch.location);
    // Only the picked category's zone counts, and only the finger's point in it, even on the move that
    // has just sent the picture back.
    if (screen::hits(*dropZones[pickedCategory], touch.location)) drop();
}

void GamePlaySceneDressUp::levelTouchEnded(const eng::Touch&, Vec2) {
    touchTrail->stopSystem();
    runner.touchEnded();
}

void GamePlaySceneDressUp::drop() {
    runner.drop(kPicture);
    handPointers[pickedCategory]->setVisible(false);
    flying = Worn{pickedCategory, pickedItem};
    using namespace eng::act;
    dragItem->runAction(seq(moveTo(kToZone, dropZoneHome[pickedCategory]), call([this] { arrive(); })));
}

void GamePlaySceneDressUp::arrive() {
    music.playEffect("sounds/tool/apply.mp3", false);
    dressPuppy(*flying);
    flying.reset();
    dragItem->setVisible(false);
    dragItem->setPosition(kPictureHome);
    // On the layer, so that the next pick, which takes the picture over, leaves the cheer be.
    runner.run(kCheer);
}

void GamePlaySceneDressUp::landFlyingItem() {
    // The picture is wanted under the finger again: the dropped item is worn at once, and cheered as usual.
    dragItem->stopAllActions();
    arrive();
}

void GamePlaySceneDressUp::dressPuppy(Worn worn) {
    int c = worn.category, i = worn.item;
    const Category& category = kCategoryTable[c];
    parts[c]->setImage(itemPicture(categoryFolders[c], i));
    parts[c]->setVisible(true);
    if (category.pair) {
        leftShoe->setImage(itemPicture(categoryFolders[c] + category.pairFolder, i));
        leftShoe->setVisible(true);
    }
    if (category.puppyAnimation) dogTimeline->play(category.puppyAnimation, false);
}

// --- the photo ---------------------------------------------------------------------------------

void GamePlaySceneDressUp::hideForScreenShot() {
    for (eng::Node* button : categoryButtons) button->setVisible(false);
    itemGrid->setVisible(false);
    gridFrame->setVisible(false);
}

void GamePlaySceneDressUp::showAfterScreenShot() {
    for (eng::Node* button : categoryButtons) button->setVisible(true);
    itemGrid->setVisible(false);
    gridFrame->setVisible(true);
}
