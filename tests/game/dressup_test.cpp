// The dress-up level on its real assets: the opening and the idle loop, browsing categories and pages,
// picking, dragging and dropping, the height rule, dressing, the photo and the chain.
#include <gtest/gtest.h>

#include <string>

#include "app/Keys.h"
#include "engine/content/Timeline.h"
#include "engine/core/Sprite.h"
#include "levels/dressup/GamePlaySceneDressUp.h"
#include "tests/game/LevelPlay.h"
#include "tests/game/LevelTest.h"

namespace {

using eng::Vec2;
using Level = GamePlaySceneDressUp;

// One frame of the tests' clock. Stepping to one kTick before a moment and then past it pins an
// event to its exact frame.
constexpr double kTick = 1.0 / 30;
constexpr int kDresses = 0, kBelts = 1, kShoes = 2;
// Where "selecItem" must be back after a cancelled drag as well as after a drop.
constexpr Vec2 kPictureHome{792, 300};

// The constructor starts level 4, and gtest builds a new fixture for each test, so each one begins
// at the level's opening with nothing worn and page 0 current.
class DressUpTest : public level_play::LevelPlay<Level> {
protected:
    DressUpTest() { start(4); }

    // Reads the thumbnail's box whether or not it is visible, so a test can also touch the place
    // of a hidden one.
    Vec2 slot(int category, int page, int s) const {
        return level()->thumbnail(category, page, s)->worldBoundingBox().center();
    }
    // NAME must belong to a Sprite: the cast's result is used without a check.
    std::string imageOf(const char* name) const { return dynamic_cast<eng::Sprite*>(node(name))->imageName(); }
    double dogFrame() const { return level()->puppyTimeline()->currentFrame(); }

