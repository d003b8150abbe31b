/*
 * Opens the privacy popup from the title screen and checks its pictures, its web view, the way it
 * closes and how the title ignores or takes touches meanwhile. startTitle() has to come first,
 * since it runs the scene and makes the button tappable. Opening writes privacyload false and
 * closes the touch gate; the cross writes privacyload true, hides the pictures and has the web
 * view destroyed, and a later poll by the title opens the gate again. The tests follow this
 * through the traced key writes and the node tree.
 */
#include <gtest/gtest.h>

#include "app/Keys.h"
#include "engine/core/Menu.h"
#include "engine/web/WebView.h"
#include "front/MainMenu.h"
#include "front/vorlinPolicy.h"
#include "tests/game/FrontTest.h"

using namespace front_test;

namespace {

const char* const kPage = "http://127.0.0.1:9/privacy.html";
constexpr Vec2 kCross{926.2f, 45.63f};
constexpr Vec2 kBesideThePage{30, 600};  // on the backdrop, outside the web view

// The title with its privacy button shown and armed. The real scene file keeps that button at
// scale 0, hidden, so the tests give it a size to drive it.
class PrivacyTest : public FrontTest {
protected:
    // The search path and the page address are in place before a test creates the title or a
    // popup.
    PrivacyTest() {
        engine->files.addSearchPath(PUPPY_ASSETS_DIR);
        engine->buildSettings[build::kPrivacyUrl] = kPage;
    }
    void startTitle() {
        keys::cookiesShow.set(true);
        engine->runWithScene(MainMenu::createScene());
        node("privacybtn")->setScale(1);
        node("privacybtn")->setVisible(true);
        advance(0.5);
    }
    eng::Node* layer() const { return engine->runningScene()->children().front().get(); }
    // The tap point comes from the button's box in the world, which has a size only after
    // startTitle() has set the scale.
    void tapPrivacyButton() { tap(node("privacybtn")->worldBoundingBox().center()); }

    // The newest popup on the title's layer.
    vorlinPolicy* popup() const {
        // The loop does not stop at the first match, so with several popups the last one in child
        // order wins.
        vorlinPolicy* found = nullptr;
        for (auto& child : layer()->children())
            if (auto* p = dynamic_cast<vorlinPolicy*>(child.get())) found = p;
        return found;
    }
    static eng::WebView* webViewOf(eng::Node& popup) {
        for (auto& child : popup.children())
            if (auto* view = dynamic_cast<eng::WebView*>(child.get())) return view;
        return nullptr;
    }
    // Pictures are told apart by image name, as the popup holds several sprites.
    static eng::Sprite* pictureOf(eng::Node& popup, const std::string& image) {
        for (auto& child : popup.children())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child.get()); sprite && sprite->imageName() == image)
                return sprite;
        return nullptr;
    }
    // Whether the title reacted to a tap at P: the sparkle jumps to every touch it does not ignore.
    bool titleReactsTo(Vec2 p) {
        // The sparkle is first sent to the origin, so a position left over from an earlier tap
        // cannot pass for a reaction. P must therefore not be the origin itself.
        node("sparkle")->setPosition(0, 0);
        tap(p);
        return node("sparkle")->position() == p;
    }
    // Reading the trace instead of the key shows each write in order, so a false followed by a
    // true is visible and a repeated write would be too.
    std::vector<bool> privacyloadWrites() const {
        std::vector<bool> out;
        for (auto& e : trace.of("set"))
            if (e["key"] == "privacyload") out.push_back(e["value"].get<bool>());
        return out;
    }
};

TEST_F(PrivacyTest, ThePrivacyButtonOpensThePopupWithThePageInAWebView) {
    startTitle();
    tapPrivacyButton();

    vorlinPolicy* open = popup();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->localZ(), 3);
    EXPECT_EQ(privacyloadWrites(), std::vector<bool>{false});
    EXPECT_FALSE(keys::touchState.get());
    EXPECT_EQ(effectTimes("sounds/selection.mp3").size(), 1u);

    struct Picture {
        const char* image;
        Vec2 pos;
        float scale;
        int z;
    };
    for (Picture p : {Picture{"privecypolicy/white.png", {480, 320}, 1, 0},
                      Picture{"privecypolicy/backPenal.png", {480, 320}, 1, 4},
                      Picture{"privecypolicy/cross.png", kCross, 0.72f, 8}}) {
        eng::Sprite* sprite = pictureOf(*open, p.image);
        ASSERT_NE(sprite, nullptr) << p.image;
        // A sprite whose picture has no size would still pass the position and scale checks, hence
        // the width.
        EXPECT_GT(sprite->contentSize().width, 0) << p.image << " is drawn";
        EXPECT_EQ(sprite->position(), p.pos) << p.image;
        EXPECT_FLOAT_EQ(sprite->scaleX(), p.scale) << p.image;
        EXPECT_EQ(sprite->localZ(), p.z) << p.image;
        EXPECT_TRUE(sprite->visibleOnScreen()) << p.image;
    }

    eng::WebView* view = webViewOf(*open);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->url(), kPage);
    EXPECT_EQ(view->position(), (Vec2{475.26f, 304.47f}));
    EXPECT_EQ(view->contentSize().width, 800);
    EXPECT_EQ(view->contentSize().height, 400);
    EXPECT_TRUE(view->scalesPageToFit());
    EXPECT_EQ(view->localZ(), 0);
    ASSERT_EQ(countOf("webview"), 1u);
    EXPECT_EQ(trace.of("webview")[0]["url"], kPage);

    EXPECT_FALSE(titleReactsTo(kPlay)) << "the title is busy while the popup is open";
    // Three seconds leave time for a scene change that the ignored tap on the play button might
    // have started.
    advance(3.0);
    EXPECT_EQ(screen(), "MainMenu");
}

