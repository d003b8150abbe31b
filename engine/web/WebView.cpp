/*
 * Shows a page made by the engine's web backend and scrolls it by touch. The backend is kept in
 * the engine's module state and asked for a page only in loadUrl, so a backend set later has no
 * effect on a view until its next load. Drawing, pageText and maxScroll all work from page_, where
 * null means the placeholder, which has no text and does not scroll.
 */
#include "engine/web/WebView.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Sprite.h"

namespace eng {

namespace {
// A blank page, very light grey so that the view's rectangle shows.
constexpr Color kPlaceholder{244, 244, 242, 255};

struct WebState {
    std::unique_ptr<WebBackend> backend;
};
}  // namespace

void setWebBackend(Engine& engine, std::unique_ptr<WebBackend> backend) {
    engine.moduleState<WebState>().backend = std::move(backend);
}

WebBackend* webBackend(Engine& engine) { return engine.moduleState<WebState>().backend.get(); }

WebView::WebView() {
    setAnchor({0.5f, 0.5f});
    TouchHandlers handlers;
    handlers.began = [this](const Touch& t) { return onTouchBegan(t); };
    handlers.moved = [this](const Touch& t) { onTouchMoved(t); };
    handlers.swallow = true;
    engine().events.addTouchListener(this, std::move(handlers));
}

void WebView::loadUrl(const std::string& url, const std::string& offlinePage) {
    url_ = url;
    scroll_ = 0;
    if (!url.empty()) engine().trace.event("webview", {{"url", url}});
    std::string offline;
    // An offline page that cannot be read does not stop the load; the backend is then given an
    // empty string.
    if (!offlinePage.empty()) {
        auto text = engine().files.read(offlinePage);
        if (text) offline = std::move(*text);
        else engine().log.debug("WebView", "no offline page " + offlinePage);
    }
    WebBackend* backend = webBackend(engine());
    page_ = backend ? backend->open(url, offline) : nullptr;
}

std::string WebView::pageText() const { return page_ ? page_->text() : std::string(); }

void WebView::draw(Renderer& renderer, const Affine& world, float alpha) const {
    const Size size = contentSize();
    if (page_)
        page_->draw(renderer, world, size, scroll_, alpha);
    else
        drawQuad(renderer, nullptr, world, {0, 0, size.width, size.height}, 0, 0, 1, 1, kPlaceholder, alpha);
}

bool WebView::onTouchBegan(const Touch& touch) {
    return visibleOnScreen() && worldBoundingBox().contains(touch.location);
}

// The page follows the finger: moving up brings the text below into view.
void WebView::onTouchMoved(const Touch& touch) {
    // Both points are converted to node space first, so the distance is in the page's own points
    // even when the view is scaled. With y pointing up, an upward drag gives a positive dy and a
    // larger scroll.
    const float dy = toNodeSpace(touch.location).y - toNodeSpace(touch.previous).y;
    scroll_ = std::clamp(scroll_ + dy, 0.0f, maxScroll());
}

// A page 1000 points high in a view of 300 scrolls up to 700. A page shorter than the view gives
// 0, which also keeps the upper bound of the clamp from falling below its lower one.
float WebView::maxScroll() const {
    if (!page_) return 0;
    const Size size = contentSize();
    return std::max(0.0f, page_->height(size.width) - size.height);
}

}  // namespace eng
