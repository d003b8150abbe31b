#include "promotion/loadAd.h"

#include "app/Keys.h"
#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Menu.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"
#include "promotion/Root.h"

namespace {
const char* const kBackgroundImage = "promotion/Adloading/bg.png";
const char* const kStripImage = "promotion/Adloading/strip.png";
const char* const kBarImage = "promotion/Adloading/bar.png";

// Local z-orders: the overlay above every other overlay of a screen; the bar over its strip.
constexpr int kOverlayZ = 33;
constexpr int kStripZ = 3;
constexpr int kBarZ = 5;

constexpr int32_t kInterstitial = 2;
constexpr double kFillDelay = 1.0;     // seconds before the bar starts to fill
constexpr double kRemovalDelay = 0.2;  // seconds the full bar stays up
// The stored wait before the interstitial's show request: the Java side may store any number, and
// one outside this range means the key's default.
constexpr int32_t kLongestShowWait = 60;

int32_t showWait() {
    const int32_t stored = keys::show.get();
    return stored >= 0 && stored <= kLongestShowWait ? stored : keys::show.def;
}
}  // namespace

void loadAd::loadInterAd(eng::Node* layer, eng::Menu* menu) {
    overlayHost = layer;
    overlayMenu = menu;
    // Staging an advert that never comes would only keep the child waiting.
    if (!Root::shared().platformShowsAds()) {
        eng::engine().log.debug("loadAd", "no ads on this platform; no loading overlay");
        return;
    }
    showImage();
}

void loadAd::showImage() {
    auto background = eng::Sprite::create(kBackgroundImage);
    background->setPosition(0, 0);
    background->setAnchor({0, 0});
    overlayBackground = overlayHost->addChild(std::move(background), kOverlayZ);
    keys::BigBannerload.set(false);
    if (overlayMenu) overlayMenu->setEnabled(false);
    Root::shared().loadAds(kInterstitial);

    // Centred, a sixth of the way up: (0.5 w, 0.16 h) of the visible size.
    const eng::Size visible = eng::kDesignSize;
    overlayBarPosition = {visible.width * 0.5f, visible.height * 0.5f + visible.height * -34.0f / 100.0f};
    keys::isOnLoading.set(true);

    auto strip = eng::Sprite::create(kStripImage);
    strip->setPosition(overlayBarPosition);
    overlayStrip = overlayBackground->addChild(std::move(strip), kStripZ);

    auto bar = eng::ProgressBar::create(kBarImage);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(overlayBarPosition);
    bar->setPercentage(0);
    overlayBar = overlayBackground->addChild(std::move(bar), kBarZ);

    int useCase = keys::useCase.get();
    keys::load.set(1);
    int fill = keys::load.get();
    int show = showWait();
    // Only use cases 1 and 2 ask for the interstitial; any other still takes the overlay away on time.
    scheduleFillAndRemoval(fill);
    if (useCase == 1 || useCase == 2) scheduleShowRequest(show);
}

void loadAd::scheduleFillAndRemoval(int fillSeconds) {
    using namespace eng::act;
    auto barFull = [] {
        keys::isOnLoading.set(false);
        eng::engine().log.debug("loadAd", "loading bar full");
    };
    auto remove = [this, background = overlayBackground] { removeOverlay(background); };
    overlayBar->runAction(
        seq(delay(kFillDelay), fromTo(fillSeconds, 0, 100), call(barFull), delay(kRemovalDelay), call(remove)));
}

void loadAd::scheduleShowRequest(int showSeconds) {
    using namespace eng::act;
    overlayHost->runAction(seq(delay(showSeconds + 1), call([] { Root::shared().showAds(kInterstitial); })));
}

void loadAd::removeOverlay(eng::Sprite* background) {
    // Strip and bar go with it, and the actions of all three.
    background->removeFromParent();
    if (overlayBackground == background) {
        overlayBackground = nullptr;
        overlayStrip = nullptr;
        overlayBar = nullptr;
    }
    if (overlayMenu) overlayMenu->setEnabled(true);
    keys::BigBannerload.set(true);
}
