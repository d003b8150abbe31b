#pragma once
// The promotion client against a fake network: requests and download tasks are recorded, and the test
// delivers their answers through the engine's post queue on the next tick, as the real one does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BuildSettings.h"
#include "app/Keys.h"
#include "engine/net/Network.h"
#include "promotion/Promotion.h"
#include "tests/support/EngineTest.h"

namespace promo_test {

inline const char* const kBannerUrl = "http://feeds.test/mobileGameAd.xml";
inline const char* const kMoreAppsUrl = "http://feeds.test/mobileGameAd2.xml";

class FakeHttp : public eng::HttpClient {
public:
    struct Request {
        std::string url;
        std::string tag;
        Handler handler;
    };
    void get(const std::string& url, const std::string& tag, Handler handler) override {
        if (onGet) onGet();
        requests.push_back({url, tag, std::move(handler)});
        calls.push_back("get " + url);
    }
    void setConnectTimeout(double seconds) override { calls.push_back("timeout " + std::to_string(int(seconds))); }

    std::vector<Request> requests;
    std::vector<std::string> calls;  // gets and time-outs, in order
    std::function<void()> onGet;     // runs as each request is sent
};

class FakeDownloader : public eng::Downloader {
public:
    struct Task {
        std::string url;
        std::string path;
        std::string id;
    };
    void createDownloadFileTask(const std::string& url, const std::string& path, const std::string& id) override {
        tasks.push_back({url, path, id});
    }
    void setOnFileTaskSuccess(Success handler) override { success = std::move(handler); }
    void setOnTaskError(Error handler) override { error = std::move(handler); }

    std::vector<Task> tasks;
    Success success;
    Error error;
};

class FakeNetwork : public eng::Network {
public:
    eng::HttpClient& http() override { return client; }
    std::shared_ptr<eng::Downloader> makeDownloader() override {
        ++downloadersMade;
        return downloader;
    }
    size_t inFlight() const override { return 0; }

    FakeHttp client;
    std::shared_ptr<FakeDownloader> downloader = std::make_shared<FakeDownloader>();
    int downloadersMade = 0;
};

class PromotionTest : public eng::test::EngineTest {
protected:
    PromotionTest()
        : eng::test::EngineTest([](const eng::NetworkHost&) { return std::make_unique<FakeNetwork>(); }),
          net(&static_cast<FakeNetwork&>(engine->net())) {
        engine->buildSettings[build::kBannerFeedUrl] = kBannerUrl;
        engine->buildSettings[build::kMoreAppsFeedUrl] = kMoreAppsUrl;
    }

    Promotion& promo() { return Promotion::shared(); }
    FakeHttp& http() { return net->client; }
    FakeDownloader& downloads() { return *net->downloader; }

    // Answers request N (in the order sent) with BODY on the next tick.
    void answer(size_t n, const std::string& body, bool ok = true, long code = 200) {
        ASSERT_LT(n, http().requests.size());
        eng::HttpResponse response;
        response.url = http().requests[n].url;
        response.tag = http().requests[n].tag;
        response.ok = ok;
        response.code = code;
        response.body = body;
        auto handler = http().requests[n].handler;
        engine->post([handler, response] { handler(response); });
        tick();
    }
    // Reports download task N as finished or failed on the next tick, to the handlers installed then.
    void finish(size_t n) {
        ASSERT_LT(n, downloads().tasks.size());
        auto task = downloads().tasks[n];
        engine->post([this, task] { downloads().success(task.url, task.path, task.id); });
        tick();
    }
    void fail(size_t n) {
        ASSERT_LT(n, downloads().tasks.size());
        auto task = downloads().tasks[n];
        engine->post([this, task] { downloads().error(task.url, task.path, task.id, "refused"); });
        tick();
    }
    // Settings writes traced since the test began, as "key" names.
    std::vector<std::string> keysWritten() const {
        std::vector<std::string> out;
        for (auto& e : trace.of("set")) out.push_back(e["key"]);
        return out;
    }

    FakeNetwork* net = nullptr;
};

// A banner feed with two games.
inline std::string bannerFeed(const std::string& portrait = "http://pics.test/p.jpg",
                              const std::string& landscape = "http://pics.test/l.jpg",
                              const std::string& link = "market://details?id=banner.game") {
    return "<name>Banner Game</name><name>Second</name><portrait>" + portrait + "</portrait><landscape>" +
           landscape + "</landscape><link>" + link + "</link><showAd>1</showAd>";
}

// A more-apps feed of NAMES games with PICTURES images and LINKS links (each numbered from 0).
inline std::string moreAppsFeed(int names = 11, int pictures = 11, int links = 11) {
    std::string feed = "<games>\n";
    for (int i = 0; i < names; ++i) feed += "<name>Game " + std::to_string(i) + "</name>\n";
    for (int i = 0; i < pictures; ++i) feed += "<image>http://pics.test/" + std::to_string(i) + ".jpg</image>\n";
    for (int i = 0; i < links; ++i) feed += "<link>market://details?id=game" + std::to_string(i) + "</link>\n";
    return feed + "<showAd>0</showAd></games>\n";
}

}  // namespace promo_test
