#pragma once
// What a web view shows. The backend that builds the engine decides how pages are loaded and drawn
// (setWebBackend); with none, a view shows a plain placeholder.
#include <memory>
#include <string>

#include "engine/base/Math.h"

namespace eng {

class Engine;
class Renderer;

// One page, loading or loaded. Lives as long as the view that shows it; a load still in flight when
// the page goes is dropped.
class WebPage {
public:
    virtual ~WebPage() = default;
    // Draws the page into a view of SIZE points (node space, origin bottom-left) through WORLD, with
    // the page's top SCROLL points scrolled out above the view; ALPHA 0..1. Nothing is drawn outside.
    virtual void draw(Renderer& renderer, const Affine& world, Size size, float scroll, float alpha) = 0;
    // Height in points of the page laid out to WIDTH points; 0 while there is nothing to show.
    virtual float height(float width) = 0;
    // The text the page shows, paragraphs one a line (empty while loading).
    virtual std::string text() const = 0;
};

class WebBackend {
public:
    virtual ~WebBackend() = default;
    // Starts loading URL; the page shows what it has meanwhile. If URL cannot be loaded (or is empty),
    // the page shows OFFLINE_HTML instead, when there is one.
    virtual std::unique_ptr<WebPage> open(const std::string& url, const std::string& offlineHtml) = 0;
};

// How ENGINE's web views load and show pages, kept with the engine; the window puts a text-page
// backend here. Null (the default): a placeholder.
void setWebBackend(Engine& engine, std::unique_ptr<WebBackend> backend);
WebBackend* webBackend(Engine& engine);

}  // namespace eng
