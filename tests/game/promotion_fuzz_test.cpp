// getData and the two feed handlers on thousands of random and hostile texts from a seeded generator.
// Run under the sanitizer build, any read past the end of a text or a list stops the test.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "tests/game/PromotionTest.h"

using namespace promo_test;

namespace {

// Pieces a feed is made of, broken pieces and hostile addresses among them.
const std::string kPieces[] = {
    "<name>",  "</name>",  "<image>", "</image>", "<link>",  "</link>",  "<portrait>", "</portrait>",
    "<landscape>", "</landscape>", "<showAd>", "</showAd>", "<names>", "</links>", "<", ">", "</", "<name",
    "</name", "<image", "</link", "/>", "<<", ">>", "Game", " ", "\n", "\r\n", "&amp;", std::string(1, '\0'),
    "http://pics.test/a.jpg", "https://pics.test/b.jpg", "market://details?id=x", "javascript:alert(1)",
    "file:///etc/passwd", "ftp://x/", "HTTP://UP.TEST/C.JPG", "data:,x", "\xff\xfe", "\xc3\x28", "\x7f",
};

// Source of all the fuzz input. Every choice draws from the one seeded engine, so a run repeats
// with the same code and standard library, and one draw added anywhere changes every text after
// it. A failing round number is of use only while both stay the same.
class Generator {
public:
    explicit Generator(uint32_t seed) : rng_(seed) {}
    // N must be at least 1: for 0 the upper bound n - 1 would wrap to the largest size_t. Callers
    // with a size that may be 0 check for empty first.
    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    // below(100) gives 0 to 99, so 5 passes for 0 to 4, five draws in a hundred.
    bool chance(int percent) { return below(100) < size_t(percent); }

