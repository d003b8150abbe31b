#pragma once
// The level selection: a board for every level of the table, each with its own puppy, starts its level
// (all always open); a home button leads back to the title. Entering shows the ad loading overlay.
#include <memory>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/Scene.h"
#include "front/GameRoutes.h"
#include "promotion/loadAd.h"

namespace eng {
class ParticleSystem;
class Sprite;
class Timeline;
}  // namespace eng

class GamePlaySceneSelection : public eng::Layer {
public:
    // The selection of ROUTES' levels (by default the game's), leaving for them through ROUTES.
    static std::unique_ptr<eng::Scene> createScene(const GameRoutes& routes = GameRoutes::game());
    static std::unique_ptr<GamePlaySceneSelection> create(const GameRoutes& routes = GameRoutes::game());
    explicit GamePlaySceneSelection(const GameRoutes& routes);

    // Sound button, ad overlay, sparkle, home button and exit dialog.
    void onEnter() override;
    // Starts the boards' sequence (armed, then sliding in, then blinking) and the puppies' idle cycle.
    void onEnterTransitionDidFinish() override;

    // Keeps the screen busy while the more-apps page is open, reading "MoreAppClick" every 2 s.
    void moreappCheck();

    // Whether the board of level N is armed: a touch on it starts that level.
    bool boardIsArmed(unsigned n) const;

    // One-finger touch handlers (lift and cancel alike).
    bool onTouchBegan(const eng::Touch& touch);
    void onTouchMoved(const eng::Touch& touch);
    void onTouchEnded(const eng::Touch& touch);

private:
    struct Board {
        const LevelRow* row;
        eng::Node* node;
        eng::Timeline* timeline;
        eng::Timeline* puppy;
        bool armed;
    };

    void init();
    void startBoards();
    void startPuppies();

    // Ends this screen: no listener, action or effect of it goes on during the fade.
    void leave();
    void openMoreApps();

    loadAd music;
    const GameRoutes& routes;

    eng::Node* sceneNode = nullptr;
    eng::Timeline* sceneTimeline = nullptr;
    eng::Node* moreAppsButton = nullptr;
    std::vector<Board> boards;
    bool busy = false;
    eng::Sprite* home = nullptr;
    eng::ParticleSystem* sparkle = nullptr;
};
