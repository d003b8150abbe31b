/*
 * Drives a menu with made-up touches and checks which gestures fire its item, which picture shows,
 * and which touches go on to a later listener. The fixture writes small picture files, hangs the
 * menu under a holder node in the running scene, and counts callbacks in fired and unclaimed
 * touch-downs in seenAfter. Tests that loop over cases share one menu, so they reset the counters
 * they check and undo their changes between cases.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

// A PNG header is all the null renderer reads to size a picture.
std::string writePicture(const std::filesystem::path& folder, const std::string& name, uint32_t w, uint32_t h) {
    std::filesystem::create_directories(folder);
    // The explicit length of 16 keeps the zero bytes, at which a plain C string would end.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width, then height, each as four bytes with the highest first: 80 becomes 0, 0, 0, 80.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(char((v >> shift) & 0xff));
    // These five bytes complete the 13 that the header announces: 4 for the width, 4 for the
    // height and 5 here.
    bytes.append(std::string("\x08\x06\0\0\0", 5));
    auto path = folder / name;
    // The temporary stream closes here, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// A menu at (100, 100) in a layer, with one 80 x 60 item at its origin: the item covers (60..140, 70..130).
class MenuTest : public test::EngineTest {
protected:
    MenuTest() {
        engine->runWithScene(Scene::create());
        scene = engine->runningScene();
        normalPic = writePicture(dataDir / "pics", "normal.png", 80, 60);
        pressedPic = writePicture(dataDir / "pics", "pressed.png", 80, 60);
        disabledPic = writePicture(dataDir / "pics", "disabled.png", 80, 60);
        // An extra node between scene and menu lets a test hide the menu through its parent.
        holder = scene->addChild(Node::create());
        menu = holder->addChild(Menu::create());
        menu->setPosition(100, 100);
        item = menu->addChild(MenuItemImage::create(normalPic, pressedPic, [this](MenuItem*) { ++fired; }));
        // Listens after the menu and claims nothing, so it counts just those touch-downs the menu
        // let pass.
        TouchHandlers after;
        after.began = [this](const Touch&) {
            ++seenAfter;
            return false;
        };
        engine->events.addTouchListener(1, after);
    }

    Scene* scene = nullptr;
    Node* holder = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* item = nullptr;
    std::string normalPic, pressedPic, disabledPic;
    int fired = 0;
    int seenAfter = 0;  // touch-downs that reached a listener after the menu
};

// Inside the item but near its upper right corner, away from the centre at (100, 100).
const Vec2 kInside{130, 125};
const Vec2 kOutside{30, 30};

TEST_F(MenuTest, ItemTakesItsNormalPictureSizeAndItsCentreAsAnchor) {
    EXPECT_EQ(item->contentSize(), (Size{80, 60}));
    EXPECT_EQ(item->anchor(), (Vec2{0.5f, 0.5f}));
    Rect box = item->worldBoundingBox();
    EXPECT_FLOAT_EQ(box.minX(), 60);
    EXPECT_FLOAT_EQ(box.minY(), 70);
}

TEST_F(MenuTest, FiresOnlyOnALiftInsideTheItemTheTouchWentDownOn) {
    struct Case {
        const char* name;
        std::function<void()> gesture;
        int fired;
    };
    // What counts is where the touch went down and where it lifts, not the way between: out and
    // back fires, while sliding in from outside does not.
    const Case cases[] = {
        {"tap inside", [this] { tap(kInside); }, 1},
        {"drag out and lift", [this] { drag(kInside, kOutside, 3); }, 0},
        {"drag out and back", [this] {
             down(kInside);
             move(kOutside);
             move(kInside);
             up(kInside);
         }, 1},
        {"down outside, lift inside", [this] { drag(kOutside, kInside, 3); }, 0},
        {"cancelled", [this] {
             down(kInside);
             // A cancel ends the touch at a point inside the item, so it must be told apart from a
             // lift there. The tick delivers the queued touch.
             engine->queueTouch(TouchPhase::Cancelled, 1, kInside);
             tick();
         }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fired = 0;
        c.gesture();
        EXPECT_EQ(fired, c.fired);
        // However the gesture ended, nothing may stay selected or held, or the next case would
        // start in the middle of a touch.
        EXPECT_FALSE(item->selected());
        EXPECT_FALSE(engine->events.touchDown());
    }
}

TEST_F(MenuTest, SelectedWhileTheFingerRestsOnTheItem) {
    down(kInside);
    EXPECT_TRUE(item->selected());
    // The pressed picture takes the place of the normal one, so just one of the two shows at a
    // time.
    EXPECT_TRUE(item->pressed()->visible());
    EXPECT_FALSE(item->normal()->visible());
    move(kOutside);
    EXPECT_FALSE(item->selected());
    EXPECT_TRUE(item->normal()->visible());
    move(kInside);
    EXPECT_TRUE(item->selected());
    up(kInside);
    EXPECT_FALSE(item->selected());
}

TEST_F(MenuTest, AClaimedTouchIsSwallowed) {
    tap(kInside);
    // The menu claimed the touch-down, so the later listener never heard of it. The tap outside is
    // not claimed and does arrive.
    EXPECT_EQ(seenAfter, 0);
    tap(kOutside);
    EXPECT_EQ(seenAfter, 1);
}

TEST_F(MenuTest, NoClaimWithoutAVisibleEnabledItemOnScreen) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // Each case switches off one thing that a claim needs, on the item, the menu or the menu's
    // parent.
    const Case cases[] = {
        {"menu disabled", [this] { menu->setEnabled(false); }},
        {"menu hidden", [this] { menu->setVisible(false); }},
        {"menu's parent hidden", [this] { holder->setVisible(false); }},
        {"item disabled", [this] { item->setEnabled(false); }},
        {"item hidden", [this] { item->setVisible(false); }},
        {"item at scale 0", [this] { item->setScale(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        fired = seenAfter = 0;
        tap(kInside);
        // The menu's origin is the item's centre. An item at scale 0 shrinks to exactly this
        // point, and it must not be hit even there.
        tap(menu->toWorldSpace({0, 0}));
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(seenAfter, 2);
        // Everything is put back, whichever property the case changed, so that the next case tests
        // its own change alone.
        menu->setEnabled(true);
        menu->setVisible(true);
        holder->setVisible(true);
        item->setEnabled(true);
        item->setVisible(true);
        item->setScale(1);
    }
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledPictureOrElseTheNormalOne) {
    item->setEnabled(false);
    // Without a disabled picture the item falls back to the normal one instead of vanishing.
    EXPECT_TRUE(item->normal()->visible());
    EXPECT_FALSE(item->pressed()->visible());
    item->setDisabledImage(disabledPic);
    EXPECT_FALSE(item->normal()->visible());
    item->setEnabled(true);
    EXPECT_TRUE(item->normal()->visible());
}

TEST_F(MenuTest, HitsUseTheTopmostItemInTheMenusSpace) {
    menu->setScale(2);  // item now covers (20..180, 40..160)
    MenuItemImage* second = menu->addChild(MenuItemImage::create(normalPic, pressedPic));
    second->setPosition(40, 0);  // covers (100..260, 40..160), above the first
    int secondFired = 0;
    second->setCallback([&](MenuItem*) { ++secondFired; });
    // (170, 150) lies in both items and goes to the second, which was added later. (30, 50) lies
    // in the first alone.
    tap({170, 150});
    tap({30, 50});
    EXPECT_EQ(secondFired, 1);
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, ActivationThatRemovesAllListenersSilencesEveryMenu) {
    // The listeners are removed while the menu's own listener is still handling the lift. That
    // call must finish properly, and the second tap then finds no one to take it.
    item->setCallback([this](MenuItem*) {
        ++fired;
        engine->events.removeAll();
    });
    tap(kInside);
    tap(kInside);
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, AnItemRemovedUnderTheFingerIsForgotten) {
    down(kInside);
    item->removeFromParent();
    // The tick lets the removed item go while the finger is still down. The move and lift after it
    // must not reach for the item the touch began on.
    tick();
    move(kOutside);
    up(kInside);
    EXPECT_EQ(fired, 0);
}

TEST_F(MenuTest, DestroyingTheMenuRemovesItsListener) {
    size_t before = engine->events.listenerCount();
    menu->removeFromParent();
    // A removed node lives until the tick ends, so the listener count is read after one.
    tick();
    EXPECT_EQ(engine->events.listenerCount(), before - 1);
}

}  // namespace