    // Random bytes, random pieces, or a well-formed feed with a few pieces changed.
    std::string text() {
        // The three kinds are equally likely. Sizes may be 0, so empty texts come up too.
        switch (below(3)) {
        case 0: return bytes(below(200));
        case 1: return pieces(below(60));
        default: return mutated(feed());
        }
    }
    std::string tag() {
        // Besides the real names there are an empty tag, single marks, and "na" and "name>", which
        // overlap "name" because getData matches by prefix.
        static const char* const tags[] = {"name", "image", "link", "", "<", "/", ">", "na", "name>", "é"};
        return tags[below(std::size(tags))];
    }

private:
    std::string bytes(size_t n) {
        std::string s;
        // Covers zero bytes and bytes above 127, which are negative where char is signed.
        for (size_t i = 0; i < n; ++i) s += char(below(256));
        return s;
    }
    std::string piece() { return kPieces[below(std::size(kPieces))]; }
    std::string pieces(size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += piece();
        return s;
    }
    std::string element(const std::string& tag, const std::string& value) {
        return "<" + tag + ">" + value + "</" + tag + ">";
    }
    std::string address(bool clean, bool link) {
        static const char* const safe[] = {"http://pics.test/", "https://pics.test/", "HTTPS://PICS.TEST/",
                                           "market://details?id="};
        static const char* const any[] = {"http://pics.test/", "javascript:", "file:///", "market://details?id=",
                                          "", "ftp://pics.test/", "http://a b/"};
        std::string scheme = clean ? safe[below(link ? 4 : 3)] : any[below(std::size(any))];
        return scheme + std::to_string(below(100));
    }
    // Half the feeds are clean: safe addresses and the counts the handlers need; the others are not.
    std::string feed() {
        const bool clean = chance(50);
        // A clean feed has to satisfy both handlers at once: two names or more and a portrait and
        // a landscape for the banner, eleven images or more and no fewer links than names for more
        // apps. Otherwise each count may be 0.
        const size_t names = clean ? 2 + below(12) : below(14);
        const size_t counts[] = {names,
                                 clean ? 11 + below(3) : below(14),
                                 clean ? names + below(3) : below(14),
                                 clean ? 1 + below(2) : below(3),
                                 clean ? 1 + below(2) : below(3),
                                 below(3)};
        // Same order as counts; the tests on t below rely on it, with 0 and 5 taking plain text, 2
        // a link and the rest a picture address.
        const char* const tags[] = {"name", "image", "link", "portrait", "landscape", "showAd"};
        std::string s;
        for (size_t t = 0; t < std::size(tags); ++t)
            for (size_t i = 0; i < counts[t]; ++i) {
                const bool named = t == 0 || t == 5;
                s += element(tags[t], named ? "v" + std::to_string(i) : address(clean, t == 2));
            }
        return s;
    }
    std::string mutated(std::string s) {
        size_t edits = below(4);
        // Stops as soon as an edit has emptied the text, since below(s.size()) needs at least one
        // byte.
        for (size_t i = 0; i < edits && !s.empty(); ++i) {
            size_t at = below(s.size());
            switch (below(3)) {
            // erase() stops at the end of the string, so a count that reaches past it does no
            // harm.
            case 0: s.erase(at, below(8)); break;
            case 1: s.insert(at, piece()); break;
            default: s.resize(at); break;
            }
        }
        return s;
    }
    std::mt19937 rng_;
};

TEST(PromotionFuzz, GetDataReturnsOnlyValuesFoundInOrderInTheDocument) {
    Generator gen(20261223);
    for (int round = 0; round < 20000; ++round) {
        const std::string document = gen.text();
        const std::string tag = gen.tag();
        const auto values = Promotion::getData(document, tag);
        // Each value sits after a start mark, in order, and holds no closing mark.
        size_t from = 0;
        for (const std::string& value : values) {
            size_t start = document.find("<" + tag, from);
            ASSERT_NE(start, std::string::npos) << "round " << round;
            // The value and its closing mark are looked for as one string, so a value must stand
            // directly before a closing mark. For an empty value this finds the mark itself.
            size_t at = document.find(value + "</" + tag, start);
            ASSERT_NE(at, std::string::npos) << "round " << round;
            ASSERT_EQ(value.find("</" + tag), std::string::npos) << "round " << round;
            // Moves to the end of the value, not past its mark: in "<name>A</name>" the value is
            // at 6 and from becomes 7.
            from = at + value.size();
        }
    }
}

// Accepts http and https in any letter case and judges the scheme only. The cast is needed because
// tolower() is undefined for a negative char.
bool safePicture(const std::string& url) {
    std::string lower;
    for (char c : url) lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

class PromotionFuzzHandlers : public PromotionTest {};

TEST_F(PromotionFuzzHandlers, RandomFeedsNeverFetchUnsafeAddressesOrReadPastTheirLists) {
    Generator gen(7);
    size_t bannerBatches = 0, moreBatches = 0;
    for (int round = 0; round < 6000; ++round) {
        const std::string text = gen.text();
        // Emptied every round so that the limits below apply to one answer; stored keys and
        // Promotion's lists carry over between rounds.
        downloads().tasks.clear();
        eng::HttpResponse response{kBannerUrl, "Get Response", !gen.chance(5), 200, text, ""};
        const bool banner = gen.chance(50);
        if (banner)
            promo().onHttpRequestCompletedBigBanner(response);
        else
            promo().onHttpRequestCompletedMoreApps(response);

        const auto& tasks = downloads().tasks;
        // Two is the portrait and the landscape, eleven the more-apps slots.
        ASSERT_LE(tasks.size(), banner ? 2u : 11u) << "round " << round;
        for (auto& task : tasks) ASSERT_TRUE(safePicture(task.url)) << "round " << round << ": " << task.url;
        if (!tasks.empty()) ++(banner ? bannerBatches : moreBatches);
        // Reports a random picture of this batch as finished or failed, so the feed flags and
        // texts change between rounds as well.
        if (gen.chance(30) && !tasks.empty()) {
            auto& task = tasks[gen.below(tasks.size())];
            if (gen.chance(50))
                downloads().success(task.url, task.path, task.id);
            else
                downloads().error(task.url, task.path, task.id, "fuzz");
        }
    }
    // Checked once after all rounds, so it sees the links that the last usable feeds left behind.
    std::vector<std::string> links{keys::BiggBannerlinkget0.get()};
    for (int n = 0; n < 11; ++n) links.push_back(keys::moregamelinkget(n).get());
    for (const std::string& link : links)
        EXPECT_TRUE(link.empty() || safePicture(link) || link.rfind("market://", 0) == 0) << link;
    // The generator reached the usable paths, not only the refusals.
    EXPECT_GT(bannerBatches, 20u);
    // About 6000 / 3 / 2 / 2 = 500 clean feeds are drawn for each handler, before edits and failed
    // answers, so 20 leaves wide room.
    EXPECT_GT(moreBatches, 20u);
}

}  // namespace
