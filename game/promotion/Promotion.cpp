#include "promotion/Promotion.h"

#include <algorithm>
#include <cctype>

#include "app/BuildSettings.h"
#include "app/Keys.h"
#include "engine/base/Result.h"
#include "engine/core/Engine.h"

Promotion* Promotion::s_instance = nullptr;

namespace {
const char* const kLogTag = "Promotion";
const char* const kRequestTag = "Get Response";
const double kConnectTimeoutSeconds = 4;
// The more-apps page has eleven slots: eleven pictures, and names and links for at most eleven games
// (a feed of thousands of names must not grow the settings file without bound).
const size_t kMoreAppsPictures = 11;
const size_t kBannerPictures = 2;

eng::Log& logger() { return eng::engine().log; }

// The body as the text a C string of it would give: up to its first zero byte; empty when it failed.
std::string feedText(const eng::HttpResponse& response) {
    if (!response.ok) return {};
    return response.body.substr(0, response.body.find('\0'));
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

// No space, control character or DEL: an address of a feed is one token.
bool isOneToken(const std::string& address) {
    return std::none_of(address.begin(), address.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

// A picture is fetched only from http or https.
bool isPictureAddress(const std::string& address) {
    return isOneToken(address) && (startsWithNoCase(address, "http://") || startsWithNoCase(address, "https://"));
}

// A store link is opened by the page: http, https or a store page.
bool isStoreLink(const std::string& address) {
    return isPictureAddress(address) || (isOneToken(address) && startsWithNoCase(address, "market://"));
}

// ADDRESS without the spaces and line breaks around it, if it is then ACCEPTABLE; else empty, with a log
// line naming WHAT was refused.
std::string usableAddress(const std::string& address, bool (*acceptable)(const std::string&), const std::string& what) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const auto first = std::find_if_not(address.begin(), address.end(), space);
    const auto last = std::find_if_not(address.rbegin(), address.rend(), space).base();
    std::string trimmed = first < last ? std::string(first, last) : std::string();
    if (acceptable(trimmed)) return trimmed;
    logger().debug(kLogTag, what + " refused: \"" + address + "\"");
    return {};
}

// Success when a parsed banner feed can be used, else why not; its addresses are judged one by one.
eng::Result<void> checkBannerFeed(const Promotion& p) {
    if (p.bannerNames.size() < 2 || p.bannerPortraits.empty() || p.bannerLandscapes.empty() || p.bannerLinks.empty())
        return eng::Result<void>::failure("banner feed incomplete (two names, a portrait, a landscape and a link needed)");
    return eng::Result<void>::success();
}

// Success when a parsed more-apps feed can be used, else why not; its entries are judged one by one.
eng::Result<void> checkMoreAppsFeed(const Promotion& p) {
    if (p.moreNames.empty() || p.moreImages.size() < kMoreAppsPictures || p.moreLinks.size() < p.moreNames.size())
        return eng::Result<void>::failure("more-apps feed incomplete (eleven images and a link for every name needed)");
    return eng::Result<void>::success();
}

// Sends a GET for the feed at the build setting SETTING; the handler runs on the main loop.
// Nothing is asked when the network is switched off or the build has no address for the feed.
void requestFeed(const char* setting, void (Promotion::*handler)(const eng::HttpResponse&), Promotion* self) {
    const std::string url = build::get(setting);
    if (build::off(build::kNetwork) || url.empty()) {
        logger().debug(kLogTag, std::string("not asking for ") + setting + (url.empty() ? ": no address" : ": network off"));
        return;
    }
    eng::HttpClient& client = eng::engine().net().http();
    client.get(url, kRequestTag,
               [self, handler](const eng::HttpResponse& response) { (self->*handler)(response); });
    client.setConnectTimeout(kConnectTimeoutSeconds);
}
}  // namespace

// Ties the shared instance to the engine it was made on: it goes with that engine, so it never holds
// the downloader of a network that is gone. The app's one engine lives as long as the process.
struct Promotion::InstanceOfEngine {
    ~InstanceOfEngine() {
        delete s_instance;
        s_instance = nullptr;
    }
};

Promotion& Promotion::shared() {
    if (!s_instance) {
        s_instance = new Promotion();
        eng::engine().moduleState<InstanceOfEngine>();
    }
    return *s_instance;
}

Promotion::Promotion() : downloader(eng::engine().net().makeDownloader()) {}

void Promotion::callForLinks() {
    if (keys::downloadBigBanner.get()) return;
    requestFeed(build::kBannerFeedUrl, &Promotion::onHttpRequestCompletedBigBanner, this);
}

void Promotion::callforMoreApps() {
    logger().debug(kLogTag, "1 callforMoreApps");
    if (keys::downloadmoreapps.get()) {
        logger().debug(kLogTag, "2 more-apps pictures already downloaded");
        return;
    }
    logger().debug(kLogTag, "2 requesting the more-apps feed");
    requestFeed(build::kMoreAppsFeedUrl, &Promotion::onHttpRequestCompletedMoreApps, this);
    logger().debug(kLogTag, "3 more-apps feed requested");
}

void Promotion::onHttpRequestCompletedBigBanner(const eng::HttpResponse& response) {
    const std::string text = feedText(response);
    if (text.empty()) {
        logger().debug(kLogTag, "banner feed not received: " + response.error);
        return;
    }
    keys::rulesloadBiggerBannerResponce.set(text);
    const std::string feed = keys::rulesloadBiggerBannerResponce.get();
    bannerNames = getData(feed, "name");
    bannerPortraits = getData(feed, "portrait");
    bannerLandscapes = getData(feed, "landscape");
    bannerLinks = getData(feed, "link");
    bannerShowAd = getData(feed, "showAd");

    if (eng::Result<void> usable = checkBannerFeed(*this); !usable) {
        logger().debug(kLogTag, usable.error());
        return;
    }
    // As in the more-apps feed: an unusable link is stored empty and an unusable picture is not fetched.
    keys::gameName0.set(bannerNames[0]);
    keys::gameName1.set(bannerNames[1]);
    keys::BiggBannerlinkget0.set(usableAddress(bannerLinks[0], isStoreLink, "banner link"));
    keys::downloadBigBanner.set(false);
    downloadImageFromUrlForNewClient({usableAddress(bannerPortraits[0], isPictureAddress, "banner portrait"),
                                      usableAddress(bannerLandscapes[0], isPictureAddress, "banner landscape")},
                                     {"gameName0.jpg", "gameName1.jpg"}, "portrait1");
}

void Promotion::onHttpRequestCompletedMoreApps(const eng::HttpResponse& response) {
    const std::string text = feedText(response);
    if (text.empty()) {
        logger().debug(kLogTag, "more-apps feed not received: " + response.error);
        return;
    }
    keys::rulesloadMoreAppResponce.set(text);
    const std::string feed = keys::rulesloadMoreAppResponce.get();
    moreNames = getData(feed, "name");
    moreImages = getData(feed, "image");
    moreLinks = getData(feed, "link");
    moreShowAd = getData(feed, "showAd");

    if (eng::Result<void> usable = checkMoreAppsFeed(*this); !usable) {
        logger().debug(kLogTag, usable.error());
        return;
    }
    // An unusable link is stored empty, so its slot opens nothing; an unusable picture is not fetched,
    // so its slot keeps the page's own picture. Every other entry works.
    const size_t games = std::min(moreNames.size(), kMoreAppsPictures);
    for (size_t n = 0; n < games; ++n) {
        const std::string number = std::to_string(n);
        keys::moregameName(static_cast<int>(n)).set(moreNames[n]);
        const std::string link = usableAddress(moreLinks[n], isStoreLink, "more-apps link " + number);
        keys::moregamelinkget(static_cast<int>(n)).set(link);
    }
    keys::downloadmoreapps.set(false);
    std::vector<std::string> pictures, fileNames;
    for (size_t n = 0; n < kMoreAppsPictures; ++n) {
        const std::string number = std::to_string(n);
        pictures.push_back(usableAddress(moreImages[n], isPictureAddress, "more-apps picture " + number));
        fileNames.push_back("moregameName" + number + ".jpg");
    }
    downloadImageMoreAppFromUrl(pictures, fileNames, "moreappsimages");
}

std::vector<std::string> Promotion::getData(const std::string& document, const std::string& tag) {
    std::vector<std::string> values;
    const std::string open = "<" + tag;
    const std::string close = "</" + tag;
    size_t position = 0;
    for (;;) {
        const size_t start = document.find(open, position);
        if (start == std::string::npos) return values;
        const size_t bracket = document.find('>', start + open.size());
        if (bracket == std::string::npos) return values;
        const size_t value = bracket + 1;
        const size_t end = document.find(close, value);
        if (end == std::string::npos) return values;
        values.push_back(document.substr(value, end - value));
        position = end;
    }
}

void Promotion::downloadImageFromUrlForNewClient(const std::vector<std::string>& urls,
                                                 const std::vector<std::string>& fileNames, const std::string&) {
    startBatch(urls, fileNames, true);
}

void Promotion::downloadImageMoreAppFromUrl(const std::vector<std::string>& urls,
                                            const std::vector<std::string>& fileNames, const std::string&) {
    startBatch(urls, fileNames, false);
}

void Promotion::startBatch(const std::vector<std::string>& urls, const std::vector<std::string>& fileNames,
                           bool bannerBatch) {
    keys::laodingImages.set(true);
    const size_t count = std::min(urls.size(), fileNames.size());
    for (size_t n = 0; n < count; ++n) {
        const int i = static_cast<int>(n);
        // A picture without an address keeps no path, so no file of an earlier run stands in for it.
        const std::string path = urls[n].empty() ? "" : eng::engine().files.writablePath(fileNames[n]);
        (bannerBatch ? keys::bannerDownloadComplete(i) : keys::moreAppDownloadComplete(i)).set(false);
        (bannerBatch ? keys::bannerImagePath(i) : keys::moreAppImagePath(i)).set(path);
        if (!path.empty()) downloader->createDownloadFileTask(urls[n], path, "");
    }
    installHandlers(bannerBatch);
}

void Promotion::installHandlers(bool bannerBatch) {
    if (bannerBatch)
        downloader->setOnFileTaskSuccess([this](const std::string&, const std::string&, const std::string&) {
            onBannerFileDone();
        });
    else
        downloader->setOnFileTaskSuccess([this](const std::string&, const std::string& path, const std::string&) {
            onMoreAppsFileDone(path);
        });
    downloader->setOnTaskError(
        [this](const std::string& url, const std::string&, const std::string&, const std::string& message) {
            onFileFailed(url, message);
        });
}

void Promotion::onBannerFileDone() {
    ++finishedTasks;
    for (size_t n = 0; n < kBannerPictures; ++n) keys::bannerDownloadComplete(static_cast<int>(n)).set(true);
    keys::internetoff.set(true);
    keys::downloadBigBanner.set(true);
}

void Promotion::onMoreAppsFileDone(const std::string& path) {
    ++finishedTasks;
    keys::downloadmoreapps.set(true);
    logger().debug(kLogTag, "more-apps picture downloaded: " + path);
    for (size_t n = 0; n < kMoreAppsPictures; ++n) keys::moreAppDownloadComplete(static_cast<int>(n)).set(true);
    keys::internetoff.set(true);
}

// Counts every failed file; only the first and the second failure of the run change anything.
void Promotion::onFileFailed(const std::string& url, const std::string& message) {
    ++finishedTasks;
    logger().debug(kLogTag, "picture download failed: " + url + ": " + message);
    if (finishedTasks == 1) {
        keys::rulesloadBiggerBannerResponce.set("NULL");
        keys::downloadBigBanner.set(false);
    } else if (finishedTasks == 2) {
        keys::rulesloadMoreAppResponce.set("NULL");
        keys::downloadmoreapps.set(false);
    }
}