TEST_F(PrivacyTest, WithPrivacyloadAlreadyTrueThePopupHasNoWebView) {
    startTitle();
    // The popup is created directly here: tapping the privacy button writes privacyload false,
    // which would undo this value.
    keys::privacyload.set(true);
    auto made = vorlinPolicy::createvorlinPolicy(nullptr, layer());
    ASSERT_NE(made, nullptr);
    vorlinPolicy* open = layer()->addChild(std::move(made), 3);
    open->showpolicyBg();

    EXPECT_EQ(webViewOf(*open), nullptr);
    EXPECT_EQ(countOf("webview"), 0u);
    for (const char* image : {"privecypolicy/white.png", "privecypolicy/backPenal.png", "privecypolicy/cross.png"}) {
        ASSERT_NE(pictureOf(*open, image), nullptr) << image;
        EXPECT_TRUE(pictureOf(*open, image)->visibleOnScreen()) << image;
    }
    tap(kCross);
    EXPECT_FALSE(pictureOf(*open, "privecypolicy/cross.png")->visible()) << "the cross still closes it";
}

TEST_F(PrivacyTest, AMenuGivenAtCreationIsDisabledAndHidden) {
    startTitle();
    auto menu = eng::Menu::create();
    eng::Menu* hosted = layer()->addChild(std::move(menu), 1);
    // The popup is not added to the tree, so creation alone must disable and hide the menu.
    auto made = vorlinPolicy::create(hosted, layer());
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(hosted->enabled());
    EXPECT_FALSE(hosted->visible());
}

TEST_F(PrivacyTest, TheCrossClosesThePopupAndTheTitleRearmsWithinTwoSeconds) {
    startTitle();
    tapPrivacyButton();
    const double opened = engine->time();
    // The pointer can be used to the end of the test because a closed popup remains a child of the
    // layer.
    vorlinPolicy* open = popup();
    advance(0.6);
    tap(kCross);
    const double closed = engine->time();

    EXPECT_EQ(privacyloadWrites(), (std::vector<bool>{false, true}));
    for (const char* image : {"privecypolicy/white.png", "privecypolicy/backPenal.png", "privecypolicy/cross.png"})
        EXPECT_FALSE(pictureOf(*open, image)->visible()) << image;
    // The pictures are hidden at once, but the web view is checked only after a frame.
    tick();
    EXPECT_EQ(webViewOf(*open), nullptr) << "the web view is destroyed";
    EXPECT_EQ(popup(), open) << "a closed popup stays in the tree";
    EXPECT_EQ(open->parent(), layer());

    EXPECT_FALSE(titleReactsTo(kNowhere)) << "still busy until the next poll";
    // The popup was closed about 0.6 s after opening, so this moment is roughly 1.4 s after the
    // close; the assertion below guards that it is no more than 2 s.
    advanceTo(opened + 2.0);
    ASSERT_LE(engine->time() - closed, 2.0);
    EXPECT_TRUE(keys::touchState.get());
    EXPECT_TRUE(titleReactsTo(kNowhere));

    // The cross is invisible but its popup is still in the tree, so a third privacyload write here
    // would mean it still listens.
    tap(kCross);
    EXPECT_EQ(privacyloadWrites().size(), 2u) << "a closed popup ignores its cross";

    tapPrivacyButton();
    EXPECT_NE(popup(), open) << "every use of the button makes a new popup";
    EXPECT_EQ(countOf("webview"), 2u);
}

TEST_F(PrivacyTest, ThePopupNeverClaimsATouch) {
    startTitle();
    tapPrivacyButton();
    int unclaimed = 0;
    eng::TouchHandlers probe;
    // A touch claimed earlier would not get this far, so the count rises only when the popup lets
    // it pass. The probe returns false and claims nothing itself.
    probe.began = [&unclaimed](const eng::Touch&) {
        ++unclaimed;
        return false;
    };
    engine->events.addTouchListener(1, std::move(probe));

    tap(kBesideThePage);
    EXPECT_EQ(unclaimed, 1) << "on the backdrop";
    tap(kCross);
    EXPECT_EQ(unclaimed, 2) << "on the cross";
    // The cross did act on the tap, although it let the touch through to the probe.
    EXPECT_TRUE(keys::privacyload.get());
}

}  // namespace
