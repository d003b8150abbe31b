/*
 * Plays the frame that levels share, on a plain test level, and holds it against the layouts in
 * the game's table. The rows serve twice: their numbers are the test parameters and their layouts
 * the expected values, so a new row is tested without a change here. Most checks read the recorded
 * trace of scenes, sounds, stored keys and captures, whose order matters as much as its content.
 * Further fixtures swap in an engine that draws real pixels, compare the draw order of dialog and
 * overlays, and measure racks and buttons on the game's own scenes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/BuildSettings.h"
#include "engine/content/Particles.h"
#include "engine/core/DrawList.h"
#include "engine/window/headless/Headless.h"
#include "levels/common/SteppedLevel.h"
#include "promotion/GamePlay.h"
#include "promotion/exitMenu.h"
#include "tests/game/LevelTest.h"
#include "tests/game/OfflineSettings.h"

using namespace level_test;

namespace {

// The levels of the game's table whose layout has WANTED, by number.
std::vector<unsigned> levelNumbers(bool (*wanted)(const LevelFrame::Layout&) = nullptr) {
    // Without a filter all rows count. The filter is a plain function pointer, so a lambda given
    // here cannot capture anything.
    std::vector<unsigned> numbers;
    for (const LevelRow& row : levels::table())
        if (!wanted || wanted(row.layout)) numbers.push_back(row.number);
    return numbers;
}
// The level must be in the table, since the row found is dereferenced; the parameters come from
// the same table and meet this.
const LevelFrame::Layout& layoutOf(unsigned level) { return levels::find(levels::table(), level)->layout; }

class FrameTest : public LevelTest, public testing::WithParamInterface<unsigned> {
protected:
    // Whether "touchState" was stored false before the next scene started entering (whose exit
    // dialog opens the gate again at once).
    bool gateClosedBeforeLeaving() const {
        // The first of the two events decides: a false stored and then the selection gives true,
        // the selection first gives false whatever is stored later. A trace with neither gives
        // false.
        for (auto& e : trace.events) {
            if (e["ev"] == "scene" && e["name"] == "GamePlaySceneSelection") return false;
            if (e["ev"] == "set" && e["key"] == "touchState" && e["value"] == false) return true;
        }
        return false;
    }
};

// Names the instances by level number rather than by index, so number 3 runs as "Level3".
std::string levelName(const testing::TestParamInfo<unsigned>& info) { return "Level" + std::to_string(info.param); }

TEST_P(FrameTest, BuildsTheButtonsHandParticlesCoverAndPhysicsOfItsLevel) {
    const LevelFrame::Layout& c = layoutOf(GetParam());
    TestLevelBase* level = start(GetParam());

    EXPECT_EQ(level->home()->position(), c.home);
    EXPECT_EQ(level->home()->localZ(), 1);
    // Checks both ways at once: a button the layout leaves out must be missing, and one it
    // describes must exist. It is an assertion because the position is read through the pointer
    // next.
    ASSERT_EQ(level->next() != nullptr, c.next.has_value());
    if (c.next) {
        EXPECT_EQ(level->next()->position(), *c.next);
    }
    ASSERT_EQ(level->camera() != nullptr, c.camera.has_value());
    if (c.camera) {
        EXPECT_EQ(level->camera()->position(), *c.camera);
    }
    ASSERT_NE(soundMenu(), nullptr);
    EXPECT_EQ(level->sound().soundButton()->position(), c.soundButton);

    ASSERT_NE(level->hand(), nullptr);
    // Read before time passes; after the 0.1 s below the swaying has moved the hand away.
    EXPECT_EQ(level->hand()->position(), c.hand) << "swaying starts from where it was placed";
    EXPECT_EQ(level->hand()->localZ(), c.handZ);
    EXPECT_FALSE(level->hand()->visible());
    advance(0.1);
    EXPECT_NE(level->hand()->position(), c.hand) << "the hand sways forever";

    EXPECT_EQ(level->trail()->localZ(), 6);
    EXPECT_EQ(node("celebrationBurst")->localZ(), 5);
    EXPECT_FALSE(static_cast<eng::ParticleSystem*>(node("celebrationBurst"))->isActive());
    EXPECT_EQ(node("blackFrame")->localZ(), 30);
    EXPECT_EQ(level->moreApps()->scaleX(), 0.0f);
    EXPECT_FALSE(level->moreApps()->visible());

    int dialogs = 0;
    for (auto& child : level->children()) {
        // The dialog counts only with both its local order of 30 and its global order of 10, so a
        // second dialog, or one put in at another height, changes the count.
        if (dynamic_cast<exitMenu*>(child.get()) && child->localZ() == 30 && child->globalZ() == 10.0f) ++dialogs;
        EXPECT_NE(child->localZ(), 33) << "the ad loading overlay, on the desktop";
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(trace.of("ad").empty()) << "no interstitial is asked for where none can show";

    // Level 4 runs without physics, so its part of the test ends here.
    if (GetParam() == 4) {
        EXPECT_EQ(level->physicsWorld(), nullptr);
        return;
    }
    ASSERT_NE(level->physicsWorld(), nullptr);
    auto bodies = level->physicsWorld()->bodies();
    ASSERT_EQ(bodies.size(), 1u) << "the edge box is the only body";
    EXPECT_EQ(bodies[0]->type(), eng::phys::Body::Type::Static);
    // The middle of the 960 x 640 screen, which is where the edge box is centred.
    EXPECT_EQ(bodies[0]->position(), (Vec2{480, 320}));
    EXPECT_EQ(level->edge()->position(), (Vec2{480, 320}));
}

TEST_P(FrameTest, HomeEndsEveryChainOfTheLevelAndGoesToTheSelection) {
    const LevelFrame::Layout& c = layoutOf(GetParam());
    // A mark to tell storing from not storing: a level whose layout has no homeStoresHand must
    // leave the 99 as it is, which is what value_or(99) expects below.
    keys::HandPointerPosition.set(99);
    TestLevelBase* level = start(GetParam());
    level->startBeat();
    level->startToolChain();
    // Close before the beat due at 1 s, so both chains are still waiting when home is tapped.
    advanceTo(0.9);
    tap(centre(level->home()));

    EXPECT_TRUE(level->reached.empty());
    EXPECT_EQ(gateClosedBeforeLeaving(), c.homeClosesGate);
    EXPECT_EQ(keys::HandPointerPosition.get(), c.homeStoresHand.value_or(99));
    EXPECT_EQ(effectTimes("sounds/selection.mp3").size(), 1u);
    ASSERT_EQ(countOf("scene"), 2u);
    EXPECT_EQ(trace.of("scene")[1]["name"], "GamePlaySceneSelection");
    // Now past 1.3 s: the beat's time has gone by while the fade still runs and the old level is
    // still there to be asked.
    advance(0.4);
    EXPECT_EQ(level->beats, 0) << "the beat due at 1 s must not come during the fade";
    EXPECT_TRUE(effectTimes("sounds/tool/loop.mp3").empty()) << "nor the tool's work sound";
    // Lets the fade end; until then the selection has been traced as started but is not yet the
    // screen shown.
    advance(0.2);
    EXPECT_EQ(screen(), "GamePlaySceneSelection");
}

INSTANTIATE_TEST_SUITE_P(Levels, FrameTest, testing::ValuesIn(levelNumbers()), levelName);

// The levels with a camera.
class PhotoTest : public FrameTest {};

TEST_P(PhotoTest, ScreenShotHidesTheFrameAndRestoresItWhenTheCaptureFails) {
    TestLevelBase* level = start(GetParam());
    // Any scale other than 1 would do: it makes the reset to full size during the photo visible to
    // the check below.
    level->setScale(0.5f);
    // Taken after the scaling, which moves the button on screen, and before the press, which hides
    // it.
    Vec2 camera = centre(level->camera());
    // Pressed without lifting, so the hidden state can be looked at before the capture completes
    // and puts everything back.
    down(camera);

    EXPECT_FALSE(keys::touchState.get());
    EXPECT_FALSE(level->home()->visible());
    EXPECT_FALSE(level->camera()->visible());
    if (level->next()) {
        EXPECT_FALSE(level->next()->visible());
    }
    EXPECT_FALSE(soundMenu()->visible());
    EXPECT_TRUE(level->photoExtrasHidden);
    EXPECT_EQ(level->scaleX(), 1.0f);
    EXPECT_EQ(effectTimes("sounds/camera.mp3").size(), 1u);
    // The layout decides whether the camera's touch is swallowed or goes on to the level as well.
    EXPECT_EQ(level->reached.size(), layoutOf(GetParam()).cameraTouchReachesLevel ? 1u : 0u)
        << "only the dress-up level goes on after the camera";

    EXPECT_TRUE(trace.of("capture").empty()) << "the capture completes a tick later";
    // The lift brings the tick on which the capture completes. It fails here, and the gate and the
    // buttons must come back all the same, or the level would be left without either.
    up(camera);
    auto captures = trace.of("capture");
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(captures[0]["file"], LevelFrame::kScreenShotFile);
    EXPECT_FALSE(captures[0]["ok"]) << "the null renderer has no pixels to write";
    EXPECT_TRUE(keys::touchState.get());
    EXPECT_TRUE(level->home()->visible());
    EXPECT_TRUE(level->camera()->visible());
    if (level->next()) {
        EXPECT_TRUE(level->next()->visible());
    }
    EXPECT_TRUE(soundMenu()->visible());
    EXPECT_FALSE(level->photoExtrasHidden);
}

INSTANTIATE_TEST_SUITE_P(Levels, PhotoTest,
                         testing::ValuesIn(levelNumbers([](const LevelFrame::Layout& l) { return l.camera.has_value(); })),
                         levelName);

TEST_F(LevelTest, ClosedGateKeepsEveryTouchFromTheLevel) {
    TestLevelBase* level = start(1);
    keys::touchState.set(false);
    // The same tap is made again once the gate is open. Only the pair proves the gate is the
    // cause: the second must arrive, so the first was held back and did not just miss.
    tap(kOpenSpace);
    tap(centre(level->home()));
    EXPECT_TRUE(level->reached.empty());
    // The trail still stands in the middle of the screen, where it began.
    EXPECT_EQ(level->trail()->position(), (Vec2{480, 320})) << "no trail burst either";
    EXPECT_EQ(countOf("scene"), 1u);

    keys::touchState.set(true);
    tap(kOpenSpace);
    EXPECT_EQ(level->reached, std::vector<Vec2>{kOpenSpace});
    EXPECT_EQ(level->trail()->position(), kOpenSpace);
}

TEST_F(LevelTest, WhileTheMoreAppsPageIsOpenNoTouchReachesTheLevelUntilTheNextPoll) {
    TestLevelBase* level = start(1);
    // The levels keep the button at scale 0; give it an area to open the page at all.
    level->moreApps()->setScale(1);
    advanceTo(1.0);
    tap(kMoreApps);
    // The page's opening is timed by its selection sound, and the polls are counted from there,
    // not from the start of the level.
    double opened = effectTimes("sounds/selection.mp3").at(0);
    EXPECT_TRUE(level->isPopupOpen());
    EXPECT_FALSE(keys::MoreAppClick.get());
    int pages = 0;
    for (auto& child : level->children())
        if (dynamic_cast<GamePlay*>(child.get()) && child->localZ() == 31) ++pages;
    EXPECT_EQ(pages, 1);
    // Forgets what the level heard up to the opening, so the list speaks for the time the page is
    // up.
    level->reached.clear();

    advanceTo(opened + 1.0);
    tap(kOpenSpace);
    keys::MoreAppClick.set(true);  // what the page stores when it closes
    // The poll comes 2 s after the opening. At 1.9 s the close is already stored but unseen, at
    // 2.1 s it has been noticed.
    advanceTo(opened + 1.9);
    tap(kOpenSpace);
    EXPECT_TRUE(level->reached.empty()) << "the page has closed but the poll has not seen it yet";
    EXPECT_TRUE(level->isPopupOpen());

    advanceTo(opened + 2.1);
    EXPECT_FALSE(level->isPopupOpen());
    tap(kOpenSpace);
    EXPECT_EQ(level->reached, std::vector<Vec2>{kOpenSpace});
}

TEST_F(LevelTest, ThePollKeepsAskingEveryTwoSecondsUntilThePageHasClosed) {
    TestLevelBase* level = start(3);
    level->moreApps()->setScale(1);
    tap(kMoreApps);
    double opened = effectTimes("sounds/selection.mp3").at(0);
    // Polls fall at 2, 4 and 6 s. Closing at 4.5 s just misses the second, so the popup flag must
    // hold at 5.9 s and drop by 6.1 s.
    advanceTo(opened + 4.5);
    keys::MoreAppClick.set(true);
    advanceTo(opened + 5.9);
    EXPECT_TRUE(level->isPopupOpen());
    advanceTo(opened + 6.1);
    EXPECT_FALSE(level->isPopupOpen());
}

TEST_F(LevelTest, LevelEndHandsOverToThePopupAndSilencesHomeAndNext) {
    TestLevelBase* level = start(1);
    // Measured before the level ends, since finishing shrinks both buttons to scale 0 and they
    // would have no area to measure.
    Vec2 home = centre(level->home()), next = centre(level->next());
    level->finishLevel();

    LevelUp* popup = nullptr;
    // Takes the popup only at local order 20; one placed at another height leaves the pointer null
    // and fails the assertion.
    for (auto& child : level->children())
        if (auto* p = dynamic_cast<LevelUp*>(child.get())) popup = child->localZ() == 20 ? p : nullptr;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->levelNumber(), 1);
    EXPECT_EQ(level->home()->scaleX(), 0.0f);
    EXPECT_EQ(level->next()->scaleX(), 0.0f);
    EXPECT_FALSE(soundMenu()->visible());
    EXPECT_EQ(effectTimes("sounds/star-particles-2.mp3").size(), 1u);
    EXPECT_EQ(effectTimes("sounds/congratulation.mp3").size(), 1u);

    advance(2.0);
    tap(home);
    tap(next);
    EXPECT_EQ(countOf("scene"), 1u) << "home and next have no area any more";
    // With the buttons gone nothing claims these taps, so both land on the level itself, in the
    // order they were made.
    EXPECT_EQ(level->reached, (std::vector<Vec2>{home, next}));
}

// Every level gets the dialog from the frame; while it is open neither the level nor its popup reacts,
// even once something has opened the touch gate under it.
TEST_F(LevelTest, TheOpenExitDialogKeepsEveryTouchFromTheLevelAndItsPopup) {
    TestLevelBase* level = start(2);
    level->finishLevel();
    advance(2.0);  // the popup's buttons take touches from 1.48 s
    // Back opens the dialog and the half second lets it settle. The popup beneath is already
    // answering by then, so its silence below is the dialog's doing.
    key(eng::Key::Back);
    advance(0.5);
    keys::touchState.set(true);  // what a tool's closing chain does
    // Drops the start of the level and its sounds, so the counts below hold only what the four
    // taps set off.
    trace.events.clear();
    for (Vec2 p : {kOpenSpace, kPopupHome, kPopupReplay, kPopupNext}) tap(p);
    advance(0.5);
    EXPECT_TRUE(level->reached.empty());
    EXPECT_TRUE(effectTimes("sounds/selection.mp3").empty()) << "the popup heard none of them";
    EXPECT_EQ(countOf("scene"), 0u);
}

class SoftwareCaptureTest : public LevelTest {
protected:
    // The headless engine draws real pixels, so a capture writes its file.
    SoftwareCaptureTest() {
        // Replaces the engine the base fixture made. Folders, search paths, settings and the trace
        // belonged to that one, so they are all set again here, and events recorded from it are
        // cleared.
        engine.reset();
        engine = eng::makeHeadlessEngine().engine;
        engine->files.setWritableFolder(dataDir.string());
        engine->files.setAssetRoot(PUPPY_TEST_DATA "/levels");
        engine->files.addSearchPath(PUPPY_TEST_DATA "/front");
        engine->files.addSearchPath(PUPPY_ASSETS_DIR);
        game_test::useOfflineBuildSettings();
        trace.events.clear();
        trace.attach(engine->trace);
    }
};

TEST_F(SoftwareCaptureTest, ScreenShotWritesTheFileAndRestoresTheFrame) {
    TestLevelBase* level = start(2);
    down(centre(level->camera()));
    EXPECT_FALSE(level->home()->visible());
    // One tick is enough for the capture to complete; no lift is needed.
    tick();

    auto captures = trace.of("capture");
    ASSERT_EQ(captures.size(), 1u);
    // The counterpart of the failing capture above: here the file is written, and the frame comes
    // back in the same way.
    EXPECT_TRUE(captures[0]["ok"]);
    EXPECT_TRUE(std::filesystem::exists(dataDir / LevelFrame::kScreenShotFile));
    EXPECT_TRUE(keys::touchState.get());
    EXPECT_TRUE(level->home()->visible());
    EXPECT_TRUE(level->camera()->visible());
    EXPECT_TRUE(soundMenu()->visible());
}

// Whatever the child sees is what answers: the back key's dialog, which takes every touch while it is
// open, is drawn above the more-apps page and the level-complete popup, and its "no" keeps the game.
class ExitAboveOverlaysTest : public LevelTest {
protected:
    // The dialog is a direct child of the level, so its children are searched and not the whole
    // scene.
    exitMenu* dialog() const {
        for (auto& child : current()->children())
            if (auto* d = dynamic_cast<exitMenu*>(child.get())) return d;
        return nullptr;
    }
    // Whether all that is drawn of TOP's tree comes after all that is drawn of BELOW's.
    bool drawnAbove(const eng::Node& top, const eng::Node& below) const {
        // The list holds what is drawn in drawing order, so a later index means nearer to the
        // viewer.
        std::vector<eng::DrawItem> items;
        eng::collectDrawList(*engine->runningScene(), items);
        // Climbs from a drawn node through its parents; the root counts as lying under itself.
        auto under = [](const eng::Node* n, const eng::Node& root) {
            for (; n; n = n->parent())
                if (n == &root) return true;
            return false;
        };
        // The start values suit the searches for the lowest and the highest index, but a tree that
        // draws nothing would keep them and could pass as above. The two counters rule that out.
        size_t firstTop = items.size(), lastBelow = 0, drawnTop = 0, drawnBelow = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (under(items[i].node, top)) firstTop = std::min(firstTop, i), ++drawnTop;
            if (under(items[i].node, below)) lastBelow = i, ++drawnBelow;
        }
        EXPECT_GT(drawnTop, 0u);
        EXPECT_GT(drawnBelow, 0u);
        // If TOP draws items 7 and 8 and BELOW items 2 to 5, 7 > 5 holds. One item of BELOW at 9
        // is enough to make it false.
        return firstTop > lastBelow;
    }
    // Back, the dialog in place over OVERLAY, then "no" (where the overlay has a button too).
    void backThenNo(const eng::Node& overlay) {
        // The dialog has to close and the game to go on: afterwards the caller checks that the
        // overlay is still there and still answers.
        key(eng::Key::Back);
        advance(0.5);
        ASSERT_TRUE(dialog()->isOpen());
        EXPECT_TRUE(drawnAbove(*dialog(), overlay));
        tap(front_test::kExitNo);
        advance(0.2);
        EXPECT_FALSE(dialog()->isOpen());
        EXPECT_FALSE(engine->quitRequested());
        advance(1.5);
    }
};

TEST_F(ExitAboveOverlaysTest, OverTheLevelCompletePopup) {
    start(1)->finishLevel();
    // The popup's buttons have been live since 1.48 s, so "no" is tapped where a button beneath
    // could really react.
    advanceTo(1.6);  // the popup's buttons take touches
    LevelUp* popup = nullptr;
    for (auto& child : current()->children())
        if (auto* p = dynamic_cast<LevelUp*>(child.get())) popup = p;
    ASSERT_NE(popup, nullptr);
    backThenNo(*popup);
    // The dialog is shut by now, so this tap has to reach the popup and lead to the selection.
    tap(kPopupHome);
    advance(1.0);
    EXPECT_EQ(trace.of("scene").back()["name"], "GamePlaySceneSelection") << "the popup answers again";
}

TEST_F(ExitAboveOverlaysTest, OverTheMoreAppsPage) {
    TestLevelBase* level = start(1);
    // The button stands at scale 0 in the levels and could not be hit without this.
    level->moreApps()->setScale(1);
    advanceTo(1.0);
    tap(kMoreApps);
    advance(1.0);
    eng::Node* page = nullptr;
    for (auto& child : level->children())
        if (dynamic_cast<GamePlay*>(child.get())) page = child.get();
    ASSERT_NE(page, nullptr);
    backThenNo(*page);
    EXPECT_EQ(countOf("scene"), 1u);
    // More than 3 s have gone by since the page opened, so at least one poll has run and found it
    // still open.
    EXPECT_TRUE(level->isPopupOpen()) << "the page is still up";
}

// Properties of every row of the table, on the game's own scenes: every tool's rack is on screen.
class LevelTableTest : public front_test::FrontTest, public testing::WithParamInterface<unsigned> {
protected:
    LevelTableTest() {
        engine->files.setAssetRoot(PUPPY_ASSETS_DIR);
        // Uses the game's real routes and scenes, unlike the tests above, because places on screen
        // are what is measured.
        engine->runWithScene(GameRoutes::game().level(GetParam()));
        advance(0.1);
    }
    // Null when the scene's first child is not a LevelFrame.
    LevelFrame* level() const { return dynamic_cast<LevelFrame*>(engine->runningScene()->children().front().get()); }
};

TEST_P(LevelTableTest, EveryToolsRackIsOnScreen) {
    auto* stepped = dynamic_cast<SteppedLevel*>(level());
    if (!stepped) GTEST_SKIP() << "a level without steps";
    const eng::Rect screen{0, 0, 960, 640};
    for (const steps::Step& step : stepped->stepRunner().table()) {
        // A step whose tool has no place to go back to has no rack to check.
        if (!step.back.to) continue;
        // The node that travels is the dragged one where a step names it, and otherwise the
        // touched one.
        const std::string& path = step.dragged.empty() ? step.touched : step.dragged;
        // Keeps the part after the last slash: "arm/comb" gives "comb". Without a slash rfind
        // returns npos, and npos + 1 wraps to 0, so the whole name is kept.
        const eng::Node* tool = engine->runningScene()->find(path.substr(path.rfind('/') + 1));
        ASSERT_NE(tool, nullptr) << step.name;
        // The place is given in the space of the tool's parent, so it is the parent that converts
        // it before it is compared with the screen.
        eng::Vec2 rack = tool->parent()->toWorldSpace(*step.back.to);
        EXPECT_TRUE(screen.contains(rack)) << step.name << "'s rack at " << rack.x << ", " << rack.y;
    }
}

// The sound button is a menu item without a name.
std::string buttonName(const eng::Node& button) { return button.name().empty() ? "the sound button" : button.name(); }

// A finger lands on one button only, and never on one cut by the screen's edge: each hit box lies whole
// in the design area, child-sized, and shares no point with another (boxes hit on their edges too).
TEST_P(LevelTableTest, EveryFrameButtonIsOnScreenChildSizedAndClearOfTheOthers) {
    const eng::Rect screen{0, 0, eng::kDesignSize.width, eng::kDesignSize.height};
    std::vector<const eng::Node*> buttons = level()->buttons();
    ASSERT_FALSE(buttons.empty());
    for (size_t i = 0; i < buttons.size(); ++i) {
        const eng::Rect box = buttons[i]->worldBoundingBox();
        const std::string name = buttonName(*buttons[i]);
        // A box may touch the screen's edge but not cross it: one from 896 to 960 passes, one from
        // 900 to 964 does not.
        EXPECT_TRUE(box.minX() >= screen.minX() && box.maxX() <= screen.maxX() && box.minY() >= screen.minY() &&
                    box.maxY() <= screen.maxY())
            << name << " spans " << box.minX() << ".." << box.maxX() << " x " << box.minY() << ".." << box.maxY();
        // The shorter side counts, so a button 200 wide and 50 high is too small.
        EXPECT_GE(std::min(box.size.width, box.size.height), 64) << name << " is smaller than a child's target";
        // Starting at i + 1 compares each pair once and no button with itself: three buttons give
        // 0-1, 0-2 and 1-2.
        for (size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(box.intersects(buttons[j]->worldBoundingBox()))
                << name << " and " << buttonName(*buttons[j]);
    }
}

// Runs both table checks for every row, so a new level's racks and buttons are measured as soon as
// it is in the table.
INSTANTIATE_TEST_SUITE_P(Levels, LevelTableTest, testing::ValuesIn(levelNumbers()), levelName);

}  // namespace
