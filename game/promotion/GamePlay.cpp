/*
 * Shows a page of promoted games on top of another node. The constructor registers the touch
 * handlers and then builds the page from its scene file, filling the slots with downloaded
 * pictures or fading the built-in tiles. A touch is turned into page coordinates and tested
 * against the buttons and slots, which close the page, change its screen or open a game's link.
 * Opening and closing mirror each other: the ad banner and two stored flags are switched one way
 * and then back.
 */
#include "promotion/GamePlay.h"

#include <string>

#include "app/Keys.h"
#include "app/ParentsGate.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Sprite.h"
#include "promotion/Promotion.h"
#include "promotion/Root.h"

namespace {
const char* const kPageFile = "promotion/moreappPromotionland.csb";
constexpr int kBannerAd = 1;
constexpr double kTouchGateDelay = 0.5;
// The built-in tiles lead nowhere, so they are drawn faded and grey, as nothing to press.
constexpr int kBuiltInTileOpacity = 110;
constexpr eng::Color kBuiltInTileTint{160, 160, 160, 255};

// POINT has to be in the page's own coordinates. The null test covers slots that the page file
// doesn't have.
bool hitInPage(const eng::Node* node, eng::Vec2 point) {
    return node && node->visible() && node->boundingBox().contains(point);
}

// Shows the picture at PATH in SLOT, stretched over the slot's own card so that the slot keeps its
// size and hit area. No path (a picture the feed gave no usable address for), or a missing or
// unreadable file, leaves the page file's picture in place.
void showPictureInSlot(eng::Sprite& slot, const std::string& path) {
    if (path.empty() || !eng::engine().textures().get(path)) return;
    eng::Size card = slot.contentSize();
    slot.setImage(path);
    slot.setContentSize(card);
}
}  // namespace

std::unique_ptr<GamePlay> GamePlay::scene(int first, int second) { return std::make_unique<GamePlay>(first, second); }

// MoreAppClick is cleared and poll run before the page exists; closePage() sets the flag again.
// poll must hold a function, since calling an empty std::function throws. host takes ownership of
// the page.
void GamePlay::openOver(eng::Node& host, const std::function<void()>& poll) {
    keys::MoreAppClick.set(false);
    poll();
    host.addChild(scene(1, 2), 31);
}

GamePlay::GamePlay(int, int) {
    createAllListener();
    initGame();
}

void GamePlay::createAllListener() {
    eng::MultiTouchHandlers handlers{
        .began = [this](const std::vector<eng::Touch>& t) { onTouchesBegan(t); },
        .moved = [this](const std::vector<eng::Touch>& t) { onTouchesMoved(t); },
        .ended = [this](const std::vector<eng::Touch>& t) { onTouchesEnded(t); },
        .cancelled = [this](const std::vector<eng::Touch>& t) { onTouchesEnded(t); },
    };
    eng::engine().events.addMultiTouchListener(this, std::move(handlers));
}

void GamePlay::initGame() {
    Promotion::shared().callforMoreApps();
    keys::hidetestbaanner.set(true);
    Root::shared().hideAds(kBannerAd);

    auto root = eng::requireNode(kPageFile);
    root->setPosition(eng::kDesignCentre);
    root->setAnchor({0.5f, 0.5f});
    root->setGlobalZ(3);
    pageRoot = addChild(std::move(root), 0);
    pageTimeline = eng::requireTimeline(*pageRoot, kPageFile);
    pageTimeline->pauseAt(0);
    pageTimeline->play("showScreen", false);

    closeButton = &eng::requireChild(*pageRoot, "crossbtn");
    nextButton = &eng::requireChild(*pageRoot, "nextbtn");
    backButton = &eng::requireChild(*pageRoot, "backbtn");
    for (int i = 0; i < kSlots; ++i) gameSlots[i] = pageRoot->child("exitAd_" + std::to_string(i));

    // Read once, so a download that ends while the page is open changes neither the pictures nor
    // whether the slots respond.
    picturesReady = keys::downloadmoreapps.get();
    if (picturesReady)
        showDownloadedPictures();
    else
        fadeBuiltInTiles();
}

void GamePlay::fadeBuiltInTiles() {
    for (eng::Node* slot : gameSlots)
        if (slot) {
            slot->setOpacity(kBuiltInTileOpacity);
            slot->setColor(kBuiltInTileTint);
        }
}

// dynamic_cast gives null for a missing slot as well as for one that isn't a sprite, so both are
// passed over.
void GamePlay::showDownloadedPictures() {
    for (int i = 0; i < kSlots; ++i)
        if (auto* slot = dynamic_cast<eng::Sprite*>(gameSlots[i]))
            showPictureInSlot(*slot, keys::moreAppImagePath(i).get());
}

void GamePlay::onTouchesBegan(const std::vector<eng::Touch>& touches) {
    if (touches.empty()) return;
    lastTouch = touches.front().location;
    const eng::Vec2 point = pageRoot->toNodeSpace(lastTouch);

    if (hitInPage(closeButton, point)) closePage();
    if (hitInPage(nextButton, point)) pageTimeline->play("nextScreen", false);
    if (hitInPage(backButton, point)) pageTimeline->play("showScreen", false);
    for (int i = 0; i < kSlots; ++i)
        if (hitInPage(gameSlots[i], point) && picturesReady) openGameLink(i);
}

void GamePlay::onTouchesMoved(const std::vector<eng::Touch>& touches) {
    if (!touches.empty()) lastTouch = touches.front().location;
}

void GamePlay::onTouchesEnded(const std::vector<eng::Touch>& touches) { onTouchesMoved(touches); }

void GamePlay::closePage() {
    keys::MoreAppClick.set(true);
    Root& ads = Root::shared();
    ads.loadAds(kBannerAd);
    ads.showAds(kBannerAd);
    keys::hidetestbaanner.set(false);
    using namespace eng::act;
    // touchState is set 0.5 s after the close, by an action that runs on this node. The node
    // therefore has to stay alive and running at least that long, and closePage() doesn't remove
    // it.
    runAction(seq(delay(kTouchGateDelay), call([] { keys::touchState.set(true); })));
    pageTimeline->play("Empty", false);
}

void GamePlay::openGameLink(int slot) {
    const std::string link = keys::moregamelinkget(slot).get();
    // An empty link stops the slots from kFirstSlotNeedingLink on; lower slots hand theirs to
    // openUrl() even when it is empty.
    if (slot >= kFirstSlotNeedingLink && link.empty()) return;
    parentsGate::openUrl(link);
}
