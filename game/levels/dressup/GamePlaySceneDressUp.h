#pragma once
// Level 4, the dress-up: the puppy stands in its dressing room; five category buttons open a wardrobe
// grid of twelve items each, on four pages of three; a thumbnail dragged onto its category's zone
// dresses the puppy (or fills its flower pot). There are no steps and no end: the camera takes a photo
// and home leaves. The categories are rows of one table in the source.
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "levels/common/LevelFrame.h"
#include "levels/common/StepRunner.h"

namespace eng {
class Sprite;
class Timeline;
}  // namespace eng

class GamePlaySceneDressUp : public LevelFrame {
public:
    static constexpr int kCategories = 5;  // dresses, belts, shoes, glasses, the pot
    static constexpr int kPages = 4;       // per category
    static constexpr int kSlots = 3;       // thumbnails per page

    // One row of the category table (defined with the table).
    struct Category;

    GamePlaySceneDressUp(const Routes& routes, const LevelRow& row);

    // A plain scene (no physics world) holding this level's layer.
    static std::unique_ptr<eng::Scene> createScene(const Routes& routes, const LevelRow& row);
    // Loads the scene and fills the wardrobe; the level has no physics world (WORLD is null).
    void init(eng::phys::World* world);

    // The opening: 4 s after the transition the idle loop starts and the category bar slides in
    // ("gridIn") with the spoken start; 2 s later the buttons blink.
    void onEnterTransitionDidFinish() override;
    // The puppy's idle loop, forever on the layer: "ani1", "Breathing", "ani2", 10.5 s a pass.
    void girlAni();

    // Wardrobe state, for tests.
    int shownCategory() const { return currentCategory; }
    int shownPage() const { return currentPage; }
    // The picked picture follows the finger.
    bool isItemDragging() const;
    int pickedItemIndex() const { return pickedItem; }
    int pickedCategoryIndex() const { return pickedCategory; }
    // Thumbnail SLOT of PAGE of CATEGORY, a child of the grid.
    eng::Sprite* thumbnail(int category, int page, int slot) const { return thumbnails[category][page][slot]; }
    eng::Timeline* puppyTimeline() const { return dogTimeline; }

protected:
    bool levelTouchBegan(const eng::Touch& touch, eng::Vec2 point) override;
    void levelTouchMoved(const eng::Touch& touch, eng::Vec2 point) override;
    void levelTouchEnded(const eng::Touch& touch, eng::Vec2 point) override;
    // The photo shows the puppy in its room: the category buttons, their bar and the grid go too, and
    // the grid stays closed after it.
    void hideForScreenShot() override;
    void showAfterScreenShot() override;

private:
    void loadScene();
    void lookUpWardrobe();
    void fillGrid();
    void lookUpParts();

    // Hides every thumbnail, then shows the three of currentCategory and currentPage.
    void showPage();
    void hideThumbnails();
    void openCategory(int category);
    // A page arrow answers to its own box and visibility in the grid's space (GRID_POINT), whether the
    // grid is shown or not.
    bool arrowHit(const eng::Node& arrow, eng::Vec2 gridPoint) const;
    // Picks thumbnail INDEX (page * 3 + slot) of the shown category under the finger at WORLD.
    void pickThumbnail(int index, eng::Vec2 world);
    // An item on its way to the puppy: its category and its index there.
    struct Worn {
        int category;
        int item;
    };
    // The picture flies to its zone; there the item it shows is worn (arrive), and a moment later cheered.
    void drop();
    void arrive();
    // A pick while a dropped picture is still flying lands it first.
    void landFlyingItem();
    // Gives WORN's category's part (and the left shoe with the shoes) its item's picture.
    void dressPuppy(Worn worn);

    StepRunner runner;  // carries the picture and plays the opening's cues
    eng::Node* sceneRoot = nullptr;
    eng::Timeline* sceneTimeline = nullptr;
    eng::Timeline* backgroundTimeline = nullptr;
    eng::Node* dogNode = nullptr;
    eng::Timeline* dogTimeline = nullptr;
    eng::Sprite* parts[kCategories] = {};
    eng::Sprite* leftShoe = nullptr;
    eng::Node* itemGrid = nullptr;
    eng::Node* upArrow = nullptr;
    eng::Node* downArrow = nullptr;
    eng::Node* categoryButtons[kCategories] = {};
    eng::Node* dropZones[kCategories] = {};
    eng::Node* handPointers[kCategories] = {};
    eng::Sprite* dragItem = nullptr;
    eng::Node* gridFrame = nullptr;

    eng::Sprite* thumbnails[kCategories][kPages][kSlots] = {};
    std::string categoryFolders[kCategories];
    eng::Vec2 slotPositions[kSlots];
    eng::Vec2 dropZoneHome[kCategories];
    int currentCategory = 0;
    int currentPage = 0;
    int pickedItem = 0;
    int pickedCategory = 0;
    std::optional<Worn> flying;
};
