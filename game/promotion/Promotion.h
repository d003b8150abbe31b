#pragma once
// The promotion feed client: fetches the banner feed and the more-apps feed, keeps the names and store
// links they announce in the stored settings and downloads the promoted games' pictures into the
// writable folder. The more-apps page meets it only in the store and in that folder.
//
// A feed is text in which each field is an element "<field>value</field>"; the n-th occurrence of a
// field belongs to the n-th game. A feed is used only when it is complete (banner: two names and a
// portrait, a landscape and a link; more-apps: a name, eleven images and a link for every name);
// anything else is an incomplete feed: its text is stored, nothing else. An address is usable when it
// is safe: pictures http or https, links http, https or market, one token. The banner feed is used
// only when all its addresses are; in the more-apps feed each address is taken without the spaces and
// line breaks around it and judged alone: an unusable picture is not fetched, an unusable link is
// stored empty, and every other entry works.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/Network.h"

class Promotion {
public:
    // The shared instance, created by the first caller that finds it empty; it lives as long as the
    // engine it was made on, which in the app is the whole run.
    static Promotion* s_instance;
    // s_instance, created first (on the current engine) if it is empty.
    static Promotion& shared();

    // Takes its downloader from the current engine's network.
    Promotion();

    // Fetch the banner feed (build setting bannerFeedUrl), unless "downloadBigBanner" is true.
    void callForLinks();
    // Fetch the more-apps feed (build setting moreAppsFeedUrl), unless "downloadmoreapps" is true.
    void callforMoreApps();

    // The completions of the two feed requests, on the main loop.
    void onHttpRequestCompletedBigBanner(const eng::HttpResponse& response);
    void onHttpRequestCompletedMoreApps(const eng::HttpResponse& response);

    // The values of every element of DOCUMENT whose name begins with TAG, in document order, taken as
    // they stand. An element without its closing mark ends the list.
    static std::vector<std::string> getData(const std::string& document, const std::string& tag);

    // Start one download per address of URLS into the writable folder, under the file name of the
    // same index (FILE_NAMES must be at least as long); an empty address stores an empty path and
    // starts nothing. FOLDER is not used.
    void downloadImageFromUrlForNewClient(const std::vector<std::string>& urls,
                                          const std::vector<std::string>& fileNames, const std::string& folder);
    void downloadImageMoreAppFromUrl(const std::vector<std::string>& urls, const std::vector<std::string>& fileNames,
                                     const std::string& folder);

    std::shared_ptr<eng::Downloader> downloader;
    // Picture downloads finished, successfully or not, since the instance was created.
    int32_t finishedTasks = 0;
    std::vector<std::string> bannerNames, bannerPortraits, bannerLandscapes, bannerLinks, bannerShowAd;
    std::vector<std::string> moreNames, moreImages, moreLinks, moreShowAd;

private:
    struct InstanceOfEngine;
    void onBannerFileDone();
    void onMoreAppsFileDone(const std::string& path);
    void onFileFailed(const std::string& url, const std::string& message);
    void installHandlers(bool bannerBatch);
    void startBatch(const std::vector<std::string>& urls, const std::vector<std::string>& fileNames, bool bannerBatch);
};
