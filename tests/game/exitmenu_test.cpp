#include <gtest/gtest.h>

#include "app/Keys.h"
#include "engine/content/SceneFile.h"
#include "front/GamePlaySceneSelection.h"
#include "front/MainMenu.h"
#include "promotion/exitMenu.h"
#include "tests/game/FrontTest.h"

using namespace front_test;

namespace {

// A dialog on a plain screen layer that runs as the first scene, so the dialog is built at t = 0.
class ExitMenuTest : public FrontTest {
protected:
    exitMenu* start() {
        auto scene = eng::Scene::create();
        eng::Layer* layer = scene->addChild(std::make_unique<eng::Layer>());
        auto made = exitMenu::createExitMenu(nullptr, layer);
        made->setGlobalZ(10);
        dialog = layer->addChild(std::move(made), 30);
        engine->runWithScene(std::move(scene));
        return dialog;
    }
    // Virtual times at which KEY was written with the boolean VALUE.
    std::vector<double> writes(const std::string& key, bool value) const {
        std::vector<double> out;
        for (auto& e : trace.of("set"))
            if (e["key"] == key && e["value"] == value) out.push_back(e["t"].get<double>());
        return out;
    }
    // The back key and, once "exitIn" has played, the dialog's buttons are on screen.
    void openAndWait() {
        key(eng::Key::Back);
        advance(0.5);
    }

