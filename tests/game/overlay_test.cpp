/*
 * Runs the loading overlay on simulated time and reads back the layer's children, the stored keys
 * and the traced ad calls. The fixture installs a Java side that counts as reachable, enter()
 * makes a scene current before it calls loadInterAd, and advance() or tick() then moves the clock,
 * so the times in the expectations count from that entry. With the default settings the
 * interstitial is asked for at 2.000 s and the overlay goes at 2.2 s. NoAdsOverlayTest swaps in a
 * Java side that reaches nothing and checks that the same call leaves the screen alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/Keys.h"
#include "engine/core/Menu.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"
#include "promotion/Root.h"
#include "promotion/loadAd.h"
#include "tests/support/EngineTest.h"

namespace {

// A Java side that takes every call, as the Android glue's does; the bridge traces each call itself.
class AndroidJava : public eng::JavaCalls {
public:
    void callStaticVoidInt(const std::string&, const std::string&, int32_t) override {}
    // True is what lets the overlay be built; with eng::NoJavaCalls in its place the same entry
    // leaves the layer without one.
    bool reachesJava() const override { return true; }
};

// A screen's layer entering the stage and showing the loading overlay at once, as the level
// selection and the levels do, on a platform that shows ads.
class OverlayTest : public eng::test::EngineTest {
protected:
    // Set in the constructor, so the Java side is in place before a test body calls enter(). A
    // derived fixture's constructor runs later and may replace it again.
    OverlayTest() { engine->java = std::make_unique<AndroidJava>(); }

    // The scene is made current first, so the overlay's timed steps start on a running screen. The
    // scene owns the layer: the returned pointer must not be used once that screen has gone.
    eng::Layer* enter(loadAd& music, eng::Menu* menu = nullptr) {
        auto scene = eng::Scene::create();
        eng::Layer* layer = scene->addChild(std::make_unique<eng::Layer>());
        engine->runWithScene(std::move(scene));
        music.loadInterAd(layer, menu);
        return layer;
    }

    // The overlay on LAYER (its z-order 33 child), or null once it is gone.
    static eng::Sprite* overlayOn(const eng::Node* layer) {
        // The z-order alone picks the child. A child at 33 that is not a sprite also gives null,
        // so these tests must put nothing else at 33 on the layer.
        for (auto& child : layer->children())
            if (child->localZ() == 33) return dynamic_cast<eng::Sprite*>(child.get());
        return nullptr;
    }
    // Found by type, not by place among the children. OVERLAY is read without a null check, so it
    // must still be there.
    static eng::ProgressBar* barOf(const eng::Sprite* overlay) {
        for (auto& child : overlay->children())
            if (auto* bar = dynamic_cast<eng::ProgressBar*>(child.get())) return bar;
        return nullptr;
    }

    // Ad bridge calls as "t call kind", t in seconds with three decimals.
    std::vector<std::string> adCalls() const {
        // Calls become text so that a whole sequence compares with one vector; three decimals also
        // absorb the rounding left by adding up frame times.
        std::vector<std::string> out;
        for (auto& e : trace.of("ad")) {
            char text[64];
            std::snprintf(text, sizeof text, "%.3f %s %d", e["t"].get<double>(),
                          e["call"].get<std::string>().c_str(), e["kind"].get<int>());
            out.push_back(text);
        }
        return out;
    }

    // A member and not a local of enter(), so it stays alive through the advance() calls that
    // follow the entry.
    loadAd music;
};

TEST_F(OverlayTest, BuildsOverTheScreenAndAsksForTheInterstitial) {
    eng::Layer* layer = enter(music);
    eng::Sprite* overlay = overlayOn(layer);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->imageName(), "promotion/Adloading/bg.png");
    EXPECT_EQ(overlay->anchor(), (eng::Vec2{0, 0}));
    EXPECT_EQ(overlay->position(), (eng::Vec2{0, 0}));
    EXPECT_EQ(overlay->globalZ(), 0.0f);
    // Asserted, not only expected, because children()[0] is read next.
    ASSERT_EQ(overlay->children().size(), 2u);
    auto* strip = dynamic_cast<eng::Sprite*>(overlay->children()[0].get());
    eng::ProgressBar* bar = barOf(overlay);
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(strip->imageName(), "promotion/Adloading/strip.png");
    EXPECT_EQ(strip->localZ(), 3);
    // The bar shares the strip's position and is drawn over it, 5 against 3.
    EXPECT_EQ(bar->localZ(), 5);
    EXPECT_FLOAT_EQ(strip->position().x, 480);
    EXPECT_FLOAT_EQ(strip->position().y, 102.4f);
    EXPECT_EQ(bar->position(), strip->position());
    EXPECT_EQ(bar->percentage(), 0);
    EXPECT_FALSE(keys::BigBannerload.get());
    EXPECT_TRUE(keys::isOnLoading.get());
    // Only the load goes out on entry; the show request waits for the clock.
    EXPECT_EQ(adCalls(), std::vector<std::string>{"0.000 loadAd 2"});
}

TEST_F(OverlayTest, BarFillsFromOneToTwoSecondsThenTheOverlayGoes) {
    eng::Layer* layer = enter(music);
    // The overlay owns the bar, so this pointer is good only until the removal at 2.2 s.
    eng::ProgressBar* bar = barOf(overlayOn(layer));
    // The fill takes the second from 1.0 to 2.0 s, so 1.5 s is half way and reads 50.
    advance(1.0);
    EXPECT_EQ(bar->percentage(), 0);
    advance(0.5);
    EXPECT_NEAR(bar->percentage(), 50, 0.01);
    EXPECT_TRUE(keys::isOnLoading.get());
    advance(0.5);
    EXPECT_EQ(bar->percentage(), 100);
    EXPECT_FALSE(keys::isOnLoading.get());
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"0.000 loadAd 2", "2.000 showAd 2"}));
    // Stops one frame short of the removal: 2.0 + 0.2 - 1/30 is about 2.167 s, and the tick()
    // below brings the clock to 2.2 s.
    advance(0.2 - 1.0 / 30);
    EXPECT_NE(overlayOn(layer), nullptr);
    EXPECT_FALSE(keys::BigBannerload.get());
    tick();
    EXPECT_EQ(overlayOn(layer), nullptr);
    EXPECT_TRUE(keys::BigBannerload.get());
    // Three idle seconds show that neither request is repeated.
    advance(3);
    EXPECT_EQ(adCalls().size(), 2u);
}

TEST_F(OverlayTest, ScreenMenuIsDisabledWhileTheOverlayIsUp) {
    auto menu = eng::Menu::create();
    // Taken before the menu is moved into the layer, since the unique_ptr is null after that.
    eng::Menu* screenMenu = menu.get();
    eng::Layer* layer = enter(music, screenMenu);
    layer->addChild(std::move(menu));
    EXPECT_FALSE(screenMenu->enabled());
    // 2.1 s lies between the show request at 2.0 s and the removal at 2.2 s: it is the removal
    // that enables the menu again.
    advance(2.1);
    EXPECT_FALSE(screenMenu->enabled());
    advance(0.1);
    EXPECT_TRUE(screenMenu->enabled());
}

TEST_F(OverlayTest, LeavingTheScreenBeforeTwoSecondsDropsTheShowRequest) {
    eng::Layer* layer = enter(music);
    advance(1.0);
    // The home button: the next screen fades in and the old one goes at 1.5 s with its actions.
    auto next = eng::Scene::create();
    next->addChild(std::make_unique<eng::Layer>());
    engine->replaceScene(std::move(next));
    // 1.4 s in all, still inside the fade, so the old layer may be read. After the next advance()
    // it is gone, and only the trace and the keys are checked.
    advance(0.4);
    EXPECT_NE(overlayOn(layer), nullptr) << "the overlay stays on its screen during the fade";
    advance(3);
    EXPECT_EQ(adCalls(), std::vector<std::string>{"0.000 loadAd 2"});
    EXPECT_FALSE(keys::BigBannerload.get()) << "the removal step went with the screen";
}

// A stored "show" of S asks for the interstitial S + 1 seconds after entering.
class OverlayShowTest : public OverlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(OverlayShowTest, StoredShowSetsWhenTheInterstitialIsAskedFor) {
    keys::show.set(GetParam());
    enter(music);
    // Long enough for the largest S here: 3 asks at 4.000 s.
    advance(6);
    char request[64];
    std::snprintf(request, sizeof request, "%.3f showAd 2", GetParam() + 1.0);
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"0.000 loadAd 2", request}));
}

INSTANTIATE_TEST_SUITE_P(Overlay, OverlayShowTest, ::testing::Values(0, 1, 3));

// A stored "show" outside 0..60 s (the Java side may store anything) is taken as the default 1: the
// largest int no longer overflows into an at-once request.
class OverlayShowOutOfRangeTest : public OverlayTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(OverlayShowOutOfRangeTest, IsTakenAsTheDefault) {
    keys::show.set(GetParam());
    enter(music);
    advance(6);
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"0.000 loadAd 2", "2.000 showAd 2"}));
}

// 61 and -1 are the nearest values outside the range on either side.
INSTANTIATE_TEST_SUITE_P(Overlay, OverlayShowOutOfRangeTest,
                         ::testing::Values(INT32_MAX, 61, -1, -2, INT32_MIN));

TEST_F(OverlayTest, StoredLoadIsOverwrittenSoTheBarAlwaysFillsInOneSecond) {
    keys::load.set(7);
    eng::Layer* layer = enter(music);
    // The 7 is replaced on entry, before any time passes, so a stored value cannot stretch the
    // fill.
    EXPECT_EQ(keys::load.get(), 1);
    eng::ProgressBar* bar = barOf(overlayOn(layer));
    advance(2.0);
    EXPECT_EQ(bar->percentage(), 100);
    advance(0.2);
    EXPECT_EQ(overlayOn(layer), nullptr);
}

// Use cases 1 and 2 ask for the interstitial; every use case takes the overlay away at 2.2 s.
class OverlayUseCaseTest : public OverlayTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(OverlayUseCaseTest, OverlayGoesAtTheSameTimeAndOnlyKnownUseCasesAskToShow) {
    auto [useCase, showRequest] = GetParam();
    keys::useCase.set(useCase);
    eng::Layer* layer = enter(music);
    advance(2.2 - 1.0 / 30);
    EXPECT_NE(overlayOn(layer), nullptr);
    // Cleared at 2.0 s for every use case, also for those that ask for no show.
    EXPECT_FALSE(keys::isOnLoading.get());
    tick();
    EXPECT_EQ(overlayOn(layer), nullptr);
    EXPECT_TRUE(keys::BigBannerload.get());
    advance(3);
    // The load request goes out whatever the use case, so one call is left when no show is asked
    // for.
    EXPECT_EQ(adCalls().size(), showRequest ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Overlay, OverlayUseCaseTest,
                         ::testing::Values(std::pair{1, true}, std::pair{2, true}, std::pair{0, false},
                                           std::pair{7, false}));

TEST_F(OverlayTest, EachScreenOfTwoEntriesInARowHasItsOwnOverlay) {
    eng::Layer* selection = enter(music);
    advance(0.5);
    // Each screen has its own loadAd, so the second entry does not touch the object that serves
    // the first.
    loadAd levelMusic;
    auto scene = eng::Scene::create();
    eng::Layer* level = scene->addChild(std::make_unique<eng::Layer>());
    engine->replaceScene(std::move(scene));
    levelMusic.loadInterAd(level, nullptr);
    EXPECT_NE(overlayOn(selection), nullptr);
    EXPECT_NE(overlayOn(level), nullptr);
    // The clock is now at 3.0 s. The selection's show was due at 2.0 s but its screen had gone by
    // then; the level's came at 0.5 + 2.0 = 2.5 s.
    advance(2.5);
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"0.000 loadAd 2", "0.500 loadAd 2", "2.500 showAd 2"}));
    advance(0.2);
    EXPECT_EQ(overlayOn(level), nullptr);
}

// The desktop: no Java VM, so no ad can be shown.
class NoAdsOverlayTest : public OverlayTest {
protected:
    // The base constructor has already installed AndroidJava; this replaces it. The engine's log
    // is passed in so that the refused calls leave a message there.
    NoAdsOverlayTest() { engine->java = std::make_unique<eng::NoJavaCalls>(engine->log); }
};

TEST_F(NoAdsOverlayTest, NothingIsShownOrAskedForAndTheMenuStaysUsable) {
    auto menu = eng::Menu::create();
    eng::Menu* screenMenu = menu.get();
    eng::Layer* layer = enter(music, screenMenu);
    layer->addChild(std::move(menu));
    EXPECT_EQ(overlayOn(layer), nullptr);
    EXPECT_TRUE(screenMenu->enabled());
    EXPECT_FALSE(keys::isOnLoading.get());
    advance(4);
    EXPECT_TRUE(adCalls().empty());
    ASSERT_EQ(trace.of("log").size(), 1u);
    EXPECT_EQ(trace.of("log")[0]["tag"], "loadAd") << "the trace says why no overlay came";
}

TEST_F(NoAdsOverlayTest, WithoutAJavaVmEachBridgeCallIsTracedAndLogged) {
    // The logged call starts with this class name, so it has to be set before the bridge is used.
    engine->buildSettings["activityClass"] = "com/puppysalon/game/AppActivity";
    Root::shared().hideAds(1);
    EXPECT_EQ(adCalls(), std::vector<std::string>{"0.000 hideAd 1"});
    auto logs = trace.of("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0]["text"].get<std::string>().find("com/puppysalon/game/AppActivity.hideAd(1)"),
              std::string::npos);
}

}  // namespace
