// A level that exists only here joins the game with one row of the table of levels: it is reached
// through the routes over that table and played to its popup, whose buttons follow the same table.
#include <gtest/gtest.h>

#include <vector>

#include "app/Screen.h"
#include "engine/content/SceneFile.h"
#include "front/GameRoutes.h"
#include "levels/Levels.h"
#include "levels/common/LevelUp.h"
#include "levels/common/SteppedLevel.h"
#include "tests/game/LevelTest.h"

namespace {

using namespace level_test;
using namespace steps;

// Two steps on the step runner's test scene ("StepLevel.csb"): the tool onto the head, then the button.
class BathLevel : public SteppedLevel {
public:
    // The steps sit in a function-local static, so the reference handed to the base is good before
    // this object's own members exist, and later levels share the same rows.
    BathLevel(const Routes& routes, const LevelRow& row) : SteppedLevel(routes, row, table()) {}
    static std::unique_ptr<eng::Scene> createScene(const Routes& routes, const LevelRow& row) {
        return physicsSceneWith<BathLevel>(routes, row);
    }
    void init(eng::phys::World* world) {
        // The scene goes in first: the frame is handed its button node from it, and the runner
        // binds to the same root.
        eng::Node* root = addChild(eng::requireNode("StepLevel.csb"));
        initFrame(world, eng::requireChild(*root, "apppromotionbtn"));
        runner.addTimeline("scene", *screen::attachPaused(*root, "StepLevel.csb"));
        runner.bind(*root, "StepLevel.csb");
    }
    void onEnterTransitionDidFinish() override {
        LevelFrame::onEnterTransitionDidFinish();
        // Nothing is ready until the transition has ended; from here the first step's chain
        // readies the second, and the second's ends the level.
        runner.run({ready("soap")});
    }

private:
    static const std::vector<Step>& table() {
        static const std::vector<Step> rows = {
            {.name = "soap", .touched = "tool", .target = "head", .then = {wait(0.5), ready("rinse")}},
            {.name = "rinse", .work = Work::Tap, .touched = "button", .then = {wait(0.5), steps::finishLevel()}},
        };
        return rows;
    }
};

constexpr Vec2 kSoap{200, 200};
constexpr Vec2 kHead{700, 400};
constexpr Vec2 kRinse{840, 140};

// The game's table and one row more.
std::vector<LevelRow> tableWithBath() {
    std::vector<LevelRow> rows(levels::table().begin(), levels::table().end());
    // Starting from a real row gives the new level a usable frame layout; the fields tied to the
    // first level's own content are replaced below.
    LevelRow bath = rows.front();
    // Taken before the push, so the size is still that of the game's table: four rows make this
    // number 5.
    bath.number = unsigned(rows.size() + 1);
    bath.name = "bath";
    bath.scene = &BathLevel::createScene;
    bath.stage = nullptr;
    bath.board = {"select5", "Select5.csb", "selectChar5.csb", {"ani1", "Breathing", "ani2"}};
    bath.playthrough = {};
    bath.busiest = nullptr;
    rows.push_back(bath);
    return rows;
}

class FifthLevelTest : public LevelTest {
protected:
    FifthLevelTest() : rows(tableWithBath()), routes(rows) {}

    BathLevel* bath() const { return dynamic_cast<BathLevel*>(engine->runningScene()->children().front().get()); }
    // Looks at the level's direct children and gives null while no popup is up. A BathLevel must
    // be running, since bath() is dereferenced.
    LevelUp* popup() const {
        for (auto& child : bath()->children())
            if (auto* p = dynamic_cast<LevelUp*>(child.get())) return p;
        return nullptr;
    }
    void playToThePopup() {
        down(kSoap);
        move(kHead);
        up(kHead);
        // Outlasts the 0.5 s wait after the drag, before which the button's step is not ready for
        // the tap; the second 0.6 s does the same for the popup.
        advance(0.6);
        tap(kRinse);
        advance(0.6);
    }

    // Declared before routes: members are built in this order, and routes is made from the filled
    // table.
    std::vector<LevelRow> rows;
    GameRoutes routes;
};

TEST_F(FifthLevelTest, OneRowMakesItALevelPlayedToItsPopup) {
    ASSERT_EQ(rows.size(), 5u);
    ASSERT_TRUE(routes.hasLevel(5));
    engine->runWithScene(routes.level(5));
    ASSERT_NE(bath(), nullptr);
    EXPECT_EQ(bath()->levelNumber(), 5u);
    EXPECT_NE(node("home"), nullptr) << "the frame its row's layout describes";

    playToThePopup();
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->levelNumber(), 5u);
}

TEST_F(FifthLevelTest, ItsPopupsNextStaysForLackOfASixthAndReplayStartsItAgain) {
    engine->runWithScene(routes.level(5));
    playToThePopup();
    advance(1.5);
    ASSERT_TRUE(popup()->touchIsEnabled());
    // Kept for its address alone: the same address after next means the level still runs, a
    // different one after replay means a new level was built.
    BathLevel* played = bath();

    tap(kPopupNext);
    advance(0.6);
    EXPECT_EQ(bath(), played) << "no sixth level: the popup stays";
    EXPECT_FALSE(routes.hasLevel(6));

    tap(kPopupReplay);
    advance(0.6);
    ASSERT_NE(bath(), nullptr);
    EXPECT_NE(bath(), played) << "the popup still answers, and replay builds the level anew";
    EXPECT_EQ(popup(), nullptr);
}

}  // namespace
