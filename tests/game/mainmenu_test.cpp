/*
 * Runs the title screen from its first tick and checks its setup, its timed entry, the idle loops
 * and the reaction to each button. start() makes the title the first scene, after which the tests
 * move to known moments and tap. Whether the screen is busy is not read directly: reactsTo() taps
 * and looks at whether the sparkle followed. Many expectations depend on order, since a button can
 * be armed by time, disarmed by use or blocked while a popup moves.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Keys.h"
#include "front/GamePlaySceneSelection.h"
#include "front/MainMenu.h"
#include "promotion/exitMenu.h"
#include "tests/game/FrontTest.h"

using namespace front_test;

namespace {

// The title as the first scene: both entering handlers run at t = 0.
class MainMenuTest : public FrontTest {
protected:
    void start() { engine->runWithScene(MainMenu::createScene()); }
    // Whether the title reacted to a touch at P: the sparkle jumps to every touch it does not ignore.
    bool reactsTo(Vec2 p) {
        // The reset makes an earlier touch at the same point harmless, and it means P must not be
        // the origin. The tap is a real one and also triggers whatever button lies there, so the
        // tests probe with kNowhere.
        node("sparkle")->setPosition(0, 0);
        tap(p);
        return node("sparkle")->position() == p;
    }
};

TEST_F(MainMenuTest, SetUpMarksTheLaunchAsksForTheBannerAndHidesThePromotionButtons) {
    start();
    EXPECT_TRUE(keys::dDone.get());
    ASSERT_EQ(countOf("ad"), 1u);
    EXPECT_EQ(trace.of("ad")[0]["call"], "showAd");
    EXPECT_EQ(trace.of("ad")[0]["kind"], 1);
    auto sets = trace.of("set");
    // Other keys are written during setup too, so the trace is searched for this one write and its
    // place in the order does not matter.
    EXPECT_TRUE(std::any_of(sets.begin(), sets.end(),
                            [](auto& e) { return e["key"] == "internetoff" && e["value"] == false; }));

    for (const char* name : {"moreFun", "privacybtn"}) {
        EXPECT_EQ(node(name)->scaleX(), 0.0f) << name;
        EXPECT_FALSE(node(name)->visible()) << name;
    }
    EXPECT_EQ(node("moreFun")->position(), (Vec2{615, 5}));
    EXPECT_EQ(node("rateUs")->position(), (Vec2{530, 5}));
    EXPECT_EQ(musicFiles(), std::vector<std::string>{"bg.mp3"});
    EXPECT_EQ(node("sparkle")->localZ(), 6);
    EXPECT_EQ(node("blackFrame")->localZ(), 30);

    // The dialog is found by type among the children of the scene's first child.
    auto* layer = engine->runningScene()->children().front().get();
    exitMenu* dialog = nullptr;
    for (auto& child : layer->children())
        if (auto* d = dynamic_cast<exitMenu*>(child.get())) dialog = d;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->localZ(), 30);
    EXPECT_EQ(dialog->globalZ(), 10.0f);
}

TEST_F(MainMenuTest, EntrySequenceGreetsSlidesInAtZeroPointNineAndIdlesFromTwoPointNine) {
    start();
    struct Probe {
        double at;
        float playScale;
        int titleOpacity;
    };
    // "inComing" runs 0.5 s from 0.9 s; the play button's "ani" grows it to 1.1 half a second after 2.9 s.
    for (Probe p : {Probe{0.85, 0.0f, 0}, Probe{1.4, 1.0f, 255}, Probe{2.85, 1.0f, 255}, Probe{3.4, 1.1f, 255}}) {
        // The probes sit on either side of each change: 0.85 is before the slide-in at 0.9, 1.4 is
        // its end (0.9 + 0.5), 2.85 is before the idle at 2.9, and 3.4 is the peak of the first
        // swell (2.9 + 0.5).
        advanceTo(p.at);
        EXPECT_NEAR(node("playBtn")->scaleX(), p.playScale, 1e-3) << "at " << p.at;
        EXPECT_EQ(node("title")->opacity(), p.titleOpacity) << "at " << p.at;
    }
    EXPECT_THAT(effectTimes("sounds/welcome.mp3"), AtTimes({0.5}));
}

TEST_F(MainMenuTest, PuppiesBreatheFromTheStartThenPlayTheirIdleCycle) {
    start();
    // The fixture's puppies hold 10 after "ani1", -10 after "ani2" and end "Breathing" at 5.
    struct Probe {
        double at;
        float dog1, dog2;
    };
    // Rounds of 10.713 s from 0.5 s: "Breathing" at 1.5, "ani1"/"ani2" at 5.0, swapped at 8.333.
    for (Probe p : {Probe{5.6, 10, -10}, Probe{8.95, -10, 10}, Probe{12.8, 5, 5},
                    Probe{16.3, 10, -10}}) {
        // Each probe falls about 0.6 s after an animation starts, when its value has settled. The
        // last two are in the second round: 1.5 + 10.713 = 12.213 for "Breathing", read at 12.8,
        // and 5.0 + 10.713 = 15.713 for "ani1"/"ani2", read at 16.3.
        advanceTo(p.at);
        EXPECT_NEAR(node("Dog1")->rotation(), p.dog1, 1e-3) << "at " << p.at;
        EXPECT_NEAR(node("Dog2")->rotation(), p.dog2, 1e-3) << "at " << p.at;
    }
}

TEST_F(MainMenuTest, TitleGreetsOnlyOnceItIsArmedAndThenOnceEveryTwoSeconds) {
    start();
    advanceTo(2.8);
    tap(kTitle);
    // The greeting of the entry sequence is traced as "sounds/welcome.mp3", a different name, so
    // it does not count here.
    EXPECT_TRUE(effectTimes("welcome.mp3").empty()) << "the title is armed at 2.9 s";

    advanceTo(3.0);
    tap(kTitle);
    ASSERT_EQ(effectTimes("welcome.mp3").size(), 1u);
    // The two seconds run from when the greeting played, not from the tap, so the later step is
    // measured from the traced time.
    double greeted = effectTimes("welcome.mp3")[0];
    advance(1.0);
    tap(kTitle);
    EXPECT_EQ(effectTimes("welcome.mp3").size(), 1u) << "a second touch within 2 s plays nothing";
    advanceTo(greeted + 2.0);
    tap(kTitle);
    EXPECT_EQ(effectTimes("welcome.mp3").size(), 2u);
}

TEST_F(MainMenuTest, RateUsYesOpensTheStorePageOfTheBuildsPackage) {
    engine->buildSettings[build::kStorePackage] = "org.example.pup";
    start();
    advanceTo(1.5);
    tap(kRateUs);
    EXPECT_FALSE(reactsTo(kNowhere)) << "busy while the popup comes in";
    advance(0.5);
    EXPECT_EQ(node("rateusland")->opacity(), 255);

    tap(kRateUsYes);
    // The package set in the build settings ends up as the id of the market address.
    EXPECT_EQ(platformRec->opened, std::vector<std::string>{"market://details?id=org.example.pup"});
    ASSERT_EQ(countOf("open_url"), 1u);
    EXPECT_FALSE(reactsTo(kNowhere)) << "busy while the popup goes";
    advance(0.5);
    EXPECT_EQ(node("rateusland")->opacity(), 0);
    EXPECT_TRUE(reactsTo(kNowhere));
    // The popup is gone, but the tap still goes to the place of its yes button; an unchanged count
    // shows that the handler no longer answers.
    tap(kRateUsYes);
    EXPECT_EQ(countOf("open_url"), 1u) << "yes is disarmed after use";
}

TEST_F(MainMenuTest, RateUsNoClosesThePopupAndStaysArmedAfterYes) {
    start();
    advanceTo(1.5);
    tap(kRateUs);
    advance(0.5);
    tap(kRateUsNo);
    EXPECT_FALSE(reactsTo(kNowhere));
    advance(0.5);
    EXPECT_EQ(node("rateusland")->opacity(), 0);
    EXPECT_TRUE(platformRec->opened.empty());
    tap(kRateUsNo);
    // An accepted "no" makes the screen busy, as the check after the first one shows. A reaction
    // here therefore means that the second tap was not accepted.
    EXPECT_TRUE(reactsTo(kNowhere)) << "no is disarmed after use: it no longer makes the screen busy";

    tap(kRateUs);
    advance(0.5);
    tap(kRateUsYes);
    advance(0.5);
    tap(kRateUsNo);
    EXPECT_FALSE(reactsTo(kNowhere)) << "after yes, no is still armed";
}

TEST_F(MainMenuTest, PlayLeavesForTheLevelSelectionAfterOneAndAHalfSeconds) {
    start();
    advanceTo(1.5);
    tap(kPlay);
    // The traced time of the first sound is the base for the checks below; at() throws if the tap
    // made no sound.
    double pressed = effectTimes("sounds/selection.mp3").at(0);
    EXPECT_FALSE(keys::firstLoad.get());
    // With every listener gone, the second tap below has nothing to reach.
    EXPECT_EQ(engine->events.listenerCount(), 0u);
    EXPECT_GE(countOf("effects_stop_all"), 1u);

    tap(kPlay);
    EXPECT_EQ(effectTimes("sounds/selection.mp3").size(), 1u) << "a second touch does nothing";
    // 0.05 s before the switch: "outGoing" must be over while the title is still the running
    // scene.
    advanceTo(pressed + 1.45);
    EXPECT_FALSE(engine->inTransition());
    EXPECT_NEAR(node("playBtn")->scaleX(), 0.0f, 1e-3) << "\"outGoing\" has played";

    const double switched = pressed + 1.5;
    advanceTo(switched);
    EXPECT_TRUE(engine->inTransition());
    // The sound plays twice, once for the touch and once at the switch; the second entry does not
    // come from the second tap.
    EXPECT_THAT(effectTimes("sounds/selection.mp3"), AtTimes({pressed, switched}));
    ASSERT_EQ(countOf("scene"), 2u);
    EXPECT_EQ(trace.of("scene")[1]["name"], "GamePlaySceneSelection");
    advance(0.5);
    EXPECT_EQ(screen(), "GamePlaySceneSelection");
}

TEST_F(MainMenuTest, SoundButtonAtTheBottomRightSwitchesTheMusic) {
    start();
    tap({760, 35});
    EXPECT_FALSE(keys::soundState.get());
    EXPECT_EQ(soundPicture(), "soundOff.png");
}

}  // namespace
