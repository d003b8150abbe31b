#pragma once
// The level-complete popup that ends levels 1 to 3: a reward animation with a congratulation, stars
// and hearts, then home (the level selection), replay (the same level) and next (the next level), all
// reached through the routes it is handed.
#include <memory>

#include "app/Music.h"
#include "engine/core/Events.h"
#include "engine/core/Scene.h"

class Routes;

namespace eng {
class Menu;
class ParticleSystem;
class Timeline;
}  // namespace eng

class LevelUp : public eng::Layer {
public:
    // Both make the popup for the level's layer after level LEVEL was completed, leaving through
    // ROUTES; MENU, if given, is disabled and hidden. The caller adds it at local z-order 20 and calls
    // showLevel().
    static std::unique_ptr<LevelUp> createLevelUp(const Routes& routes, eng::Menu* menu, eng::Node* layer,
                                                  unsigned level);
    static std::unique_ptr<LevelUp> create(const Routes& routes, eng::Menu* menu, eng::Node* layer, unsigned level);
    LevelUp(const Routes& routes, unsigned level);

    // The reward: "ToyRewardGiven", stars at 0.33 s, the congratulation and hearts at 0.48 s, then
    // "TextAni" looping and the buttons active from 1.48 s.
    void showLevel();

    // Plays the selection sound for every touch once the buttons are active, and answers false, so
    // the level below sees every touch too.
    bool onTouchBegan(const eng::Touch& touch);
    bool touchIsEnabled() const { return touchEnabled; }
    unsigned levelNumber() const { return level; }

private:
    void init(eng::Menu* menu);
    // Leaves for level TARGET's scene if there is one; else the popup stays as it is.
    void leaveFor(unsigned target);

    Music music;
    const Routes& routes;
    const unsigned level;
    bool touchEnabled = false;
    eng::Node* popupNode = nullptr;
    eng::Timeline* popupTimeline = nullptr;
    eng::Node* homeButton = nullptr;
    eng::Node* nextButton = nullptr;
    eng::Node* replayButton = nullptr;
    eng::ParticleSystem* heart0 = nullptr;
    eng::ParticleSystem* heart1 = nullptr;
    eng::ParticleSystem* star = nullptr;
};