    // Until the category bar has slid in ("gridIn" starts 4 s after the transition).
    void waitForTheBar() { advanceTo(6.0); }
    // The buttons are named from 1 while categories count from 0, so category 0 taps "btn1".
    void openCategory(int c) { tap(at(("btn" + std::to_string(c + 1)).c_str())); }
    // The shown page, as the three visible thumbnails of one category and page, all others hidden.
    void expectShown(int category, int page) const {
        // Passing -1 for both matches no thumbnail, which turns this into a check that all of them
        // are hidden.
        for (int c = 0; c < Level::kCategories; ++c)
            for (int p = 0; p < Level::kPages; ++p)
                for (int s = 0; s < Level::kSlots; ++s)
                    EXPECT_EQ(level()->thumbnail(c, p, s)->visible(), c == category && p == page)
                        << "category " << c << " page " << p << " slot " << s;
    }
    // Opens CATEGORY and puts the finger down on slot S of the page shown.
    void pick(int category, int s) {
        // The category must be opened first: that shows the grid, without which a thumbnail cannot
        // be picked. The page is read afterwards because it need not be 0. The finger stays down,
        // so the caller goes on with move() and up().
        openCategory(category);
        down(slot(category, level()->shownPage(), s));
    }
};

TEST_F(DressUpTest, OpensWithEverythingPutAwayAndSlidesTheBarInFourSecondsAfterTheTransition) {
    EXPECT_EQ(keys::handOnScene.get(), 2);
    EXPECT_FALSE(node("grid")->visible());
    EXPECT_FALSE(node("selecItem")->visible());
    for (const char* part : {"dress", "belt", "rightShoe", "leftShoe", "glasses"}) EXPECT_FALSE(node(part)->visible()) << part;
    EXPECT_TRUE(node("dogPot")->visible());
    for (int c = 0; c < Level::kCategories; ++c) {
        // "handP" counts from 0 like the categories, "rect" from 1 like the buttons: belts,
        // category 1, have "handP1" and "rect2".
        EXPECT_FALSE(node(("handP" + std::to_string(c)).c_str())->visible());
        EXPECT_FALSE(node(("rect" + std::to_string(c + 1)).c_str())->visible());
    }
    Vec2 waiting = at("btn1");
    EXPECT_GT(waiting.x, 960) << "off the right edge until gridIn";

    advance(6.0);
    // Comparing the whole list also proves that the sound played once in these six seconds.
    EXPECT_EQ(effectTimes("sounds/tool/startDress.mp3"), std::vector<double>{4.0});
    EXPECT_EQ(node("btn1")->position(), (Vec2{908, 505}));
    EXPECT_EQ(countOf("capture"), 0u);
}

TEST_F(DressUpTest, ThePuppysIdleLoopPlaysAni1BreathingAndAni2EveryTenAndAHalfSeconds) {
    // The loop starts with the bar, 4 s after the transition. Each animation starts at the first frame of
    // its range; until then the puppy holds where the one before ended (frame 0 before any).
    struct Cue {
        double at;
        // The frame still held one tick before the start, and the first frame of the range that
        // then begins.
        double before, first;
    };
    // The order is ani1 (0 to 150), breathing (320 to 470), ani2 (160 to 310). The starts lie 3.5
    // s apart and ani2 is followed by a pause, so ani1 returns 10.5 s after its last start: 4.5,
    // 15.0, 25.5.
    for (Cue cue : {Cue{4.5, 0, 0}, Cue{8.0, 150, 320}, Cue{11.5, 470, 160}, Cue{15.0, 310, 0}, Cue{25.5, 310, 0}}) {
        advanceTo(cue.at - kTick);
        EXPECT_EQ(dogFrame(), cue.before) << "just before " << cue.at << " s";
        // Ends one tick after the cue. The ranges run at about 60 frames a second, so some two
        // frames have passed and a bound of five shows that the animation has only just begun.
        advance(2 * kTick);
        EXPECT_GE(dogFrame(), cue.first) << cue.at;
        EXPECT_LT(dogFrame(), cue.first + 5) << cue.at;
    }
}

// The page number is shared by the categories: three taps on "up" lead from page 0 to 3 under
// dresses, and belts then open on page 3 too.
TEST_F(DressUpTest, ACategoryOpensOnThePageLastShownWhateverCategoryWasBrowsed) {
    waitForTheBar();
    openCategory(kDresses);
    EXPECT_TRUE(node("grid")->visible());
    expectShown(kDresses, 0);
    EXPECT_EQ(effectTimes("sounds/selection.mp3").size(), 1u);
    for (int i = 0; i < 3; ++i) tap(at("up"));
    expectShown(kDresses, 3);

    openCategory(kBelts);
    EXPECT_EQ(level()->shownCategory(), kBelts);
    expectShown(kBelts, 3);
}

// With four pages, 0 to 3, the taps here walk 0, 3, 0, 1, 0.
TEST_F(DressUpTest, TheArrowsWrapBothWays) {
    waitForTheBar();
    openCategory(kShoes);
    tap(at("down"));
    EXPECT_EQ(level()->shownPage(), 3) << "down from the first page";
    expectShown(kShoes, 3);
    tap(at("up"));
    EXPECT_EQ(level()->shownPage(), 0) << "up from the last page";
    tap(at("up"));
    EXPECT_EQ(level()->shownPage(), 1);
    tap(at("down"));
    EXPECT_EQ(level()->shownPage(), 0);
}

TEST_F(DressUpTest, TheArrowsAnswerWhileTheGridIsHiddenButNoThumbnailCanBePickedThen) {
    waitForTheBar();
    tap(at("up"));
    EXPECT_EQ(level()->shownPage(), 1);
    EXPECT_FALSE(node("grid")->visible());
    // Page 1 is current after the tap on "up", so this is where a thumbnail would be picked if the
    // grid were shown.
    down(slot(kDresses, 1, 0));
    EXPECT_FALSE(level()->isItemDragging());
    up(slot(kDresses, 1, 0));
    EXPECT_FALSE(node("selecItem")->visible());
}

TEST_F(DressUpTest, PickingAThumbnailClosesTheWardrobeAndTheLiftSendsThePictureBack) {
    waitForTheBar();
    pick(kBelts, 2);
    EXPECT_TRUE(level()->isItemDragging());
    EXPECT_EQ(level()->pickedItemIndex(), 2);
    EXPECT_EQ(level()->pickedCategoryIndex(), kBelts);
    EXPECT_EQ(imageOf("selecItem"), "DressUp1/item_1/small/3.png");
    EXPECT_TRUE(node("selecItem")->visible());
    EXPECT_TRUE(node("handP1")->visible());
    EXPECT_FALSE(node("grid")->visible());
    expectShown(-1, -1);
    EXPECT_EQ(effectTimes("sounds/selection.mp3").size(), 2u) << "the button's and the pick's";
    // rfind with position 0 returns 0 just when the name starts with this prefix, so the test
    // accepts whichever phrase is spoken.
    ASSERT_EQ(trace.of("effect").back()["file"].get<std::string>().rfind("sounds/expressions/speaking/", 0), 0u);

    // Lower than the 544 of the height rule and reached in a single move, so the lift is what ends
    // this drag.
    Vec2 lift{500, 400};
    move(lift);
    up(lift);
    EXPECT_FALSE(level()->isItemDragging());
    EXPECT_FALSE(node("handP1")->visible());
    EXPECT_FALSE(gateOpen());
    // Stops one tick short of the quarter second, so that the next tick must be the one that opens
    // the gate.
    advance(0.25 - kTick);
    EXPECT_FALSE(gateOpen());
    tick();
    EXPECT_TRUE(gateOpen());
    EXPECT_FALSE(node("selecItem")->visible());
    EXPECT_EQ(node("selecItem")->position(), kPictureHome);
    EXPECT_FALSE(node("belt")->visible());
}

TEST_F(DressUpTest, ADressDroppedOnTheShoesZoneDoesNothingAndOnlyTheFingersPointCountsOnItsOwn) {
    waitForTheBar();
    pick(kDresses, 1);
    // The dress's zone covers the whole puppy; the shoes' reaches below it.
    eng::Rect zone = node("rect1")->worldBoundingBox(), shoes = node("rect3")->worldBoundingBox();
    // Heights grow upwards, so a smaller minY is a lower edge. This strip must exist for the next
    // move to land inside the shoes' zone yet below the dress's.
    ASSERT_LT(shoes.minY(), zone.minY());
    move({shoes.center().x, (shoes.minY() + zone.minY()) / 2});
    EXPECT_TRUE(level()->isItemDragging()) << "the shoes' zone is not the dress's";

    // The picture reaches into the dress's zone, the finger does not.
    Vec2 beside{zone.maxX() + 20, zone.center().y};
    move(beside);
    // Guards the test itself: without this overlap, the checks below would pass even if the
    // picture's box decided the drop.
    ASSERT_TRUE(node("selecItem")->worldBoundingBox().intersects(zone));
    EXPECT_TRUE(level()->isItemDragging());
    EXPECT_FALSE(node("dress")->visible());

    // Entering the zone is already the drop; it does not wait for the lift. The times below are
    // therefore counted from this move.
    move(zone.center());
    EXPECT_FALSE(level()->isItemDragging());
    EXPECT_FALSE(node("handP0")->visible());
    double dropped = engine->time();
    up(zone.center());
    EXPECT_TRUE(gateOpen()) << "a drop is no cancel";
    advanceTo(dropped + 0.4 - kTick);
    EXPECT_FALSE(node("dress")->visible());
    tick();
    EXPECT_TRUE(node("dress")->visible());
    EXPECT_EQ(imageOf("dress"), "DressUp1/item_0/2.png");
    EXPECT_FALSE(node("selecItem")->visible());
    EXPECT_EQ(node("selecItem")->position(), kPictureHome);
    EXPECT_THAT(effectTimes("sounds/tool/apply.mp3"), front_test::AtTimes({dropped + 0.4}));
    // The cheer follows the dressing by half a second: 0.4 + 0.5 = 0.9 s after the drop.
    advance(0.5);
    EXPECT_THAT(effectTimes("sounds/completion.mp3"), front_test::AtTimes({dropped + 0.9}));
    // 19 is the length of the prefix "sounds/expressions/".
    ASSERT_EQ(trace.of("effect").back()["file"].get<std::string>().substr(0, 19), "sounds/expressions/");
}

TEST_F(DressUpTest, ShoesChangeBothFeetAndPlayAni2WhileOtherPartsLeaveThePuppyBe) {
    // Between 7 s and 8 s the idle loop holds the end of "ani1" (frame 150).
    advanceTo(7.0);
    pick(kDresses, 0);
    move(at("rect1"));
    up(at("rect1"));
    advance(0.4);
    ASSERT_TRUE(node("dress")->visible());
    EXPECT_EQ(dogFrame(), 150) << "a dress plays nothing on the puppy";

    pick(kShoes, 2);
    move(at("rect3"));
    up(at("rect3"));
    advance(0.4);
    EXPECT_EQ(imageOf("rightShoe"), "DressUp1/item_2/3.png");
    // The left shoe has its own picture in the "shoe" folder; both names carry the slot plus one,
    // here 2 + 1 = 3.
    EXPECT_EQ(imageOf("leftShoe"), "DressUp1/item_2/shoe/3.png");
    EXPECT_TRUE(node("rightShoe")->visible());
    EXPECT_TRUE(node("leftShoe")->visible());
    EXPECT_GE(dogFrame(), 160) << "ani2 starts at frame 160";
    EXPECT_LT(dogFrame(), 165);
    EXPECT_TRUE(node("dress")->visible()) << "each part keeps its item";
}

// Each drop dresses the puppy with the item dropped, even when the next pick comes while it still flies.
TEST_F(DressUpTest, APickWhileADroppedItemFliesWearsThatItemAndKeepsTheNewPictureInHand) {
    waitForTheBar();
    pick(kDresses, 0);
    move(at("rect1"));
    up(at("rect1"));
    // Well inside the 0.4 s flight, so the dress is not yet worn when the belt is picked.
    advance(0.1);
    pick(kBelts, 1);
    EXPECT_TRUE(node("dress")->visible()) << "the dropped dress is worn at once";
    EXPECT_EQ(imageOf("dress"), "DressUp1/item_0/1.png");
    EXPECT_FALSE(node("belt")->visible());
    // Passes the moment when the dress would have landed by itself, which must neither hide the
    // new picture nor dress the puppy again. The cheer now counts from the early dressing: about
    // 0.1 + 0.5 = 0.6 s after the drop.
    advance(0.5);
    EXPECT_TRUE(node("selecItem")->visible()) << "the belt's picture stays under the finger";
    EXPECT_EQ(imageOf("selecItem"), "DressUp1/item_1/small/2.png");
    EXPECT_FALSE(node("belt")->visible()) << "the belt is only in the hand";
    EXPECT_EQ(effectTimes("sounds/completion.mp3").size(), 1u) << "the dress is cheered once";

    move(at("rect2"));
    up(at("rect2"));
    advance(0.4);
    EXPECT_EQ(imageOf("belt"), "DressUp1/item_1/2.png");
    EXPECT_EQ(imageOf("dress"), "DressUp1/item_0/1.png");
}

// The next pick takes the picture over; the cheer of the item worn just before it still comes.
TEST_F(DressUpTest, APickBetweenTheDressingAndItsCheerLeavesTheCheer) {
    waitForTheBar();
    pick(kDresses, 0);
    move(at("rect1"));
    double dropped = engine->time();
    up(at("rect1"));
    // Between the dressing at 0.4 s and the cheer at 0.9 s after the drop.
    advance(0.6);
    ASSERT_TRUE(node("dress")->visible());
    pick(kBelts, 1);
    advance(0.5);
    EXPECT_THAT(effectTimes("sounds/completion.mp3"), front_test::AtTimes({dropped + 0.9}));
    EXPECT_TRUE(level()->isItemDragging());
}

TEST_F(DressUpTest, APictureRaisedTo544GoesBackOverTheGridWithTheGateClosedForAQuarterSecond) {
    waitForTheBar();
    pick(kDresses, 0);
    // Leaves the picture at 600, above the limit, but the drag goes on until the next move, which
    // sends it back although that one points to 400.
    move({500, 600});
    EXPECT_TRUE(level()->isItemDragging()) << "the height is read where the previous move left the picture";
    // Counted just before the move, so that stops made earlier do not blur the result.
    size_t stops = countOf("effects_stop_all");
    move({500, 400});
    EXPECT_FALSE(level()->isItemDragging());
    EXPECT_FALSE(gateOpen());
    EXPECT_EQ(countOf("effects_stop_all"), stops + 1);
    advance(0.25);
    EXPECT_TRUE(gateOpen());
    EXPECT_EQ(node("selecItem")->position(), kPictureHome);
    EXPECT_FALSE(node("selecItem")->visible());
    // The finger was never lifted; carrying it into the dress's zone must not count as a drop now.
    move(at("rect1"));
    up(at("rect1"));
    advance(0.5);
    EXPECT_FALSE(node("dress")->visible()) << "that finger no longer drags it";
}

TEST_F(DressUpTest, ThePhotoHidesTheWardrobeAndASecondTapBeforeTheCompletionDoesNothing) {
    waitForTheBar();
    openCategory(kDresses);
    // Handing the touch straight to the level lets the test read the return value and send the
    // second touch before any frame has run.
    eng::Touch camera;
    camera.location = at("camera");
    EXPECT_TRUE(level()->onTouchBegan(camera)) << "the wardrobe's part goes on after the camera";
    level()->onTouchBegan(camera);
    EXPECT_EQ(effectTimes("sounds/camera.mp3").size(), 1u);
    EXPECT_FALSE(gateOpen());
    for (const char* hidden : {"btn1", "btn5", "grid", "btnGrid", "home", "camera"}) EXPECT_FALSE(node(hidden)->visible()) << hidden;

    // The photo is taken within these two frames, and what was hidden for it returns, except the
    // grid.
    advance(2 * kTick);
    ASSERT_EQ(countOf("capture"), 1u);
    EXPECT_TRUE(gateOpen());
    for (const char* shown : {"btn1", "btn5", "btnGrid", "home", "camera"}) EXPECT_TRUE(node(shown)->visible()) << shown;
    EXPECT_FALSE(node("grid")->visible()) << "the wardrobe is closed after a photo";
    openCategory(kBelts);
    EXPECT_TRUE(node("grid")->visible());
}

TEST_F(DressUpTest, ADressedPuppyNeverShowsThePopup) {
    waitForTheBar();
    pick(kDresses, 0);
    move(at("rect1"));
    // Far beyond the cheer at 0.9 s, after which nothing more may follow. The drop needs no lift,
    // so the finger can stay down.
    advance(2.0);
    for (auto& child : level()->children()) EXPECT_EQ(dynamic_cast<LevelUp*>(child.get()), nullptr);
}

// The level before it in the chain, as the frame's test level 3 stands for the cleaning level: its next
// button and its popup's next both lead here.
class ChainTest : public level_test::LevelTest {};

TEST_F(ChainTest, TheNextButtonOfLevelThreeLeadsToTheDressUp) {
    level_test::TestLevelBase* third = start(3);
    tap(centre(third->next()));
    advance(0.5);
    EXPECT_EQ(screen(), "GamePlaySceneDressUp");
}

TEST_F(ChainTest, NextOnTheThirdLevelsPopupStartsTheDressUp) {
    start(3)->finishLevel();
    // Gives the popup time to appear before its button is tapped.
    advance(1.5);
    tap(level_test::kPopupNext);
    advance(0.5);
    EXPECT_EQ(screen(), "GamePlaySceneDressUp");
}

}  // namespace
