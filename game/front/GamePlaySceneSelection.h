#pragma once
// The level selection: four boards, each with its own puppy, start their levels (all four always
// open); a home button leads back to the title. Entering shows the ad loading overlay.
#include <memory>

#include "engine/core/Events.h"
#include "engine/core/Scene.h"
#include "promotion/loadAd.h"

namespace eng {
class ParticleSystem;
class Sprite;
class Timeline;
}  // namespace eng

class GamePlaySceneSelection : public eng::Layer {
public:
    static constexpr int kBoards = 4;

    static std::unique_ptr<eng::Scene> createScene();
    // Null if the set-up fails.
    static std::unique_ptr<GamePlaySceneSelection> create();

    // Sound button, ad overlay, sparkle, home button and exit dialog.
    void onEnter() override;
    // Starts the boards' sequence (armed, then sliding in, then blinking) and the puppies' idle cycle.
    void onEnterTransitionDidFinish() override;

    // Keeps the screen busy while the more-apps page is open, reading "MoreAppClick" every 2 s.
    void moreappCheck();

    // Whether board N (1 to 4) is armed: a touch on it starts its level if that level is built.
    bool boardIsArmed(int n) const { return boardArmed[n - 1]; }

    // One-finger touch handlers (lift and cancel alike).
    bool onTouchBegan(const eng::Touch& touch);
    void onTouchMoved(const eng::Touch& touch);
    void onTouchEnded(const eng::Touch& touch);

private:
    bool init();
    void startBoards();
    void startPuppies();

    // Ends this screen: no listener, action or effect of it goes on during the fade.
    void leave();
    void openMoreApps();

    loadAd music;

    eng::Node* sceneNode = nullptr;
    eng::Timeline* sceneTimeline = nullptr;
    eng::Node* moreAppsButton = nullptr;
    eng::Node* board[kBoards] = {};
    eng::Timeline* boardTimeline[kBoards] = {};
    eng::Timeline* puppyTimeline[kBoards] = {};
    bool boardArmed[kBoards] = {};
    bool busy = false;
    eng::Sprite* home = nullptr;
    eng::ParticleSystem* sparkle = nullptr;
};
