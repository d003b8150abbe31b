// The more-apps page on the small page file of tests/data/moreapps, whose geometry the tests know
// (design space): close 800..900 x 500..600, next 800..900 x 420..520 (the two overlap at
// y 500..520), back 60..160 x 270..370, slot i 60 x 60 centred at (100 + 70 i, 150). Its "showScreen"
// shows close, next and slots 0..5; "nextScreen" back and slots 6..10; "Empty" nothing.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Keys.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Sprite.h"
#include "front/GamePlaySceneSelection.h"
#include "front/MainMenu.h"
#include "promotion/GamePlay.h"
#include "tests/game/FrontTest.h"

using namespace front_test;

namespace {

constexpr Vec2 kClose{850, 560};
constexpr Vec2 kNext{850, 460};
// y 510 lies in both close (500..600) and next (420..520). kClose at y 560 and kNext at y 460 stay
// out of the shared strip, so each of them hits one button.
constexpr Vec2 kCloseAndNext{850, 510};
constexpr Vec2 kBack{110, 320};
// Nothing of the page, nor of the title and selection fixtures, lies there.
constexpr Vec2 kAway{400, 600};
const char* const kPageDir = PUPPY_TEST_DATA "/moreapps";

// Slots are 60 wide at steps of 70, which leaves a gap of 10: slot 0 covers x 70..130 and slot 1
// begins at 140. A tap on a centre therefore hits one slot unless a test moves a part.
Vec2 slot(int i) { return {100.0f + 70.0f * float(i), 150}; }

// Long enough for any of the small page file's animations (10 frames at 60 fps) to finish.
constexpr double kAnimationDone = 0.3;

// Turns each recorded ad call into its name and kind, such as "hideAd 1", in the order made, so a
// test can compare the whole sequence at once.
std::vector<std::string> adCalls(const eng::test::TraceRecorder& trace) {
    std::vector<std::string> out;
    for (auto& e : trace.of("ad")) out.push_back(e["call"].get<std::string>() + " " + std::to_string(e["kind"].get<int>()));
    return out;
}

class MoreAppsTest : public FrontTest {
protected:
    // The search path has to be in place before open() builds the page, or the small page file
    // would not be found.
    MoreAppsTest() { engine->files.addSearchPath(kPageDir); }

    // A plain screen with the page laid over it, as the screens add it.
    GamePlay* open() {
        auto scene = eng::Scene::create();
        // The scene owns the layer and the layer owns the page; host and page only point at them,
        // and stay valid while that scene lives.
        host = scene->addChild(std::make_unique<eng::Layer>());
        page = host->addChild(GamePlay::scene(1, 2), 31);
        engine->runWithScene(std::move(scene));
        advance(kAnimationDone);
        return page;
    }
    eng::Node& part(const std::string& name) const { return eng::requireChild(*pageRoot(), name); }
    // The page's first child is the root of its page file, and the buttons and slots are children
    // of that root. Works only after open() has set the page.
    eng::Node* pageRoot() const { return page->children().front().get(); }
    // Looks at each child's own visible flag and keeps the order of the tree, so a list compared
    // with the result must follow the order of the page file.
    std::vector<std::string> visibleParts() const {
        std::vector<std::string> out;
        for (auto& child : pageRoot()->children())
            if (child->visible()) out.push_back(child->name());
        return out;
    }
    std::vector<std::string> openedUrls() const {
        std::vector<std::string> out;
        for (auto& e : trace.of("open_url")) out.push_back(e["url"]);
        return out;
    }
    // The engine's log line for every address it was handed and refused.
    size_t refusedUrls() const {
        size_t n = 0;
        for (auto& e : trace.of("log")) n += e["tag"] == "OpenUrl";
        return n;
    }
    size_t writesOf(const std::string& key) const {
        size_t n = 0;
        for (auto& e : trace.of("set")) n += e["key"] == key;
        return n;
    }
    // The position in LINKS is the slot number. Slots beyond the end of the list are left as they
    // were: seven links write slots 0 to 6 and do not touch 7 to 10.
    void storeLinks(const std::vector<std::string>& links) {
        for (int i = 0; i < int(links.size()); ++i) keys::moregamelinkget(i).set(links[i]);
    }