    exitMenu* dialog = nullptr;
};

TEST_F(ExitMenuTest, IsBuiltClosedWithTheGateOpenAndThePanelOffScreen) {
    keys::touchState.set(false);
    start();
    EXPECT_TRUE(keys::touchState.get()) << "building repairs a gate left closed";
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_FALSE(node("black")->visible());
    EXPECT_LT(node("text")->worldBoundingBox().maxY(), 0.0f);
}

TEST_F(ExitMenuTest, BackOpensAndBackClosesWithTheTimedGateAndVisibility) {
    start();
    key(eng::Key::Back);
    const double opened = engine->time();
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_FALSE(keys::touchState.get());
    EXPECT_TRUE(keys::exitVisible.get());
    EXPECT_TRUE(node("black")->visible());
    advance(0.5);
    EXPECT_EQ(node("text")->position(), (Vec2{280, 100})) << "\"exitIn\" has played";

    key(eng::Key::Back);
    const double closed = engine->time();
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_FALSE(node("black")->visible());
    advance(2.0);
    EXPECT_EQ(node("text")->position(), (Vec2{280, -400})) << "\"exitOut\" has played";
    EXPECT_THAT(writes("exitVisible", true), AtTimes({opened}));
    EXPECT_THAT(writes("exitVisible", false), AtTimes({closed + 0.1}));
    EXPECT_THAT(writes("touchState", false), AtTimes({opened}));
    EXPECT_THAT(writes("touchState", true), AtTimes({0.0, closed + 1.5}));
}

TEST_F(ExitMenuTest, OtherKeysAreIgnored) {
    start();
    key(eng::Key::Other);
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_TRUE(keys::touchState.get());
}

TEST_F(ExitMenuTest, NoClosesAndYesQuitsWithStatusZero) {
    start();
    advance(1.0);
    openAndWait();
    tap(kExitNo);
    EXPECT_FALSE(dialog->isOpen());
    advance(1.5);
    EXPECT_TRUE(keys::touchState.get());

    openAndWait();
    tap(kExitYes);
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(engine->exitCode(), 0);
    EXPECT_FALSE(keys::exitVisible.get());
    ASSERT_EQ(countOf("exit"), 1u);
    EXPECT_EQ(trace.of("exit")[0]["code"], 0);
}

TEST_F(ExitMenuTest, TheDefaultLayoutTakesTapsFromTheStart) {
    start();
    openAndWait();
    ASSERT_LT(engine->time(), 1.0);
    tap(kExitYes);
    EXPECT_TRUE(engine->quitRequested()) << "the first second's block is for a downloaded layout only";
}

TEST_F(ExitMenuTest, OpeningDuringTheCloseKeepsTheGateClosed) {
    start();
    key(eng::Key::Back);
    key(eng::Key::Back);
    key(eng::Key::Back);
    EXPECT_TRUE(dialog->isOpen());
    advance(2.0);
    EXPECT_FALSE(keys::touchState.get()) << "the earlier close must not open the gate under an open dialog";
    EXPECT_TRUE(keys::exitVisible.get());
}

TEST_F(ExitMenuTest, WithoutTheDefaultLayoutTheDialogIsInert) {
    keys::downloadExitImageComplete.set(true);
    start();
    EXPECT_TRUE(dialog->children().empty());
    key(eng::Key::Back);
    EXPECT_FALSE(dialog->isOpen());
    advance(1.0);
    tap(kExitYes);
    EXPECT_FALSE(engine->quitRequested());
}

TEST_F(ExitMenuTest, ADestroyedDialogTakesItsKeyListenerAlong) {
    start();
    size_t listeners = engine->events.listenerCount();
    dialog->removeFromParent();
    tick();
    EXPECT_EQ(engine->events.listenerCount(), listeners - 2);
    key(eng::Key::Back);
    EXPECT_FALSE(keys::exitVisible.get());
}

TEST_F(ExitMenuTest, MissingDialogContentEndsTheProgramNamingIt) {
    engine->files.setAssetRoot(PUPPY_TEST_DATA "/front/missing");
    EXPECT_EXIT(exitMenu::createExitMenu(nullptr, nullptr), testing::ExitedWithCode(eng::kMissingContentStatus),
                "black.csb");
}

// On the level selection, which consults the touch gate: the screen below stays deaf while the
// dialog is open and for 1.5 s after it closes.
TEST_F(ExitMenuTest, TheSelectionBelowIsDeafUntilOneAndAHalfSecondsAfterClosing) {
    engine->runWithScene(GamePlaySceneSelection::createScene());
    advance(1.0);
    openAndWait();
    tap(kHome);
    EXPECT_EQ(countOf("scene"), 1u);
    key(eng::Key::Back);
    advance(1.4);
    tap(kHome);
    EXPECT_EQ(countOf("scene"), 1u);
    advance(0.1);
    tap(kHome);
    EXPECT_EQ(countOf("scene"), 2u);
}

// The title does not consult the touch gate; the open dialog keeps every touch from it, the tap on
// "no" that closes the dialog included.
TEST_F(ExitMenuTest, OnTheTitleTheOpenDialogKeepsEveryTouchTheTapOnNoIncluded) {
    engine->runWithScene(MainMenu::createScene());
    advanceTo(3.0);  // play, rate-us and the title all take touches by now
    openAndWait();
    node("sparkle")->setPosition(0, 0);
    for (Vec2 p : {kPlay, kRateUs, kTitle, kNowhere}) tap(p);
    advance(0.5);
    EXPECT_TRUE(keys::firstLoad.get()) << "play did not react";
    EXPECT_EQ(node("rateusland")->opacity(), 0) << "the rate-us popup did not open";
    EXPECT_TRUE(effectTimes("welcome.mp3").empty()) << "the title did not greet";

    tap(kExitNo);
    advance(0.2);
    EXPECT_FALSE(keys::exitVisible.get()) << "no closed the dialog";
    EXPECT_EQ(node("sparkle")->position(), (Vec2{0, 0})) << "the title saw none of these touches";
    advance(2.0);
    EXPECT_EQ(screen(), "MainMenu");

    tap(kPlay);
    EXPECT_FALSE(keys::firstLoad.get()) << "a closed dialog lets touches through";
}

// The touch gate alone does not keep the screen below deaf: whatever opens it while the dialog is
// open (a closing more-apps page, a tool's closing chain) would let touches through.
TEST_F(ExitMenuTest, OnTheSelectionTheOpenDialogKeepsTouchesWhateverOpensTheGate) {
    engine->runWithScene(GamePlaySceneSelection::createScene());
    advance(1.0);
    openAndWait();
    keys::touchState.set(true);
    tap(kHome);
    advance(0.5);
    EXPECT_EQ(countOf("scene"), 1u);
}

}  // namespace
