/*
 * Drives Promotion from the fetch of its two feeds to the stored keys and the picture downloads,
 * on a fake network that the tests answer by hand. A test sends the fetches, hands a body to
 * answer() or straight to a feed handler, then reads the settings, the order of the writes and the
 * download tasks. finish() and fail() report one picture, which sets or clears the flags that
 * decide whether a later call fetches again. Both batches share one downloader and one count of
 * finished files, so the order of answers and reports matters. The last tests run the start-up and
 * title code that send the fetches.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/start/GameApplication.h"
#include "front/MainMenu.h"
#include "tests/game/PromotionTest.h"

using namespace promo_test;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// ---- getData ----------------------------------------------------------------------------------

TEST(PromotionGetData, TakesEveryElementByPrefixInOrderAsTheyStand) {
    struct Case {
        const char* document;
        const char* tag;
        std::vector<std::string> values;
    };
    // A start mark is "<" and the tag, and the value begins after the next ">". So the attribute
    // in <name id="7">A</name> is skipped and the value is "A", while in <name>>A</name> the
    // second ">" already belongs to the value. Nothing is trimmed or unescaped.
    const Case cases[] = {
        {"<name>A</name><name>B</name>", "name", {"A", "B"}},
        {"", "name", {}},
        {"no elements here", "name", {}},
        {"<name> spaced &amp; raw </name>", "name", {" spaced &amp; raw "}},
        {"<name id=\"7\">A</name>", "name", {"A"}},
        // Prefix match: "names" and "links" count as "name" and "link".
        {"<names>all</names><name>A</name>", "name", {"all", "A"}},
        {"<link>x</link><links>y</links>", "link", {"x", "y"}},
        // The closing mark is found by prefix too, and ends the value.
        {"<name>A</namex>B</name>", "name", {"A"}},
        // A start without its closing mark ends the list, keeping what came before.
        {"<name>A</name><name>B", "name", {"A"}},
        {"<name>A</name><name", "name", {"A"}},
        // Nesting is not interpreted: the value runs to the first closing mark.
        {"<name><name>A</name></name>", "name", {"<name>A"}},
        // An empty value, and a value right at the end of the text.
        {"<name></name>", "name", {""}},
        {"<image>1</image><name>N</name><image>2</image>", "image", {"1", "2"}},
        // Search goes on from the closing mark, so a closing mark is never a start.
        {"</name><name>A</name>", "name", {"A"}},
        {"<name>>A</name>", "name", {">A"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Promotion::getData(c.document, c.tag), c.values) << c.document << " / " << c.tag;
}

// ---- requests ---------------------------------------------------------------------------------

class PromotionRequests : public PromotionTest {};

TEST_F(PromotionRequests, EachFetchSendsOneTaggedGetThenSetsTheFourSecondTimeout) {
    // The list holds requests and timeouts together, so it also fixes that each timeout is set
    // after its own get.
    promo().callforMoreApps();
    promo().callForLinks();
    EXPECT_THAT(http().calls, ElementsAre(std::string("get ") + kMoreAppsUrl, "timeout 4",
                                          std::string("get ") + kBannerUrl, "timeout 4"));
    EXPECT_EQ(http().requests[0].tag, "Get Response");
    EXPECT_EQ(http().requests[1].tag, "Get Response");
    // Both fetches go through the one Promotion instance, which makes do with a single downloader.
    EXPECT_EQ(net->downloadersMade, 1);
}

TEST_F(PromotionRequests, AFeedWhosePicturesAreDownloadedIsNotFetched) {
    // Each flag guards its own feed. Both are set so that neither call may send anything.
    keys::downloadBigBanner.set(true);
    keys::downloadmoreapps.set(true);
    promo().callForLinks();
    promo().callforMoreApps();
    EXPECT_THAT(http().requests, IsEmpty());

    // Clearing the flag is enough: the refused call before it leaves nothing behind that would
    // stop this one.
    keys::downloadmoreapps.set(false);
    promo().callforMoreApps();
    ASSERT_EQ(http().requests.size(), 1u);
    EXPECT_EQ(http().requests[0].url, kMoreAppsUrl);
}

TEST_F(PromotionRequests, SharedCreatesTheInstanceOnceAndKeepsIt) {
    // Read directly, because shared() would create the instance that must not exist yet.
    EXPECT_EQ(Promotion::s_instance, nullptr);
    Promotion& first = Promotion::shared();
    EXPECT_EQ(Promotion::s_instance, &first);
    EXPECT_EQ(&Promotion::shared(), &first);
    EXPECT_EQ(first.downloader, net->downloader);
}

TEST_F(PromotionRequests, TheInstanceGoesWithItsEngineAndTheNextEngineMakesItsOwn) {
    promo().callforMoreApps();
    // The instance has to go with the engine: a kept one would still point to the downloader of
    // the destroyed network.
    engine.reset();
    EXPECT_EQ(Promotion::s_instance, nullptr);

    // The last argument builds the network, here another FakeNetwork. From here on it is reached
    // through engine->net(), not through the fixture's net or http(), which were set up for the
    // first engine.
    engine = std::make_unique<eng::Engine>(
        std::make_unique<eng::NullRenderer>(), std::make_unique<eng::RecordingAudio>(),
        std::make_unique<eng::RecordingPlatform>(),
        [](const eng::NetworkHost&) { return std::make_unique<FakeNetwork>(); });
    // The cast holds because the factory above makes a FakeNetwork.
    auto& fresh = static_cast<FakeNetwork&>(engine->net());
    // Build settings belong to the engine, so the new one is given the feed address before the
    // fetch.
    engine->buildSettings[build::kMoreAppsFeedUrl] = kMoreAppsUrl;
    EXPECT_EQ(promo().downloader, fresh.downloader);
    promo().callforMoreApps();
    EXPECT_EQ(fresh.client.requests.size(), 1u);
}

// ---- feeds ------------------------------------------------------------------------------------

class PromotionFeeds : public PromotionTest {
protected:
    // The order gives the requests their numbers: 0 is more apps and 1 the banner, which the two
    // answer helpers below rely on. A fetch made later by a test starts at 2.
    void SetUp() override {
        promo().callforMoreApps();
        promo().callForLinks();
    }
    void answerMoreApps(const std::string& body) { answer(0, body); }
    void answerBanner(const std::string& body) { answer(1, body); }
};

TEST_F(PromotionFeeds, ABannerFeedStoresItsTextNamesAndLinkAndStartsTwoDownloads) {
    answerBanner(bannerFeed());
    Promotion& p = promo();
    EXPECT_EQ(keys::rulesloadBiggerBannerResponce.get(), bannerFeed());
    EXPECT_THAT(p.bannerNames, ElementsAre("Banner Game", "Second"));
    EXPECT_THAT(p.bannerShowAd, ElementsAre("1"));
    EXPECT_EQ(keys::gameName0.get(), "Banner Game");
    EXPECT_EQ(keys::gameName1.get(), "Second");
    EXPECT_EQ(keys::BiggBannerlinkget0.get(), "market://details?id=banner.game");
    // False until a picture has arrived; the started batch shows only in laodingImages.
    EXPECT_FALSE(keys::downloadBigBanner.get());
    EXPECT_TRUE(keys::laodingImages.get());

    const std::string dir = engine->files.writableFolder();
    ASSERT_EQ(downloads().tasks.size(), 2u);
    // The portrait takes slot 0 and the landscape slot 1; the slot number goes into the file name
    // and the keys.
    EXPECT_EQ(downloads().tasks[0].url, "http://pics.test/p.jpg");
    EXPECT_EQ(downloads().tasks[0].path, dir + "/gameName0.jpg");
    EXPECT_EQ(downloads().tasks[1].url, "http://pics.test/l.jpg");
    EXPECT_EQ(downloads().tasks[1].path, dir + "/gameName1.jpg");
    EXPECT_EQ(downloads().tasks[0].id, "");
    // The key ends in .png though the file it names is a .jpg. Code that reads the path has to use
    // the key exactly as written here.
    EXPECT_EQ(engine->settings.getString("ImagePathgameName0.png"), dir + "/gameName0.jpg");
    EXPECT_EQ(engine->settings.getString("ImagePathgameName1.png"), dir + "/gameName1.jpg");
    // The default is true, so false shows that the key was really written and not just absent.
    EXPECT_FALSE(engine->settings.getBool("downloadComplete1gameName0", true));
    EXPECT_FALSE(engine->settings.getBool("downloadComplete1gameName1", true));

    // The text is stored before anything parsed from it; the flag is cleared before the batch starts.
    auto written = keysWritten();
    // Gives the place of a key's first write. A key that was not written gets written.size(),
    // behind all others, so it fails as the left side of the comparisons below.
    auto at = [&](const std::string& key) { return std::find(written.begin(), written.end(), key) - written.begin(); };
    EXPECT_EQ(at("rulesloadBiggerBannerResponce"), 0);
    EXPECT_LT(at("BiggBannerlinkget0"), at("downloadBigBanner"));
    EXPECT_LT(at("downloadBigBanner"), at("laodingImages"));
}

TEST_F(PromotionFeeds, ABannerPictureArrivingMarksBothPicturesAndStopsLaterBannerFetches) {
    answerBanner(bannerFeed());
    // One picture is reported, yet both are marked: the first success counts for the whole batch.
    finish(0);
    EXPECT_EQ(promo().finishedTasks, 1);
    EXPECT_TRUE(engine->settings.getBool("downloadComplete1gameName0"));
    EXPECT_TRUE(engine->settings.getBool("downloadComplete1gameName1"));
    EXPECT_TRUE(keys::internetoff.get());
    EXPECT_TRUE(keys::downloadBigBanner.get());
    EXPECT_FALSE(keys::downloadmoreapps.get());

    promo().callForLinks();
    // Still the two requests of SetUp, since downloadBigBanner now holds the fetch back.
    EXPECT_EQ(http().requests.size(), 2u);
}

TEST_F(PromotionFeeds, AMoreAppsFeedStoresNamesAndLinksAndDownloadsElevenPictures) {
    answerMoreApps(moreAppsFeed());
    Promotion& p = promo();
    EXPECT_EQ(keys::rulesloadMoreAppResponce.get(), moreAppsFeed());
    EXPECT_EQ(p.moreNames.size(), 11u);
    EXPECT_THAT(p.moreShowAd, ElementsAre("0"));
    ASSERT_EQ(downloads().tasks.size(), 11u);
    for (int n = 0; n < 11; ++n) {
        const std::string i = std::to_string(n);
        EXPECT_EQ(keys::moregameName(n).get(), "Game " + i);
        EXPECT_EQ(keys::moregamelinkget(n).get(), "market://details?id=game" + i);
        // Slot n takes name, link and picture number n, so the order within the feed ties the
        // three together.
        EXPECT_EQ(downloads().tasks[n].url, "http://pics.test/" + i + ".jpg");
        EXPECT_EQ(downloads().tasks[n].path, engine->files.writablePath("moregameName" + i + ".jpg"));
        EXPECT_EQ(keys::moreAppImagePath(n).get(), downloads().tasks[n].path);
        // Starting the batch clears every mark; the default true tells a cleared mark from a
        // missing one.
        EXPECT_FALSE(engine->settings.getBool("downloadCompletemoregameName" + i, true));
    }
    EXPECT_FALSE(keys::downloadmoreapps.get());
    EXPECT_TRUE(keys::laodingImages.get());
}

TEST_F(PromotionFeeds, AMoreAppsPictureArrivingMarksAllElevenAndStopsLaterFetches) {
    answerMoreApps(moreAppsFeed());
    // The more-apps batch is the only one here, so task 3 is slot 3. Its arrival alone marks all
    // eleven.
    finish(3);
    EXPECT_EQ(promo().finishedTasks, 1);
    EXPECT_TRUE(keys::downloadmoreapps.get());
    EXPECT_TRUE(keys::internetoff.get());
    for (int n = 0; n < 11; ++n) EXPECT_TRUE(keys::moreAppDownloadComplete(n).get()) << n;
    EXPECT_FALSE(keys::downloadBigBanner.get());
    bool logged = false;
    // Other messages may be logged as well, so it is enough that one of them holds the picture's
    // path.
    for (auto& e : trace.of("log"))
        logged = logged || e["text"].get<std::string>().find(downloads().tasks[3].path) != std::string::npos;
    EXPECT_TRUE(logged);

    promo().callforMoreApps();
    EXPECT_EQ(http().requests.size(), 2u);
}

TEST_F(PromotionFeeds, OnlyTheFirstElevenGamesAreStored) {
    // The arguments are the numbers of names, images and links.
    answerMoreApps(moreAppsFeed(14, 14, 14));
    // The parsed list keeps all fourteen names; only storing and downloading stop at slot 10.
    EXPECT_EQ(promo().moreNames.size(), 14u);
    EXPECT_EQ(keys::moregamelinkget(10).get(), "market://details?id=game10");
    // The default "absent" tells a key that was not written from one stored empty.
    EXPECT_EQ(engine->settings.getString("moregameName11", "absent"), "absent");
    EXPECT_EQ(engine->settings.getString("moregamelinkget11", "absent"), "absent");
    EXPECT_EQ(downloads().tasks.size(), 11u);
}

TEST_F(PromotionFeeds, AFailedEmptyOrZeroLedAnswerStoresNothingAndALaterCallFetchesAgain) {
    struct Case {
        const char* what;
        std::string body;
        bool ok;
        long code;
    };
    // A body counts only when the answer succeeded, so the 404 row is dropped despite its usable
    // feed. In the last row the text ends at its first byte and is as good as empty. The length 1
    // is needed there because a string built from "\0" alone would hold nothing.
    const Case cases[] = {
        {"no answer", "", false, 0},
        {"404 with a feed body", moreAppsFeed(), false, 404},
        {"empty", "", true, 200},
        {"zero byte first", std::string("\0", 1) + moreAppsFeed(), true, 200},
    };
    for (const Case& c : cases) {
        // Cleared so that keysWritten() reports this case only.
        trace.events.clear();
        // Each round answers the pair sent last and then sends a new one: sent is 2 in the first
        // round, for requests 0 and 1, then 4, 6 and 8.
        const size_t sent = http().requests.size();
        answer(sent - 2, c.body, c.ok, c.code);
        answer(sent - 1, c.body, c.ok, c.code);
        EXPECT_THAT(keysWritten(), IsEmpty()) << c.what;
        EXPECT_THAT(downloads().tasks, IsEmpty()) << c.what;
        promo().callforMoreApps();
        promo().callForLinks();
        EXPECT_EQ(http().requests.size(), sent + 2) << c.what;
    }
}

TEST_F(PromotionFeeds, TheTextEndsAtItsFirstZeroByte) {
    const std::string feed = moreAppsFeed();
    // The length has to be given or the text would stop at its zero byte: 1 for the zero, 6 for
    // the start mark, 12 for the address and 7 for the closing mark make 26.
    answerMoreApps(feed + std::string("\0<link>javascript:x</link>", 26));
    EXPECT_EQ(keys::rulesloadMoreAppResponce.get(), feed);
    EXPECT_EQ(downloads().tasks.size(), 11u);
}

// A feed as large as a GET may bring (4 MiB) is stored bounded, and what the game needs is still in it.
TEST_F(PromotionFeeds, AHugeFeedIsStoredBoundedAndStillUsed) {
    // The padding comes after the real feed, so cutting the text at its end loses padding and no
    // entry.
    const std::string feed = moreAppsFeed() + "<padding>" + std::string(4 << 20, 'x') + "</padding>";
    answerMoreApps(feed);
    const std::string stored = keys::rulesloadMoreAppResponce.get();
    EXPECT_LE(stored.size(), eng::Store::kMaxStringBytes);
    // rfind() from position 0 tests only the start of the text: the whole feed is still there,
    // uncut.
    EXPECT_EQ(stored.rfind(moreAppsFeed(), 0), 0u);
    EXPECT_EQ(downloads().tasks.size(), 11u);
}

TEST_F(PromotionFeeds, AnIncompleteBannerFeedOnlyStoresItsText) {
    const std::string portrait = "<portrait>http://p/p.jpg</portrait>", landscape = "<landscape>http://p/l.jpg</landscape>",
                      link = "<link>market://details?id=x</link>";
    struct Case {
        const char* what;
        std::string feed;
        // Defaults to the feed itself, which works because feed is declared first. Only a row
        // whose text changes on storing gives a third value.
        std::string stored = feed;  // as the settings file can hold it
    };
    // Each row but the last leaves out one thing a banner needs: two names, a portrait, a
    // landscape and a link. In the garbage row the byte that is not valid UTF-8 comes back as the
    // replacement character and the \x1a is dropped, while the line breaks stay.
    const Case cases[] = {
        {"one name", "<name>Only</name>" + portrait + landscape + link},
        {"no name", portrait + landscape + link},
        {"no portrait", "<name>A</name><name>B</name>" + landscape + link},
        {"no landscape", "<name>A</name><name>B</name>" + portrait + link},
        {"no link", "<name>A</name><name>B</name>" + portrait + landscape},
        {"garbage", "\x89PNG\r\n\x1a\n<<<</name>>>", "\xEF\xBF\xBDPNG\r\n\n<<<</name>>>"},
    };
    for (const Case& c : cases) {
        trace.events.clear();
        // Given straight to the handler, so a case needs no request of its own.
        promo().onHttpRequestCompletedBigBanner({kBannerUrl, "Get Response", true, 200, c.feed, ""});
        // Exactly one key: an incomplete feed must not touch the names, paths, link or flags that
        // an earlier feed stored.
        EXPECT_THAT(keysWritten(), ElementsAre("rulesloadBiggerBannerResponce")) << c.what;
        EXPECT_EQ(keys::rulesloadBiggerBannerResponce.get(), c.stored) << c.what;
        EXPECT_THAT(downloads().tasks, IsEmpty()) << c.what;
    }
}

TEST_F(PromotionFeeds, AnIncompleteMoreAppsFeedOnlyStoresItsText) {
    struct Case {
        const char* what;
        std::string feed;
    };
    // Together the rows give the conditions: at least eleven images, at least one name, and no
    // fewer links than names.
    const Case cases[] = {
        {"ten images", moreAppsFeed(11, 10, 11)},
        {"fewer links than names", moreAppsFeed(11, 11, 10)},
        {"no names", moreAppsFeed(0, 11, 11)},
        {"no links", moreAppsFeed(3, 11, 0)},
        {"garbage", "\xff\xfe<image><image><link>"},
    };
    for (const Case& c : cases) {
        trace.events.clear();
        promo().onHttpRequestCompletedMoreApps({kMoreAppsUrl, "Get Response", true, 200, c.feed, ""});
        EXPECT_THAT(keysWritten(), ElementsAre("rulesloadMoreAppResponce")) << c.what;
        EXPECT_THAT(downloads().tasks, IsEmpty()) << c.what;
    }
    // More links than names is fine: the extra links are not stored.
    promo().onHttpRequestCompletedMoreApps({kMoreAppsUrl, "Get Response", true, 200, moreAppsFeed(5, 11, 8), ""});
    EXPECT_EQ(downloads().tasks.size(), 11u);
    // Five names store links 0 to 4, so the sixth of the eight links has no key.
    EXPECT_EQ(engine->settings.getString("moregamelinkget5", "absent"), "absent");
}

// Addresses a feed may bring, each with what a picture and a link of it become (judged alone, without
// the spaces and line breaks around it).
const std::string kGoodPicture = "http://pics.test/ok.jpg", kStoreLink = "market://details?id=x";
struct AddressCase {
    const char* what;
    std::string picture;
    std::string fetched;  // empty: not fetched
    std::string link;
    // What the link key holds afterwards; empty when the link is refused.
    std::string stored;
};
// Each row varies one address and keeps the other good, so a failure points to a single rule.
const AddressCase kAddressCases[] = {
    {"javascript picture", "javascript:alert(1)", "", kStoreLink, kStoreLink},
    {"file picture", "file:///etc/passwd", "", kStoreLink, kStoreLink},
    {"ftp picture", "ftp://pics.test/a.jpg", "", kStoreLink, kStoreLink},
    {"data picture", "data:image/jpeg;base64,AAAA", "", kStoreLink, kStoreLink},
    {"relative picture", "/pics/a.jpg", "", kStoreLink, kStoreLink},
    {"empty picture", "", "", kStoreLink, kStoreLink},
    {"picture with a space inside", "http://pics.test/a b.jpg", "", kStoreLink, kStoreLink},
    {"picture with a line break inside", "http://pics.test/a.jpg\r\nHost: evil", "", kStoreLink, kStoreLink},
    {"picture with spaces around", "  http://pics.test/a.jpg ", "http://pics.test/a.jpg", kStoreLink,
     kStoreLink},
    {"picture with line breaks around", "\n\thttp://pics.test/a.jpg\r\n", "http://pics.test/a.jpg", kStoreLink,
     kStoreLink},
    {"upper-case picture scheme", "HTTPS://pics.test/a.jpg", "HTTPS://pics.test/a.jpg", kStoreLink, kStoreLink},
    {"javascript link", kGoodPicture, kGoodPicture, "javascript:alert(1)", ""},
    {"file link", kGoodPicture, kGoodPicture, "file:///sdcard/x", ""},
    {"intent link", kGoodPicture, kGoodPicture, "intent://x#Intent;end", ""},
    {"another store's link", kGoodPicture, kGoodPicture, "amzn://apps/android?p=x", ""},
    {"market without slashes", kGoodPicture, kGoodPicture, "market:details?id=x", ""},
    {"empty link", kGoodPicture, kGoodPicture, "", ""},
    {"link with line breaks around", kGoodPicture, kGoodPicture, "\n  market://details?id=x \r\n", kStoreLink},
    {"https link", kGoodPicture, kGoodPicture, "https://store.test/app?id=1", "https://store.test/app?id=1"},
    {"upper-case link scheme", kGoodPicture, kGoodPicture, "HTTP://store.test/x", "HTTP://store.test/x"},
};

// One unusable address of a banner feed costs that entry only: a bad portrait is not fetched and
// keeps no path while the landscape still comes; a bad link is stored empty.
TEST_F(PromotionFeeds, ABannerFeedRefusesOnlyItsUnusableAddresses) {
    const std::string landscape = "http://pics.test/l.jpg";
    const std::string portraitPath = engine->files.writablePath("gameName0.jpg");
    for (const AddressCase& c : kAddressCases) {
        // Written again for each case, so an empty path afterwards comes from this feed and not
        // from the case before.
        keys::bannerImagePath(0).set(portraitPath);  // what an earlier feed left
        downloads().tasks.clear();
        promo().onHttpRequestCompletedBigBanner(
            {kBannerUrl, "Get Response", true, 200, bannerFeed(c.picture, landscape, c.link), ""});
        const auto& tasks = downloads().tasks;
        // The landscape is good in every case, so a refused portrait leaves one task and not none.
        ASSERT_EQ(tasks.size(), c.fetched.empty() ? 1u : 2u) << c.what;
        // back() is the landscape whether or not the portrait came before it.
        EXPECT_EQ(tasks.back().url, landscape) << c.what;
        if (!c.fetched.empty()) {
            EXPECT_EQ(tasks[0].url, c.fetched) << c.what;
        }
        // A refused portrait clears the old path, so the earlier feed's picture is not taken for
        // the new one. A fetched one gets the same path again.
        EXPECT_EQ(keys::bannerImagePath(0).get(), c.fetched.empty() ? "" : portraitPath) << c.what;
        EXPECT_EQ(keys::BiggBannerlinkget0.get(), c.stored) << c.what;
        EXPECT_EQ(keys::gameName1.get(), "Second") << c.what;
    }
}

// Each address of a more-apps feed is judged alone: an unusable picture (here slot 10's) is not fetched and keeps no path, an unusable link (slot 1's) is
// stored empty; every other entry works.
TEST_F(PromotionFeeds, AMoreAppsFeedRefusesOnlyItsUnusableAddressesTakenWithoutSpacesAround) {
    const std::string lastPath = engine->files.writablePath("moregameName10.jpg");
    for (const AddressCase& c : kAddressCases) {
        // Two names and two links, so the link under test is slot 1 and slot 0 shows that its
        // neighbour is unharmed.
        std::string feed = "<name>A</name><name>B</name><link>market://details?id=a</link><link>" + c.link + "</link>";
        // Ten good images fill slots 0 to 9, which puts the picture under test in slot 10, the
        // last one used. The twelfth image lies beyond the slots and must not cost anything.
        for (int i = 0; i < 10; ++i) feed += "<image>" + kGoodPicture + "</image>";
        feed += "<image>" + c.picture + "</image><image>javascript:unused</image>";
        keys::moreAppImagePath(10).set(lastPath);  // what an earlier feed left
        downloads().tasks.clear();
        promo().onHttpRequestCompletedMoreApps({kMoreAppsUrl, "Get Response", true, 200, feed, ""});

        const auto& tasks = downloads().tasks;
        // Only slot 10 can be missing, so ten tasks mean that its picture was refused.
        ASSERT_EQ(tasks.size(), c.fetched.empty() ? 10u : 11u) << c.what;
        for (int i = 0; i < 10; ++i) EXPECT_EQ(tasks[i].url, kGoodPicture) << c.what;
        if (!c.fetched.empty()) {
            EXPECT_EQ(tasks[10].url, c.fetched) << c.what;
        }
        EXPECT_EQ(keys::moreAppImagePath(10).get(), c.fetched.empty() ? "" : lastPath) << c.what;
        EXPECT_EQ(keys::moregamelinkget(0).get(), "market://details?id=a") << c.what;
        EXPECT_EQ(keys::moregamelinkget(1).get(), c.stored) << c.what;
        EXPECT_EQ(keys::moregameName(1).get(), "B") << c.what;
    }
}

TEST_F(PromotionFeeds, TwoFetchesInFlightAreBothHandledAndTheLaterAnswerWins) {
    // A third request, number 2, sent while the two of SetUp are still unanswered.
    promo().callforMoreApps();
    ASSERT_EQ(http().requests.size(), 3u);
    std::string later = moreAppsFeed();
    // Rewrites every "Game " to make a feed that can be told apart. It ends because "Later " does
    // not contain the text searched for.
    for (size_t at; (at = later.find("Game ")) != std::string::npos;) later.replace(at, 5, "Later ");
    // The newer request is answered first and the older one second. The older one's feed stays:
    // arrival decides, not the order of sending.
    answer(2, moreAppsFeed());
    answerMoreApps(later);
    EXPECT_EQ(keys::moregameName(0).get(), "Later 0");
    EXPECT_EQ(keys::rulesloadMoreAppResponce.get(), later);
    // Eleven for each answer: the second batch does not cancel or replace the first.
    EXPECT_EQ(downloads().tasks.size(), 22u);

    // An incomplete feed still replaces the lists, while the stored names stay.
    promo().onHttpRequestCompletedMoreApps({kMoreAppsUrl, "Get Response", true, 200, "<name>x</name>", ""});
    // The lists are filled before the feed is judged complete, so they may disagree with the
    // stored keys after a poor feed. The keys still describe the last complete one.
    EXPECT_THAT(promo().moreNames, ElementsAre("x"));
    EXPECT_THAT(promo().moreImages, IsEmpty());
    EXPECT_EQ(keys::moregameName(0).get(), "Later 0");
}

// ---- downloads --------------------------------------------------------------------------------

class PromotionDownloads : public PromotionFeeds {
protected:
    void SetUp() override {
        PromotionFeeds::SetUp();
        // Both answers need the requests made by the base SetUp(). Swapping the two would renumber
        // the tasks and leave the banner's handlers installed, which changes every test below.
        answerBanner(bannerFeed());      // tasks 0, 1
        answerMoreApps(moreAppsFeed());  // tasks 2 .. 12, handlers of the more-apps batch installed last
    }
};

TEST_F(PromotionDownloads, TheBatchStartedLastGetsTheReportsOfTheOther) {
    // The downloader keeps one set of handlers, so this success is taken for a more-apps picture.
    // It sets that feed's flag and marks, and the banner's own stay false.
    finish(0);  // a banner picture
    EXPECT_TRUE(keys::downloadmoreapps.get());
    for (int n = 0; n < 11; ++n) EXPECT_TRUE(keys::moreAppDownloadComplete(n).get());
    EXPECT_FALSE(keys::downloadBigBanner.get());
    EXPECT_FALSE(engine->settings.getBool("downloadComplete1gameName0"));
}

TEST_F(PromotionDownloads, FailuresFollowTheCountOfFinishedFilesNotOfFailures) {
    struct Step {
        const char* what;
        bool success;
        const char* bannerText;
        bool bannerFlag;
        const char* moreText;
        bool moreFlag;
    };
    // Set by hand, so that the reset by the first failure shows as a change from true to false.
    keys::downloadBigBanner.set(true);
    const std::string banner = bannerFeed(), more = moreAppsFeed();
    // Count 1 is a failure: the banner is reset. Count 2 is a success. Count 3, a failure, changes
    // nothing; so the more-apps text and flag are never reset in this run.
    const Step steps[] = {
        {"first finished file fails", false, "NULL", false, nullptr, false},
        {"second succeeds", true, "NULL", false, nullptr, true},
        {"third fails", false, "NULL", false, nullptr, true},
        {"fourth fails", false, "NULL", false, nullptr, true},
    };
    // The first task of the more-apps batch; the four steps use tasks 2 to 5.
    size_t task = 2;
    for (const Step& s : steps) {
        if (s.success)
            finish(task++);
        else
            fail(task++);
        // The reset stores the four letters NULL as text, not an empty string.
        EXPECT_EQ(keys::rulesloadBiggerBannerResponce.get(), s.bannerText) << s.what;
        EXPECT_EQ(keys::downloadBigBanner.get(), s.bannerFlag) << s.what;
        // No step may touch this text: the only failure that resets it is one that falls on count
        // 2, and count 2 is a success here.
        EXPECT_EQ(keys::rulesloadMoreAppResponce.get(), more) << s.what;
        EXPECT_EQ(keys::downloadmoreapps.get(), s.moreFlag) << s.what;
    }
    // Successes and failures both count: one success and three failures make 4.
    EXPECT_EQ(promo().finishedTasks, 4);
}

TEST_F(PromotionDownloads, TheSecondFinishedFileFailingResetsTheMoreAppsFeed) {
    // Count 1 is a success and sets the flag, so the clearing at count 2 can be seen. A failure at
    // count 1 would have reset the banner instead.
    finish(2);
    EXPECT_TRUE(keys::downloadmoreapps.get());
    fail(3);
    EXPECT_EQ(promo().finishedTasks, 2);
    EXPECT_EQ(keys::rulesloadMoreAppResponce.get(), "NULL");
    EXPECT_FALSE(keys::downloadmoreapps.get());
    EXPECT_EQ(keys::rulesloadBiggerBannerResponce.get(), bannerFeed());
    // With the flag false the next caller fetches the feed again.
    promo().callforMoreApps();
    EXPECT_EQ(http().requests.back().url, kMoreAppsUrl);
    // The two requests of SetUp and this new one.
    EXPECT_EQ(http().requests.size(), 3u);
}

// ---- callers ----------------------------------------------------------------------------------

class PromotionCallers : public PromotionTest {
protected:
    // Runs after the base fixture's constructor, so the defaults are in place before the start-up
    // or title code runs.
    PromotionCallers() { build::applyDefaults(); }
};

TEST_F(PromotionCallers, StartUpAsksForMoreAppsThenTheBannerAfterTheResetsAndBeforeTheFirstScene) {
    // With the flags set both fetches would be held back, so the two requests below show that
    // start-up clears them first.
    keys::downloadBigBanner.set(true);
    keys::downloadmoreapps.set(true);
    std::vector<size_t> sentAfter;  // trace events recorded when each request went out
    // Notes how long the trace is at each sending, which places the requests among the traced
    // events.
    http().onGet = [&] { sentAfter.push_back(trace.events.size()); };
    trace.events.clear();
    GameApplication().applicationDidFinishLaunching();

    ASSERT_EQ(http().requests.size(), 2u);
    EXPECT_EQ(http().requests[0].url, kMoreAppsUrl);
    EXPECT_EQ(http().requests[1].url, kBannerUrl);
    size_t resets = 0, scene = 0;
    // Keeps the last write of exitVisible but the first scene event. Zero stands for no scene
    // found, which the assertion below rules out.
    for (size_t i = 0; i < trace.events.size(); ++i) {
        auto& e = trace.events[i];
        if (e["ev"] == "set" && e["key"] == "exitVisible") resets = i;
        if (e["ev"] == "scene" && !scene) scene = i;
    }
    ASSERT_GT(scene, 0u);
    // sentAfter[n] events came before request n: the resets before both, the scene after both.
    EXPECT_GT(sentAfter[0], resets);
    // A count is compared with an index: with 12 events recorded at sending time, indexes 0 to 11
    // came before the request and 12 is the next, so equality still means that the scene came
    // later.
    EXPECT_LE(sentAfter[1], scene);
}

TEST_F(PromotionCallers, TheTitleAsksForMoreAppsOnlyOnItsFirstAppearance) {
    // Set before createScene(), so that the title finds its files under the test data.
    engine->files.setAssetRoot(PUPPY_TEST_DATA "/front");
    // False makes this the first appearance. The title sets it to true, and that keeps the second
    // one from asking again.
    keys::dDone.set(false);
    engine->runWithScene(MainMenu::createScene());
    ASSERT_EQ(http().requests.size(), 1u);
    EXPECT_EQ(http().requests[0].url, kMoreAppsUrl);
    EXPECT_TRUE(keys::dDone.get());

    engine->replaceScene(MainMenu::createScene());
    // Gives the second title time to enter, so a request from it would be seen.
    advance(1);
    EXPECT_EQ(http().requests.size(), 1u);
}

}  // namespace
