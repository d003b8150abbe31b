/*
 * Checks web pages at three levels: a view's loading, touches and scrolling, the splitting of HTML
 * into text blocks, and whole text pages drawn by a headless engine. The view tests use a backend
 * whose pages have a fixed height, so scroll limits are known numbers. The text page tests run on
 * a network that holds requests: showPage() loads an address, the test looks at the loading state,
 * then answer() runs the page's handler. The outcome is read from pageText(), the trace or the
 * pixels of a snapshot.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/web/WebView.h"
#include "engine/web/sdl/HtmlText.h"
#include "engine/web/sdl/TextPages.h"
#include "engine/window/headless/Headless.h"
#include "tests/support/EngineTest.h"

using eng::TextBlock;
using eng::Vec2;
using Kind = eng::TextBlock::Kind;

namespace eng {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// TextBlock. A failed comparison then prints a block as its kind's number and its text.
void PrintTo(const TextBlock& b, std::ostream* os) { *os << int(b.kind) << ":\"" << b.text << "\""; }
}  // namespace eng

namespace {

// A page of a fixed height that draws nothing.
class TallPage : public eng::WebPage {
public:
    explicit TallPage(float h) : h_(h) {}
    void draw(eng::Renderer&, const eng::Affine&, eng::Size, float, float) override {}
    // The width passed in is ignored, so the scroll range does not depend on how wide the view
    // lays the page out.
    float height(float) override { return h_; }
    std::string text() const override { return "tall"; }

private:
    float h_;
};

// Notes each address it is asked for and hands out a page 1000 high, whatever the address.
class TallPages : public eng::WebBackend {
public:
    std::unique_ptr<eng::WebPage> open(const std::string& url, const std::string&) override {
        opened.push_back(url);
        return std::make_unique<TallPage>(1000);
    }
    std::vector<std::string> opened;
};

// Holds every request until the test answers it, as the main loop would deliver it.
class HeldHttp : public eng::HttpClient {
public:
    struct Request {
        std::string url, tag;
        Handler handler;
    };
    // The handler is kept and not called, so a page stays in its loading state for as long as the
    // test wants.
    void get(const std::string& url, const std::string& tag, Handler handler) override {
        requests.push_back({url, tag, std::move(handler)});
    }
    void setConnectTimeout(double) override {}
    // Runs the handler of request i at once, inside this call, so its effects can be checked on
    // the next line without a tick. Requests are numbered from 0 in the order they were asked;
    // at() throws for a number that was never asked. An answered request stays in the list, so
    // later indexes do not shift and size() keeps telling how many were asked in all.
    void answer(size_t i, bool ok, long code, std::string body) {
        eng::HttpResponse r;
        r.url = requests.at(i).url;
        r.tag = requests.at(i).tag;
        r.ok = ok;
        r.code = code;
        r.body = std::move(body);
        // The error text goes with failures alone; a successful response leaves the field as it
        // was constructed.
        if (!ok) r.error = "connection refused";
        requests.at(i).handler(r);
    }
    std::vector<Request> requests;
};

class HeldNetwork : public eng::Network {
public:
    eng::HttpClient& http() override { return client; }
    std::shared_ptr<eng::Downloader> makeDownloader() override { return nullptr; }
    size_t inFlight() const override { return client.requests.size(); }
    HeldHttp client;
};

// An 800 x 400 view centred at (480, 320) in a running scene: x 80..880, y 120..520.
class WebViewTest : public eng::test::EngineTest {
protected:
    // The scene owns the view and is itself handed to the engine, so the returned pointer is
    // borrowed: it holds while that scene keeps the view.
    eng::WebView* addView() {
        auto scene = eng::Scene::create();
        auto view = eng::WebView::create();
        view->setPosition(480, 320);
        view->setContentSize({800, 400});
        eng::WebView* raw = scene->addChild(std::move(view));
        engine->runWithScene(std::move(scene));
        return raw;
    }
    // A listener asked after the scene graph: it counts the touches nobody swallowed.
    void countUnclaimedTouches() {
        eng::TouchHandlers probe;
        // Returning false leaves the touch unclaimed, so the probe counts it without taking part
        // in the rest of the gesture.
        probe.began = [this](const eng::Touch&) {
            ++unclaimed;
            return false;
        };
        engine->events.addTouchListener(1, std::move(probe));
    }
    int unclaimed = 0;
};

TEST_F(WebViewTest, LoadingTracesTheAddressAndAsksTheBackendForThePage) {
    auto pages = std::make_unique<TallPages>();
    // The pointer is taken before the move, because setWebBackend() receives the ownership and the
    // test still needs to read what was opened.
    TallPages* backend = pages.get();
    eng::setWebBackend(*engine, std::move(pages));
    eng::WebView* view = addView();
    view->loadUrl("http://127.0.0.1:8/privacy.html");

    auto events = trace.of("webview");
    // Fatal on a wrong count, since the next line reads the first event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["url"], "http://127.0.0.1:8/privacy.html");
    EXPECT_EQ(backend->opened, std::vector<std::string>{"http://127.0.0.1:8/privacy.html"});
    EXPECT_EQ(view->pageText(), "tall");
    EXPECT_EQ(view->worldBoundingBox().center(), (Vec2{480, 320}));
}

TEST_F(WebViewTest, WithoutABackendItTracesTheLoadAndShowsAPlaceholder) {
    eng::WebView* view = addView();
    view->loadUrl("https://example.invalid/p.html");
    // The load is traced even though there is no backend to open a page, so the trace can be
    // relied on in a run without one.
    EXPECT_EQ(trace.of("webview").size(), 1u);
    EXPECT_EQ(view->pageText(), "");
    advance(0.1);  // draws the placeholder
}

TEST_F(WebViewTest, ClaimsTouchesInsideItsRectangleOnlyAndWhileShown) {
    eng::WebView* view = addView();
    countUnclaimedTouches();
    tap({480, 320});
    EXPECT_EQ(unclaimed, 0) << "inside";
    // Each point lies 10 outside one edge of the view: left of 80, right of 880, below 120 and
    // above 520. One missing edge check would leave the count at 3.
    for (Vec2 outside : {Vec2{70, 320}, Vec2{890, 320}, Vec2{480, 110}, Vec2{480, 530}}) tap(outside);
    EXPECT_EQ(unclaimed, 4) << "outside";
    view->setVisible(false);
    // The same point that was claimed above now reaches the probe, raising the count from 4 to 5.
    tap({480, 320});
    EXPECT_EQ(unclaimed, 5) << "hidden";
}

TEST_F(WebViewTest, DraggingScrollsThePageWithinItsLength) {
    eng::setWebBackend(*engine, std::make_unique<TallPages>());
    eng::WebView* view = addView();
    view->loadUrl("http://127.0.0.1:8/p.html");
    struct Drag {
        float fromY, toY;
        float scroll;  // after the drag; the page is 1000 high in a 400 high view
    };
    // The scroll carries over from one drag to the next, so the order of the rows matters. Moving
    // the finger up adds its distance: 0 + 250 = 250, then 250 + 350 = 600, which is the furthest
    // a 1000 high page goes in a 400 high view. Down by 300 gives 300, up by 300 gives 600 again,
    // down by 380 gives 220, and another 380 down would give -160 but is held at 0.
    for (Drag d : {Drag{150, 400, 250}, Drag{150, 500, 600}, Drag{500, 200, 300}, Drag{200, 500, 600},
                   Drag{500, 120, 220}, Drag{500, 120, 0}}) {
        drag({480, d.fromY}, {480, d.toY}, 5);
        EXPECT_FLOAT_EQ(view->scroll(), d.scroll) << d.fromY << " -> " << d.toY;
    }
    // Leaves the scroll at 250, so that the load after it has something to reset.
    drag({480, 150}, {480, 400}, 5);
    view->loadUrl("http://127.0.0.1:8/q.html");
    EXPECT_EQ(view->scroll(), 0.0f) << "a new page starts at its top";
}

TEST_F(WebViewTest, APageWithoutLengthDoesNotScroll) {
    // No backend is set, so there is no page and no length to scroll through; a drag of 350 must
    // leave the scroll at 0.
    eng::WebView* view = addView();
    view->loadUrl("http://127.0.0.1:8/p.html");
    drag({480, 150}, {480, 500}, 5);
    EXPECT_EQ(view->scroll(), 0.0f);
}

// One input and the blocks expected from it, in page order; the name is what a failure prints.
struct HtmlCase {
    const char* name;
    std::string html;
    std::vector<TextBlock> blocks;
};

TEST(HtmlText, BlocksOfAPage) {
    // The white space case shows two rules at once. Runs of blanks, tabs and line breaks shrink to
    // one space and vanish at the ends of a block, while &nbsp; is decoded to U+00A0 and survives
    // as itself. The title and style in the second case must leave no block behind.
    const std::vector<HtmlCase> cases = {
        {"empty", "", {}},
        {"headings, paragraphs and items",
         "<html><head><title>Privacy</title><style>p{color:red}</style></head><body>"
         "<h1>Privacy Policy</h1><p>We collect <b>no</b> personal data.</p>"
         "<ul><li>No accounts</li><li>No tracking</li></ul><h2>Contact</h2><p>Write to us.</p></body></html>",
         {{Kind::Heading, "Privacy Policy"},
          {Kind::Paragraph, "We collect no personal data."},
          {Kind::Item, "No accounts"},
          {Kind::Item, "No tracking"},
          {Kind::Heading, "Contact"},
          {Kind::Paragraph, "Write to us."}}},
        {"white space collapsed, entities decoded",
         "<p>\n  Tom &amp; Jerry&nbsp;say\t\t&lt;hi&gt;  \n</p>",
         {{Kind::Paragraph, "Tom & Jerry\u00a0say <hi>"}}},
        {"scripts and hidden parts left out",
         "<body><script>alert('x')</script><noscript>Enable scripts</noscript><p>Shown</p>"
         "<template><p>Not shown</p></template></body>",
         {{Kind::Paragraph, "Shown"}}},
        {"line breaks split, inline text between blocks kept",
         "<div>First line<br>Second line<p>Para</p>Tail</div>",
         {{Kind::Paragraph, "First line"},
          {Kind::Paragraph, "Second line"},
          {Kind::Paragraph, "Para"},
          {Kind::Paragraph, "Tail"}}},
        {"the space between inline elements kept", "<p><b>Tom</b> <i>and</i>\n<a href=\"#\">Jerry</a></p>",
         {{Kind::Paragraph, "Tom and Jerry"}}},
        {"table cells apart", "<table><tr><td>Name</td><td>Value</td></tr></table>",
         {{Kind::Paragraph, "Name Value"}}},
        {"broken markup read as well as it can", "<p>Open <b>bold <i>both</p><p>Next",
         {{Kind::Paragraph, "Open bold both"}, {Kind::Paragraph, "Next"}}},
        {"plain text", "Just some words.\nNo markup.", {{Kind::Paragraph, "Just some words. No markup."}}},
        {"UTF-8 kept", "<meta charset=\"utf-8\"><p>Caf\u00e9 \u2013 \u00fcber</p>",
         {{Kind::Paragraph, "Caf\u00e9 \u2013 \u00fcber"}}},
    };
    for (const HtmlCase& c : cases) EXPECT_EQ(eng::htmlToBlocks(c.html), c.blocks) << c.name;
}

// The body of a failed response is an error page from the server, so none of its text may show;
// the friendly line takes its place as a single paragraph.
TEST(HtmlText, AFailedResponseShowsTheFriendlyLine) {
    eng::HttpResponse failed;
    failed.code = 404;
    failed.body = "<p>Not Found</p>";
    const std::vector<TextBlock> line = {{Kind::Paragraph, eng::kPageFailedLine}};
    EXPECT_EQ(eng::pageBlocks(failed), line);
    EXPECT_EQ(std::string(eng::kPageFailedLine), "The page could not be loaded. Please try again later.");

    eng::HttpResponse ok;
    ok.ok = true;
    ok.code = 200;
    ok.body = "<p>Hello</p>";
    EXPECT_EQ(eng::pageBlocks(ok), (std::vector<TextBlock>{{Kind::Paragraph, "Hello"}}));
}

TEST(HtmlText, AFailedResponseShowsTheOfflinePageWhenThereIsOne) {
    eng::HttpResponse failed;
    const std::string offline = "<h1>Privacy</h1><p>We keep nothing.</p>";
    EXPECT_EQ(eng::pageBlocks(failed, offline),
              (std::vector<TextBlock>{{Kind::Heading, "Privacy"}, {Kind::Paragraph, "We keep nothing."}}));
    // No code is set here, only ok, and the online body still wins over the offline page: ok is
    // what decides.
    eng::HttpResponse ok;
    ok.ok = true;
    ok.body = "<p>Online</p>";
    EXPECT_EQ(eng::pageBlocks(ok, offline), (std::vector<TextBlock>{{Kind::Paragraph, "Online"}}));
}

// The desktop's text pages on SDL's software renderer, fed by a network the test answers.
class TextPageTest : public ::testing::Test {
protected:
    // The factory makes the engine's network a HeldNetwork, which is what allows the static_cast
    // below. The recorder is attached before the backend is set.
    TextPageTest() : headless(eng::makeHeadlessEngine(960, 640, [](const eng::NetworkHost&) {
                         return std::make_unique<HeldNetwork>();
                     })) {
        engine().files.setWritableFolder(::testing::TempDir() + "web-test");
        trace.attach(engine().trace);
        net = &static_cast<HeldNetwork&>(engine().net());
        eng::Result<std::unique_ptr<eng::TextPages>> pages = eng::TextPages::create();
        EXPECT_TRUE(pages) << pages.error();
        eng::setWebBackend(engine(), pages.take());
    }
    eng::Engine& engine() { return *headless.engine; }

    // Every call builds a new scene and makes it the running one, so a view from an earlier call
    // should no longer be used after it. An empty offlinePage means there is none to fall back on.
    eng::WebView* showPage(const std::string& url, const std::string& offlinePage = {}) {
        auto scene = eng::Scene::create();
        auto view = eng::WebView::create();
        view->setPosition(480, 320);
        view->setContentSize({800, 400});
        eng::WebView* raw = scene->addChild(std::move(view));
        engine().runWithScene(std::move(scene));
        raw->loadUrl(url, offlinePage);
        return raw;
    }
    // A finger dragged straight up the view's middle from FROM_Y to TO_Y (design points).
    void drag(float fromY, float toY) {
        engine().queueTouch(eng::TouchPhase::Began, 1, {480, fromY});
        engine().tick();
        // One tick per queued move, so the view sees the finger travel in five equal steps. From
        // 130 to 515 they are 77 apart: 207, 284, 361, 438, 515.
        for (int i = 1; i <= 5; ++i) {
            engine().queueTouch(eng::TouchPhase::Moved, 1, {480, fromY + (toY - fromY) * float(i) / 5});
            engine().tick();
        }
        engine().queueTouch(eng::TouchPhase::Ended, 1, {480, toY});
        engine().tick();
    }
    // Dark pixels in the rows of design space Y0..Y1 (y up) across the view.
    int inkIn(float y0, float y1) {
        // One file per process: ctest runs the tests of this fixture side by side.
        const std::string file = ::testing::TempDir() + "web-page-" + std::to_string(::getpid()) + ".png";
        auto snapped = engine().snapshot(file);
        EXPECT_TRUE(snapped) << snapped.error();
        SDL_Surface* loaded = IMG_Load(file.c_str());
        // Removed before the result is checked, so a picture that fails to load leaves no file
        // behind either.
        std::remove(file.c_str());
        EXPECT_NE(loaded, nullptr);
        if (!loaded) return 0;
        // A fixed pixel layout, so that the shift below picks out the green byte whatever format
        // the PNG was loaded in.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        int dark = 0;
        // Design space counts y upwards and picture rows count downwards. For 480..520 the loop
        // covers rows 120 to 159, the top 40 rows of the view.
        for (int row = int(640 - y1); row < int(640 - y0); ++row)
            for (int x = 80; x < 880; ++x) {
                // The pitch is in bytes and may include padding, so it is divided by 4 to step in
                // whole pixels.
                Uint32 p = static_cast<const Uint32*>(argb->pixels)[row * argb->pitch / 4 + x];
                // Green below half brightness counts as dark, so a white page gives 0 and the
                // faint edges of smoothed letters are left out.
                if (((p >> 8) & 0xFF) < 128) ++dark;
            }
        SDL_FreeSurface(argb);
        return dark;
    }

    // Declared before the recorder, so the recorder is destroyed first and the engine it is
    // attached to outlives it.
    eng::HeadlessEngine headless;
    HeldNetwork* net = nullptr;
    eng::test::TraceRecorder trace;
};

TEST_F(TextPageTest, FetchesThePageAndDrawsItsTextInsideTheView) {
    eng::WebView* view = showPage("http://127.0.0.1:8/privacy.html");
    ASSERT_EQ(net->client.requests.size(), 1u);
    EXPECT_EQ(net->client.requests[0].url, "http://127.0.0.1:8/privacy.html");
    EXPECT_EQ(net->client.requests[0].tag, "webview");
    EXPECT_EQ(view->pageText(), "") << "nothing while loading";
    EXPECT_EQ(inkIn(120, 520), 0) << "a blank page while loading";
    // The area around the view may hold dark pixels of its own, so it is measured before the page
    // has text and compared afterwards, not expected to be 0.
    const int outside = inkIn(520, 640) + inkIn(0, 120);

    std::string html = "<h1>Privacy Policy</h1>";
    for (int i = 0; i < 60; ++i) html += "<p>Paragraph " + std::to_string(i) + " about the data we keep.</p>";
    net->client.answer(0, true, 200, html);
    // pageText() ends every block with a line break, so the heading and the first paragraph stand
    // on lines of their own.
    EXPECT_THAT(view->pageText(), testing::StartsWith("Privacy Policy\nParagraph 0 about the data we keep.\n"));
    EXPECT_GT(inkIn(480, 520), 200) << "the heading at the top";
    EXPECT_EQ(inkIn(520, 640) + inkIn(0, 120), outside) << "nothing drawn outside the view";

    // 61 blocks are far longer than the view: a drag reaches the last one and stops there.
    drag(130, 515);
    drag(130, 515);
    drag(130, 515);
    drag(130, 515);
    // One drag moves 385, so four can scroll 1540 at most. As the fifth must change nothing, the
    // end of the page has to lie above 1000 and no further than 1540.
    EXPECT_GT(view->scroll(), 1000.0f);
    const float end = view->scroll();
    drag(130, 515);
    EXPECT_EQ(view->scroll(), end);
    EXPECT_GT(inkIn(120, 520), 200) << "text after scrolling";
}

TEST_F(TextPageTest, APageThatCannotBeLoadedShowsTheFriendlyLine) {
    eng::WebView* view = showPage("http://127.0.0.1:8/missing.html");
    net->client.answer(0, false, 0, "");
    EXPECT_EQ(view->pageText(), std::string(eng::kPageFailedLine) + "\n");
    EXPECT_GT(inkIn(480, 520), 100);
    bool logged = false;
    // The log holds lines from other parts of the engine too, so all of them are searched for the
    // message and one hit is enough.
    for (auto& e : trace.of("log")) logged |= e["text"].get<std::string>().find("could not load") != std::string::npos;
    EXPECT_TRUE(logged);
}

// A page shipped with the app, shown where the address cannot be reached or there is none.
TEST_F(TextPageTest, TheOfflinePageStandsInForAPageThatCannotBeLoadedOrHasNoAddress) {
    const std::string root = ::testing::TempDir() + "web-offline-" + std::to_string(::getpid());
    std::filesystem::create_directories(root);
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a page reads it.
    std::ofstream(root + "/offline.html") << "<h1>Privacy</h1><p>Nothing leaves this machine.</p>";
    // The offline page is named relative to the asset root, so the root has to be set before
    // showPage() is called.
    engine().files.setAssetRoot(root);
    const std::string shown = "Privacy\nNothing leaves this machine.\n";

    eng::WebView* view = showPage("http://127.0.0.1:8/privacy.html", "offline.html");
    net->client.answer(0, false, 0, "");
    EXPECT_EQ(view->pageText(), shown);

    // With no address there is nothing to wait for: the offline text is there when loadUrl()
    // returns. The request and the traced load counted below are both those of the first page.
    view = showPage("", "offline.html");
    EXPECT_EQ(view->pageText(), shown) << "at once";
    EXPECT_EQ(net->client.requests.size(), 1u) << "nothing asked without an address";
    EXPECT_EQ(trace.of("webview").size(), 1u);
    EXPECT_GT(inkIn(480, 520), 100);
    std::filesystem::remove_all(root);
}

// A failed answer reaching a page would log that it could not load; for a page already destroyed it
// must reach nothing (under AddressSanitizer a use of the freed page fails here too).
TEST_F(TextPageTest, AnAnswerForAViewThatIsGoneIsDropped) {
    eng::WebView* view = showPage("http://127.0.0.1:8/p.html");
    view->removeFromParent();
    engine().tick();
    // The request list still holds the handler after the view has left the scene, so this call
    // does run it. The view pointer must not be used from here on.
    net->client.answer(0, false, 404, "");
    engine().tick();
    for (auto& e : trace.of("log"))
        EXPECT_EQ(e["text"].get<std::string>().find("could not load"), std::string::npos) << e.dump();
}

}  // namespace
