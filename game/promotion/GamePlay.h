#pragma once
// The more-apps page: eleven promoted games over two screens of a panel, with next, back and close
// buttons, laid over the screen that opened it. Touching a game hands its stored store link to the
// platform; without the feed's pictures (offline) the built-in tiles are faded and take no touch.
// While the page is up the banner ad is hidden; closing it stores "MoreAppClick" true (the screen
// below polls it), loads and shows the banner again and opens the touch gate 0.5 s later.
// A closed page stays in its parent's tree, its "Empty" pose leaving nothing touchable.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/Scene.h"

namespace eng {
class Timeline;
}  // namespace eng

class GamePlay : public eng::Layer {
public:
    static constexpr int kSlots = 11;
    // Slots from this one on hand their link over only when it is not empty.
    static constexpr int kFirstSlotNeedingLink = 8;

    // The page, for the caller to add at local z-order 31. Both integers are ignored.
    static std::unique_ptr<GamePlay> scene(int, int);
    // Lays the page over HOST, a screen's layer, at local z-order 31: stores false under "MoreAppClick"
    // (the page stores true on closing), starts the screen's POLL of that flag, and adds the page.
    static void openOver(eng::Node& host, const std::function<void()>& poll);
    GamePlay(int, int);

    // Listens to all current touches at once, without swallowing: the screen below gets them too.
    void createAllListener();
    // Asks for the more-apps feed, hides the banner ad, loads the page and shows its first screen.
    void initGame();

    // Only the first touch of TOUCHES is used; every test runs on the same point, in order:
    // close, next, back, then each game slot.
    void onTouchesBegan(const std::vector<eng::Touch>& touches);
    // Moves, lifts and cancels only remember where the first touch is.
    void onTouchesMoved(const std::vector<eng::Touch>& touches);
    void onTouchesEnded(const std::vector<eng::Touch>& touches);

    bool picturesAreReady() const { return picturesReady; }

private:
    void showDownloadedPictures();
    void fadeBuiltInTiles();
    void closePage();
    void openGameLink(int slot);

    eng::Node* pageRoot = nullptr;
    eng::Timeline* pageTimeline = nullptr;
    eng::Node* closeButton = nullptr;
    eng::Node* nextButton = nullptr;
    eng::Node* backButton = nullptr;
    eng::Node* gameSlots[kSlots] = {};
    bool picturesReady = false;
    eng::Vec2 lastTouch;
};
