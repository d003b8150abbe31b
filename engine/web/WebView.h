#pragma once
// A web page shown in a rectangle of the scene, as a platform's embedded browser view would: the
// content size is the rectangle (anchor at its centre by default), the page is drawn inside it only,
// and a finger dragged inside it scrolls the page. Like a native view laid over the game, it claims (and swallows)
// every touch that goes down inside its rectangle while it is on screen.
#include <memory>
#include <string>

#include "engine/core/Events.h"
#include "engine/core/Node.h"
#include "engine/web/WebPage.h"

namespace eng {

class WebView : public Node {
public:
    WebView();
    static std::unique_ptr<WebView> create() { return std::make_unique<WebView>(); }

    // Starts loading URL through the engine's web backend (traced as webview), replacing the page
    // shown; the view scrolls back to the top. Where URL cannot be loaded, or is empty (nothing is then
    // asked or traced), the page shown is the asset OFFLINE_PAGE (HTML), if one is named.
    void loadUrl(const std::string& url, const std::string& offlinePage = {});
    const std::string& url() const { return url_; }
    // Whether the page is fitted to the view's width. The text pages of the desktop always wrap to
    // the width, so they fit either way.
    void setScalesPageToFit(bool fit) { fit_ = fit; }
    bool scalesPageToFit() const { return fit_; }

    // Points of the page scrolled out above the view's top, 0 up to the page's height less the view's.
    float scroll() const { return scroll_; }
    // The text the page shows (empty while loading, or for the placeholder).
    std::string pageText() const;

    void draw(Renderer& renderer, const Affine& world, float alpha) const override;

private:
    bool onTouchBegan(const Touch& touch);
    void onTouchMoved(const Touch& touch);
    float maxScroll() const;

    std::string url_;
    std::unique_ptr<WebPage> page_;
    float scroll_ = 0;
    bool fit_ = false;
};

}  // namespace eng
