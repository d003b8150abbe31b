// The promotion road end to end: the more-apps feed and its pictures from a real server on loopback,
// into the store and the writable folder, then onto a more-apps page whose slot opens the stored link.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/BuildSettings.h"
#include "app/Keys.h"
#include "engine/core/Sprite.h"
#include "engine/net/curl/CurlNetwork.h"
#include "promotion/GamePlay.h"
#include "promotion/Promotion.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FeedServer.h"

namespace {

nlohmann::json moreAppsRoutes() {
    nlohmann::json routes = {
        {"/mobileGameAd2.xml", {{"file", "mobileGameAd2.xml"}, {"template", true}, {"content_type", "text/xml"}}}};
    for (int i = 0; i < GamePlay::kSlots; ++i) {
        std::string file = "more" + std::to_string(i) + ".jpg";
        routes["/pics/" + file] = {{"file", file}, {"content_type", "image/jpeg"}};
    }
    return routes;
}

class MoreAppsFeedTest : public eng::test::EngineTest {
protected:
    MoreAppsFeedTest() : EngineTest(eng::curlNetwork()), server(moreAppsRoutes(), PUPPY_TEST_DATA "/feeds") {
        engine->buildSettings[build::kMoreAppsFeedUrl] = server.url("/mobileGameAd2.xml");
        engine->buildSettings[build::kBannerFeedUrl] = server.url("/mobileGameAd.xml");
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

    auto scene = eng::Scene::create();
    eng::Layer* host = scene->addChild(std::make_unique<eng::Layer>());
    engine->runWithScene(std::move(scene));
    eng::Node* page = host->addChild(GamePlay::scene(1, 2), 31);
    advance(1.0);  // "showScreen" brings the first screen in

    auto* first = dynamic_cast<eng::Sprite*>(page->find("exitAd_0"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->imageName(), keys::moreAppImagePath(0).get()) << "the slot shows the downloaded picture";
    tap(first->worldBoundingBox().center());
    ASSERT_EQ(trace.of("open_url").size(), 1u);
    EXPECT_EQ(trace.of("open_url")[0]["url"], keys::moregamelinkget(0).get());
    EXPECT_EQ(keys::moregamelinkget(0).get(), "market://details?id=com.puppysalon.friend0");
}

}  // namespace
