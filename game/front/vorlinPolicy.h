#pragma once
// The title screen's privacy-policy popup: a white backdrop, a panel framing the privacy page in a
// web view, and a close cross. Touching the cross stores true under "privacyload" (which the title
// polls to re-arm its buttons) and leaves the popup in place, invisible and inert.
#include <memory>

#include "app/Music.h"
#include "engine/core/Events.h"
#include "engine/core/Scene.h"

namespace eng {
class Menu;
class Sprite;
class WebView;
}  // namespace eng

class vorlinPolicy : public eng::Layer {
public:
    // Both build the popup over LAYER (the title's layer, not owned); MENU, if given, is disabled and
    // hidden. The title adds it at local z-order 3, then calls showpolicyBg.
    static std::unique_ptr<vorlinPolicy> createvorlinPolicy(eng::Menu* menu, eng::Node* layer);
    static std::unique_ptr<vorlinPolicy> create(eng::Menu* menu, eng::Node* layer);

    // Adds the panel, the backdrop, the web view loading the "privacyUrl" page (only while
    // "privacyload" is false; the shipped privacy text where it cannot be reached, has no address or
    // the network is off) and the close cross.
    void showpolicyBg();

    // Closes the popup when the visible cross is touched. Never claims the touch, so the screen below
    // sees every touch as well.
    bool onTouchBegan(const eng::Touch& touch);

private:
    void init(eng::Menu* menu);
    void close();

    Music music;
    eng::Sprite* backdrop = nullptr;
    eng::Sprite* panel = nullptr;
    eng::WebView* webView = nullptr;
    eng::Sprite* cross = nullptr;
};
