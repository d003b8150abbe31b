/*
 * Builds a privacy popup from a backdrop, a panel, a web view and a cross, and reports its closing
 * through the privacyload key. Creation only registers the touch listener; the pictures appear
 * when showpolicyBg is called on the popup. Closing removes the web view and hides the rest, so
 * the popup cannot be shown again and each opening needs a new one.
 */
#include "front/vorlinPolicy.h"

#include "app/BuildSettings.h"
#include "app/Keys.h"
#include "app/Screen.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/web/WebView.h"

namespace {
const char* const kOfflineText = "privecypolicy/privacy.html";
}

std::unique_ptr<vorlinPolicy> vorlinPolicy::createvorlinPolicy(eng::Menu* menu, eng::Node* layer) {
    return create(menu, layer);
}

std::unique_ptr<vorlinPolicy> vorlinPolicy::create(eng::Menu* menu, eng::Node*) {
    auto popup = std::make_unique<vorlinPolicy>();
    popup->init(menu);
    return popup;
}

void vorlinPolicy::init(eng::Menu* menu) {
    eng::TouchHandlers touch;
    touch.began = [this](const eng::Touch& t) { return onTouchBegan(t); };
    touch.swallow = true;
    eng::engine().events.addTouchListener(this, std::move(touch));
    // Without a menu this step is skipped, as happens when the title opens the popup.
    if (menu) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
}

void vorlinPolicy::showpolicyBg() {
    auto panelSprite = eng::Sprite::create("privecypolicy/backPenal.png");
    panelSprite->setPosition(eng::kDesignCentre);
    panel = addChild(std::move(panelSprite), 4);

    auto backdropSprite = eng::Sprite::create("privecypolicy/white.png");
    backdropSprite->setPosition(eng::kDesignCentre);
    backdrop = addChild(std::move(backdropSprite), 0);

    // The opener has to store false first. If the key is true no web view is made, and webView
    // stays null, which close allows for.
    if (!keys::privacyload.get()) {
        auto view = eng::WebView::create();
        // The text shipped with the game stands in where the page cannot be reached or is not asked for.
        const std::string url = build::off(build::kNetwork) ? "" : build::get(build::kPrivacyUrl);
        view->loadUrl(url, kOfflineText);
        view->setPosition(475.26f, 304.47f);
        view->setContentSize({800, 400});
        view->setScalesPageToFit(true);
        webView = addChild(std::move(view), 0);
    }

    auto crossSprite = eng::Sprite::create("privecypolicy/cross.png");
    crossSprite->setPosition(926.2f, 45.63f);
    crossSprite->setScale(0.72f);
    eng::requirePicture(*crossSprite);
    cross = addChild(std::move(crossSprite), 8);
}

bool vorlinPolicy::onTouchBegan(const eng::Touch& touch) {
    // The listener exists before showpolicyBg makes the cross, so it may still be null here. Once
    // hidden, the cross also stops a second close.
    if (!cross || !cross->visible()) return false;
    if (screen::hits(*cross, touch.location)) close();
    return false;
}

void vorlinPolicy::close() {
    // The title sees this at its next reading, so its buttons can stay unarmed for up to 2 s after
    // the popup has gone.
    keys::privacyload.set(true);
    panel->setVisible(false);
    if (webView) webView->removeFromParent();
    webView = nullptr;
    cross->setVisible(false);
    backdrop->setVisible(false);
}