    eng::Layer* host = nullptr;
    GamePlay* page = nullptr;
};

// Both lists are in the small page file's child order, because visibleParts() is compared with
// them element by element. The close button is on both screens.
const std::vector<std::string> kFirstScreen = {"crossbtn", "nextbtn", "exitAd_0", "exitAd_1", "exitAd_2",
                                               "exitAd_3", "exitAd_4", "exitAd_5"};
const std::vector<std::string> kSecondScreen = {"crossbtn", "backbtn", "exitAd_6", "exitAd_7",
                                                "exitAd_8", "exitAd_9", "exitAd_10"};

TEST_F(MoreAppsTest, BuildingHidesTheBannerMarksItAndBringsTheFirstScreenIn) {
    open();
    size_t feedRequests = 0;
    for (auto& e : trace.of("log")) feedRequests += e["tag"] == "Promotion" && e["text"] == "1 callforMoreApps";
    EXPECT_EQ(feedRequests, 1u) << "the page asks the promotion client for the feed again";
    EXPECT_THAT(adCalls(trace), testing::ElementsAre("hideAd 1"));
    EXPECT_TRUE(keys::hidetestbaanner.get());
    EXPECT_FALSE(page->picturesAreReady());
    // With the anchor in the middle, a 960 x 640 root at (480, 320) starts at 480 - 960 / 2 = 0
    // and 320 - 640 / 2 = 0, which is the origin checked below.
    EXPECT_EQ(pageRoot()->position(), (Vec2{480, 320}));
    EXPECT_EQ(pageRoot()->anchor(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(pageRoot()->globalZ(), 3.0f);
    EXPECT_EQ(pageRoot()->worldBoundingBox().origin, (Vec2{0, 0})) << "the 960 x 640 root covers the screen";
    EXPECT_EQ(visibleParts(), kFirstScreen);
}

TEST_F(MoreAppsTest, NextAndBackSwitchScreensAsOftenAsTheChildLikes) {
    open();
    // The second round shows that each animation can be played again after the other has run.
    for (int round = 0; round < 2; ++round) {
        tap(kNext);
        advance(kAnimationDone);
        EXPECT_EQ(visibleParts(), kSecondScreen) << round;
        tap(kBack);
        advance(kAnimationDone);
        EXPECT_EQ(visibleParts(), kFirstScreen) << round;
    }
    tap(kBack);
    EXPECT_EQ(visibleParts(), kFirstScreen) << "a hidden back button is not tested";
}

TEST_F(MoreAppsTest, CloseStoresTheFlagsAsksForTheBannerAndOpensTheGateHalfASecondLater) {
    // Starts the gate shut, so that the true found later can only have been written after this
    // point.
    keys::touchState.set(false);
    open();
    // The tap is handled on the next tick, not at the current time, so the half second is counted
    // from one tick ahead.
    const double closedAt = engine->time() + eng::Engine::kTick;
    tap(kClose);
    EXPECT_TRUE(keys::MoreAppClick.get());
    EXPECT_FALSE(keys::hidetestbaanner.get());
    EXPECT_THAT(adCalls(trace), testing::ElementsAre("hideAd 1", "loadAd 1", "showAd 1"));
    EXPECT_TRUE(visibleParts().empty()) << "\"Empty\" leaves nothing to touch";

    advanceTo(closedAt + 0.45);
    EXPECT_FALSE(keys::touchState.get());
    advanceTo(closedAt + 0.55);
    EXPECT_TRUE(keys::touchState.get());
    std::vector<double> gateTimes;
    for (auto& e : trace.of("set"))
        if (e["key"] == "touchState" && e["value"] == true) gateTimes.push_back(e["t"]);
    // The matcher takes the whole list, so this also proves that the gate was opened once and not
    // again on a later tick.
    EXPECT_THAT(gateTimes, AtTimes({closedAt + 0.5}));

    // The closed page stays in the tree and keeps listening, but nothing of it is there to touch.
    EXPECT_EQ(page->parent(), host);
    // The flag is already true and could not show a second close. The count of writes can, and so
    // can the ad calls, which must stay at the three made so far.
    const size_t clickWrites = writesOf("MoreAppClick");
    tap(kClose);
    tap(kNext);
    EXPECT_EQ(writesOf("MoreAppClick"), clickWrites);
    EXPECT_EQ(countOf("ad"), 3u);
    EXPECT_TRUE(visibleParts().empty());
}

TEST_F(MoreAppsTest, APointInSeveralHitAreasRunsEveryTestInOrderEachSeeingTheEarlierOnes) {
    // The flag is set before open() because the page settles at building time whether its slots
    // react; setting it later has no effect on that page.
    keys::downloadmoreapps.set(true);
    storeLinks({"https://games.example/zero", "https://games.example/one", "", "", "", "",
                "https://games.example/six"});
    open();
    // Two slots under one point both open their links, in slot order.
    part("exitAd_1").setPosition(slot(0) + Vec2{20, 0});
    // Slot 1 now sits at x 120 and covers 90..150, while slot 0 covers 70..130. The tap at x 125
    // is inside both.
    tap(slot(0) + Vec2{25, 0});
    EXPECT_THAT(openedUrls(), testing::ElementsAre("https://games.example/zero", "https://games.example/one"));

    // Next, then the slots: "nextScreen" has already shown slot 6 when the slots are tested.
    part("exitAd_6").setPosition(kNext);
    tap(kNext);
    EXPECT_EQ(openedUrls().back(), "https://games.example/six");

    // Close, then next: "Empty" has already hidden the next button, so only the close acts.
    tap(kBack);
    advance(kAnimationDone);
    // Slot 6 still sits on kNext but reaches only up to y 490, so this point at y 510 touches just
    // the two buttons. Had next acted as well, the second screen's parts would be visible after
    // the wait.
    tap(kCloseAndNext);
    EXPECT_TRUE(keys::MoreAppClick.get());
    advance(kAnimationDone);
    EXPECT_TRUE(visibleParts().empty());
}

TEST_F(MoreAppsTest, SlotsHandTheirLinksOverSlotsEightToTenOnlyWhenNotEmpty) {
    keys::downloadmoreapps.set(true);
    // Eleven entries, one per slot: 0, 1 and 10 lead somewhere, 2 to 9 are empty.
    storeLinks({"https://games.example/0", "market://details?id=game.one", "", "", "", "", "", "", "", "",
                "https://games.example/10"});
    open();
    ASSERT_TRUE(page->picturesAreReady());
    EXPECT_EQ(part("exitAd_0").opacity(), 255) << "a tile that leads somewhere is drawn in full";
    for (int i : {0, 1, 3}) tap(slot(i));
    tap(kNext);
    advance(kAnimationDone);
    for (int i : {7, 8, 9, 10}) tap(slot(i));
    EXPECT_THAT(openedUrls(), testing::ElementsAre("https://games.example/0", "market://details?id=game.one",
                                                   "https://games.example/10"));
    // Slots 3 and 7 handed their empty links over (the engine drops them with a log line); 8 and 9 did not.
    EXPECT_EQ(refusedUrls(), 2u);
}

TEST_F(MoreAppsTest, WithoutDownloadedPicturesTheTilesAreFadedAndTouchingThemDoesNothing) {
    // Slots 0 and 8 do have links, so it is the unset download flag, not a missing link, that
    // keeps them from opening.
    storeLinks({"https://games.example/0", "", "", "", "", "", "", "", "https://games.example/8"});
    open();
    for (int i = 0; i < GamePlay::kSlots; ++i) {
        const eng::Node& tile = part("exitAd_" + std::to_string(i));
        EXPECT_LT(tile.opacity(), 128) << "tile " << i << " looks like a button that does nothing";
        EXPECT_LT(tile.color().r, 200) << i;
    }
    EXPECT_EQ(part("nextbtn").opacity(), 255);
    tap(slot(0));
    tap(slot(3));
    tap(kNext);
    advance(kAnimationDone);
    tap(slot(8));
    EXPECT_TRUE(openedUrls().empty());
    // Slot 3 has an empty link, which a page with pictures would hand over and the engine would
    // log. No such line here means the slot was not acted on at all.
    EXPECT_EQ(refusedUrls(), 0u);
    EXPECT_EQ(visibleParts(), kSecondScreen) << "the buttons work as usual";
    // A feed that arrives while the page is up does not change it.
    keys::downloadmoreapps.set(true);
    tap(slot(8));
    EXPECT_TRUE(openedUrls().empty());
}

TEST_F(MoreAppsTest, OnlyATouchDownActsMovesAndLiftsDoNot) {
    open();
    down(kAway);
    move(kClose);
    up(kClose);
    // Each phase gets its own tick, so the cancel over the next button arrives as a separate event
    // after the touch has begun elsewhere.
    engine->queueTouch(eng::TouchPhase::Began, 1, kAway);
    tick();
    engine->queueTouch(eng::TouchPhase::Cancelled, 1, kNext);
    tick();
    EXPECT_EQ(writesOf("MoreAppClick"), 0u);
    EXPECT_EQ(visibleParts(), kFirstScreen);
}

TEST_F(MoreAppsTest, DownloadedPicturesReplaceTheSlotsPicturesAndKeepTheirCards) {
    // One picture arrived as a real file, one path names nothing, one file is not a picture.
    const std::string arrived = (dataDir / "moregameName0.jpg").string();
    std::filesystem::create_directories(dataDir);
    // A PNG of 40 x 20 under a .jpg name. The sizes tell the two pictures apart: the texture must
    // report 40 x 20 while the sprite keeps the slot's 60 x 60.
    std::filesystem::copy_file(PUPPY_TEST_DATA "/content/box.png", arrived);
    const std::string garbage = (dataDir / "moregameName2.jpg").string();
    std::ofstream(garbage) << "<html>not a picture</html>";
    keys::moreAppImagePath(0).set(arrived);
    keys::moreAppImagePath(1).set((dataDir / "moregameName1.jpg").string());
    keys::moreAppImagePath(2).set(garbage);
    keys::downloadmoreapps.set(true);
    open();

    auto& shown = dynamic_cast<eng::Sprite&>(part("exitAd_0"));
    EXPECT_EQ(shown.imageName(), arrived);
    ASSERT_NE(shown.texture(), nullptr);
    EXPECT_EQ(shown.texture()->width(), 40);
    EXPECT_EQ(shown.texture()->height(), 20);
    EXPECT_EQ(shown.contentSize().width, 60.0f) << "the picture is shown over the slot's card";
    EXPECT_EQ(shown.contentSize().height, 60.0f);
    // Three ways to have no usable picture: slot 1's path names no file, slot 2's file cannot be
    // decoded, and slot 3 was given no path here. Each must fall back to the card.
    for (const char* kept : {"exitAd_1", "exitAd_2", "exitAd_3"}) {
        auto& slotSprite = dynamic_cast<eng::Sprite&>(part(kept));
        EXPECT_EQ(slotSprite.imageName(), "promotion/card.png") << kept;
        EXPECT_EQ(slotSprite.texture()->width(), 60) << kept;
    }
}

TEST_F(MoreAppsTest, ThePageFilesAnimationsLeaveOnlyTheirOwnScreenTouchable) {
    engine->files.setAssetRoot(PUPPY_ASSETS_DIR);
    const char* file = "promotion/moreappPromotionland.csb";
    // Whether a child of the page can be hit anywhere on screen.
    auto touchable = [](const eng::Node& n) {
        // The box must overlap the 960 x 640 screen, not just meet its edge: a part that ends at x
        // 0 or begins at x 960 does not count. Animations may move a part away or shrink it to
        // nothing without clearing its visible flag.
        eng::Rect box = n.worldBoundingBox();
        return n.visible() && !box.empty() && box.minX() < 960 && box.minY() < 640 && box.maxX() > 0 &&
               box.maxY() > 0;
    };
    auto touchableParts = [&](const eng::Node& root) {
        std::vector<std::string> out;
        for (auto& child : root.children())
            if (child->name() != "dim" && child->name() != "panel" && touchable(*child)) out.push_back(child->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The lists above follow the small file's order, so both sides are sorted to compare only
    // which parts can be touched.
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };

    // A separate copy of the file, held at frame 0, because open() runs the clock on and would
    // already have brought the first screen in.
    auto notYetIn = eng::requireNode(file);
    eng::requireTimeline(*notYetIn, file)->pauseAt(0);
    EXPECT_TRUE(touchableParts(*notYetIn).empty()) << "frame 0 is the page not yet in";

    open();
    advance(1.0);
    EXPECT_EQ(touchableParts(*pageRoot()), sorted(kFirstScreen));
    // Taps go to the middle of the part's current box, since the constants at the top describe the
    // small file's geometry only.
    tap(part("nextbtn").worldBoundingBox().center());
    advance(1.0);
    EXPECT_EQ(touchableParts(*pageRoot()), sorted(kSecondScreen));
    tap(part("backbtn").worldBoundingBox().center());
    advance(1.0);
    EXPECT_EQ(touchableParts(*pageRoot()), sorted(kFirstScreen));
    tap(part("crossbtn").worldBoundingBox().center());
    advance(1.0);
    EXPECT_TRUE(touchableParts(*pageRoot()).empty());
    EXPECT_EQ(pageRoot()->child("panel")->worldBoundingBox().size.width, 0.0f);
}

// The screens that open the page: busy while it is up, touchable again within 2 s of its closing.
class MoreAppsHostTest : public MoreAppsTest {
protected:
    // Gives the screen's more-apps button a size, as the scene file's animation would.
    void showButton(const char* name) {
        node(name)->setVisible(true);
        node(name)->setScale(1);
    }
    // Returns the first page in child order, or null if there is none. Closed pages stay in the
    // tree, so after a second opening this would still find the older one.
    GamePlay* pageIn(eng::Node& layer) const {
        for (auto& child : layer.children())
            if (auto* p = dynamic_cast<GamePlay*>(child.get())) return p;
        return nullptr;
    }
    eng::Node& layer() const { return *engine->runningScene()->children().front(); }
    // The title moves "sparkle" to a touch it accepts. Resetting it to (0, 0) first keeps an
    // earlier touch at P from passing for a new one, so P must not be (0, 0) itself.
    bool titleReactsTo(Vec2 p) {
        node("sparkle")->setPosition(0, 0);
        tap(p);
        return node("sparkle")->position() == p;
    }
};

TEST_F(MoreAppsHostTest, TheTitleWaitsForThePageAndRearmsAtItsNextTwoSecondPoll) {
    keys::cookiesShow.set(true);
    engine->runWithScene(MainMenu::createScene());
    advance(3.0);
    showButton("moreFun");
    const double openedAt = engine->time() + eng::Engine::kTick;
    tap({655, 45});
    GamePlay* opened = pageIn(layer());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->localZ(), 31);
    EXPECT_FALSE(keys::MoreAppClick.get());
    EXPECT_THAT(effectTimes("sounds/selection.mp3"), AtTimes({openedAt}));

    EXPECT_FALSE(titleReactsTo(kAway)) << "busy while the page is up";
    // Shut by hand so that the check at 4.05 s proves the page opened it. That happens about 3 s
    // after opening, half a second after the close, yet the title still ignores touches at 3.9 s:
    // the gate alone does not arm it again.
    keys::touchState.set(false);
    // The poll at 2 s has already found the page open, so a close at 2.5 s is not noticed until
    // the next one at 4 s.
    advanceTo(openedAt + 2.5);
    tap(kClose);  // the page gets the touch the title ignores
    EXPECT_TRUE(keys::MoreAppClick.get());
    advanceTo(openedAt + 3.9);
    EXPECT_FALSE(titleReactsTo(kAway)) << "not before the poll at 4 s";
    advanceTo(openedAt + 4.05);
    EXPECT_TRUE(keys::touchState.get());
    EXPECT_TRUE(titleReactsTo(kAway));
    tap({655, 45});
    EXPECT_EQ(effectTimes("sounds/selection.mp3").size(), 2u) << "the more-fun button is armed again";
    size_t pages = 0;
    for (auto& child : layer().children()) pages += dynamic_cast<GamePlay*>(child.get()) != nullptr;
    EXPECT_EQ(pages, 2u) << "the closed page stays; a new one is laid on top";
}

TEST_F(MoreAppsHostTest, TheSelectionIgnoresTouchesUntilItsPollReadsThePageClosed) {
    engine->runWithScene(GamePlaySceneSelection::createScene());
    advance(6.0);
    showButton("apppromotionbtn");
    const double openedAt = engine->time() + eng::Engine::kTick;
    tap({900, 580});
    ASSERT_NE(pageIn(layer()), nullptr);
    EXPECT_EQ(pageIn(layer())->localZ(), 31);
    EXPECT_FALSE(keys::MoreAppClick.get());

    tap(kHome);
    EXPECT_EQ(screen(), "GamePlaySceneSelection") << "busy while the page is up";
    // Closing at 1 s puts the close before the first poll. The gate opens at about 1.5 s, but the
    // home button stays dead at 1.9 s and works at 2.05 s, just after the poll.
    advanceTo(openedAt + 1.0);
    tap(kClose);
    advanceTo(openedAt + 1.9);
    tap(kHome);
    EXPECT_EQ(screen(), "GamePlaySceneSelection") << "not before the poll at 2 s";
    advanceTo(openedAt + 2.05);
    tap(kHome);
    advance(1.0);
    EXPECT_EQ(screen(), "MainMenu");
}

}  // namespace
