#pragma once
// A tiny level built on the level frame, on the scene files of tests/data/levels (front-end files and
// the game's assets behind them). Its scene "TestLevel.csb" has the more-apps button at 440..520 x
// 540..620; "levelUpMenu_0.csb" has "home", "replay" and "next_btn" 100 x 100 centred at (350, 200),
// (480, 200) and (610, 200). Frame pictures are 64 x 64.
#include <string>
#include <vector>

#include "app/Keys.h"
#include "app/Screen.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Action.h"
#include "front/GameRoutes.h"
#include "levels/Levels.h"
#include "levels/common/LevelFrame.h"
#include "levels/common/LevelUp.h"
#include "tests/game/FrontTest.h"

namespace level_test {

using eng::Vec2;

// What the frame lets through to the level, and what the level does at its end.
class TestLevelBase : public LevelFrame {
public:
    using LevelFrame::finishLevel;
    using LevelFrame::LevelFrame;

    eng::Node* home() const { return homeButton; }
    eng::Node* next() const { return nextButton; }
    eng::Node* camera() const { return cameraButton; }
    eng::Node* hand() const { return hintHand; }
    eng::Node* trail() const { return touchTrail; }
    eng::Node* moreApps() const { return moreAppsButton; }
    eng::Node* edge() const { return edgeBox; }
    Music& sound() { return music; }

    // A chain on the layer, as the levels' opening sequences are: counts a beat every second.
    void startBeat() {
        using namespace eng::act;
        runAction(repeatForever(seq(delay(1.0), call([this] { ++beats; }))));
    }

    // A chain on a tool node, as the levels' finish chains are: a looping work sound 1 s from now.
    void startToolChain() {
        using namespace eng::act;
        eng::Node* toy = find("toy");
        toy->runAction(seq(delay(1.0), call([this] { music.playEffect("sounds/tool/loop.mp3", true); })));
    }

    std::vector<Vec2> reached;  // touch-down points the level's own handling saw
    int beats = 0;
    bool photoExtrasHidden = false;

    void init(eng::phys::World* physics) {
        eng::Node* root = addChild(eng::requireNode("TestLevel.csb"));
        initFrame(physics, eng::requireChild(*root, "apppromotionbtn"));
    }

protected:
    bool levelTouchBegan(const eng::Touch&, Vec2 point) override {
        reached.push_back(point);
        return true;
    }
    void levelTouchMoved(const eng::Touch&, Vec2) override {}
    void levelTouchEnded(const eng::Touch&, Vec2) override {}
    void hideForScreenShot() override { photoExtrasHidden = true; }
    void showAfterScreenShot() override { photoExtrasHidden = false; }
};

class TestLevel : public TestLevelBase {
public:
    TestLevel(const Routes& routes, const LevelRow& row) : TestLevelBase(routes, row) {}
};

// The test level in the frame of the game's level LEVEL, in a physics scene when that level has one,
// leaving through the game's routes.
inline std::unique_ptr<eng::Scene> testLevelScene(unsigned level) {
    const LevelRow& row = *levels::find(levels::table(), level);
    const Routes& routes = GameRoutes::game();
    if (row.number == 4) return LevelFrame::sceneWith<TestLevel>(routes, row);
    return LevelFrame::physicsSceneWith<TestLevel>(routes, row);
}

inline constexpr Vec2 kPopupHome{350, 200};
inline constexpr Vec2 kPopupReplay{480, 200};
inline constexpr Vec2 kPopupNext{610, 200};
inline constexpr Vec2 kMoreApps{480, 580};
inline constexpr Vec2 kOpenSpace{480, 450};

class LevelTest : public front_test::FrontTest {
protected:
    LevelTest() {
        engine->files.setAssetRoot(PUPPY_TEST_DATA "/levels");
        engine->files.addSearchPath(PUPPY_TEST_DATA "/front");
        engine->files.addSearchPath(PUPPY_ASSETS_DIR);
    }

    // The test level of LEVEL as the first scene: both entering handlers run at once.
    TestLevelBase* start(unsigned level) {
        engine->runWithScene(testLevelScene(level));
        return current();
    }
    TestLevelBase* current() const {
        return dynamic_cast<TestLevelBase*>(engine->runningScene()->children().front().get());
    }
    eng::Node* soundMenu() const {
        for (auto& child : current()->children())
            if (dynamic_cast<eng::Menu*>(child.get())) return child.get();
        return nullptr;
    }
    // The centre of NODE's box in design space.
    static Vec2 centre(const eng::Node* node) { return node->worldBoundingBox().center(); }
};

}  // namespace level_test
