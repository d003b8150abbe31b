// The promotion road end to end: the more-apps feed and its pictures from a real server on loopback,
// into the store and the writable folder, then onto a more-apps page whose slot opens the stored link.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/BuildSettings.h"
#include "app/Keys.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Sprite.h"
#include "engine/net/curl/CurlNetwork.h"
#include "promotion/GamePlay.h"
#include "promotion/Promotion.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FeedServer.h"

namespace {

// The more-apps feed FEED (a file of tests/data/feeds) and the eleven pictures it may point at.
nlohmann::json moreAppsRoutes(const std::string& feed) {
    nlohmann::json routes = {{"/mobileGameAd2.xml", {{"file", feed}, {"template", true}, {"content_type", "text/xml"}}}};
    for (int i = 0; i < GamePlay::kSlots; ++i) {
        std::string file = "more" + std::to_string(i) + ".jpg";
        routes["/pics/" + file] = {{"file", file}, {"content_type", "image/jpeg"}};
    }
    return routes;
}

class MoreAppsFeedTest : public eng::test::EngineTest {
protected:
    explicit MoreAppsFeedTest(const std::string& feed = "mobileGameAd2.xml")
        : EngineTest(eng::curlNetwork()), server(moreAppsRoutes(feed), PUPPY_TEST_DATA "/feeds") {
        engine->buildSettings[build::kMoreAppsFeedUrl] = server.url("/mobileGameAd2.xml");
        engine->buildSettings[build::kBannerFeedUrl] = server.url("/mobileGameAd.xml");
        engine->buildSettings[build::kParentsGate] = "off";  // the slots themselves are tested here
        build::applyDefaults();
    }
    // Ticks until DONE holds and nothing is in flight, for at most ten seconds of real time: the
    // transfers are real.
    bool tickUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            tick();
            if (done() && engine->net().inFlight() == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // The more-apps page laid over a plain screen, its first screen of games in.
    eng::Node* openPage() {
        auto scene = eng::Scene::create();
        eng::Layer* host = scene->addChild(std::make_unique<eng::Layer>());
        engine->runWithScene(std::move(scene));
        eng::Node* page = host->addChild(GamePlay::scene(1, 2), 31);
        advance(1.0);  // "showScreen" brings the first screen in
        return page;
    }

    eng::test::FeedServer server;
};

TEST_F(MoreAppsFeedTest, DownloadedPicturesShowOnThePageAndASlotOpensItsStoredLink) {
    ASSERT_TRUE(server.running());
    Promotion::shared().callforMoreApps();
    ASSERT_TRUE(tickUntil([] { return keys::downloadmoreapps.get(); })) << "the pictures never arrived";
    for (int i = 0; i < GamePlay::kSlots; ++i) {
        std::string path = keys::moreAppImagePath(i).get();
        EXPECT_EQ(path, engine->files.writablePath("moregameName" + std::to_string(i) + ".jpg"));
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        EXPECT_TRUE(keys::moreAppDownloadComplete(i).get()) << i;
    }

    eng::Node* page = openPage();
    auto* first = dynamic_cast<eng::Sprite*>(page->find("exitAd_0"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->imageName(), keys::moreAppImagePath(0).get()) << "the slot shows the downloaded picture";
    tap(first->worldBoundingBox().center());
    ASSERT_EQ(trace.of("open_url").size(), 1u);
    EXPECT_EQ(trace.of("open_url")[0]["url"], keys::moregamelinkget(0).get());
    EXPECT_EQ(keys::moregamelinkget(0).get(), "market://details?id=com.puppysalon.friend0");
}

class OneBadEntryFeedTest : public MoreAppsFeedTest {
protected:
    OneBadEntryFeedTest() : MoreAppsFeedTest("moreapps-one-bad-entry.xml") {}
};

// Game 4's picture is not http or https and its link is another store's; every other address comes
// with spaces and line breaks around it. The ten good slots show their pictures and open their links;
// slot 4 keeps the page's own picture and opens nothing.
TEST_F(OneBadEntryFeedTest, TheTenGoodSlotsWorkAndTheBadOneKeepsThePagesPictureAndOpensNothing) {
    constexpr int kBad = 4;
    constexpr int kSecondScreen = 6;  // the page file shows slots 6 to 10 after "nextScreen"
    ASSERT_TRUE(server.running());
    Promotion::shared().callforMoreApps();
    ASSERT_TRUE(tickUntil([] { return keys::downloadmoreapps.get(); })) << "the pictures never arrived";
    EXPECT_EQ(trace.of("download").size(), 10u);
    EXPECT_EQ(keys::moreAppImagePath(kBad).get(), "");
    EXPECT_EQ(keys::moregamelinkget(kBad).get(), "");
    EXPECT_FALSE(std::filesystem::exists(engine->files.writablePath("moregameName4.jpg")));

    auto pageFile = eng::requireNode("promotion/moreappPromotionland.csb");
    const std::string builtIn = dynamic_cast<eng::Sprite&>(eng::requireChild(*pageFile, "exitAd_4")).imageName();
    eng::Node* page = openPage();
    auto slot = [&](int i) { return dynamic_cast<eng::Sprite*>(page->find("exitAd_" + std::to_string(i))); };
    for (int i = 0; i < GamePlay::kSlots; ++i) {
        if (i == kSecondScreen) {
            tap(page->find("nextbtn")->worldBoundingBox().center());
            advance(1.0);
        }
        ASSERT_NE(slot(i), nullptr);
        const size_t opened = trace.of("open_url").size();
        tap(slot(i)->worldBoundingBox().center());
        if (i == kBad) {
            EXPECT_EQ(slot(i)->imageName(), builtIn) << "the slot keeps the page's picture";
            EXPECT_EQ(trace.of("open_url").size(), opened) << "the slot opens nothing";
            continue;
        }
        EXPECT_EQ(slot(i)->imageName(), keys::moreAppImagePath(i).get()) << i;
        ASSERT_EQ(trace.of("open_url").size(), opened + 1) << i;
        const std::string link = i == 10 ? "https://store.test/apps/lamb-farm"
                                         : "market://details?id=com.puppysalon.friend" + std::to_string(i);
        EXPECT_EQ(trace.of("open_url").back()["url"], link);
    }
}

}  // namespace
