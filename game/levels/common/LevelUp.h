#pragma once
// The level-complete popup that ends levels 1 to 3: a reward animation with a congratulation, stars
// and hearts, then home (the level selection), replay (the same level) and next (the next level).
// Also the one map from a LevelNumber (1 hair salon, 2 spa, 3 cleaning, 4 dress-up) to its scene.
#include <memory>

#include "app/Music.h"
#include "engine/core/Events.h"
#include "engine/core/Scene.h"

namespace eng {
class Menu;
class ParticleSystem;
class Timeline;
}  // namespace eng

class LevelUp : public eng::Layer {
public:
    // Both make the popup for LAYER (the level's layer) after LEVEL was completed; MENU, if given, is
    // disabled and hidden. The caller adds it at local z-order 20 and calls showLevel(). Null if the
    // set-up fails.
    static std::unique_ptr<LevelUp> createLevelUp(eng::Menu* menu, eng::Node* layer, int level);
    static std::unique_ptr<LevelUp> create(eng::Menu* menu, eng::Node* layer, int level);

    // The reward: "ToyRewardGiven", stars at 0.33 s, the congratulation and hearts at 0.48 s, then
    // "TextAni" looping and the buttons active from 1.48 s.
    void showLevel();

    // Creates the scene of LEVEL and fades to it; a number that names no level of this build does
    // nothing.
    static void runSceneNumber(unsigned level);
    // Whether LEVEL names a level of this build.
    static bool hasSceneNumber(unsigned level);
    // The scene of LEVEL, or null if it names no level of this build.
    static std::unique_ptr<eng::Scene> createSceneNumber(unsigned level);

    // Plays the selection sound for every touch once the buttons are active, and answers false, so
    // the level below sees every touch too.
    bool onTouchBegan(const eng::Touch& touch);
    bool touchIsEnabled() const { return touchEnabled; }
    int levelNumber() const { return level; }

private:
    bool init(eng::Menu* menu, eng::Node* layer, int level);
    // Leaves for LEVEL's scene if this build has it; else the popup stays as it is.
    void leaveFor(unsigned target);

    Music music;
    eng::Node* parentLayer = nullptr;
    int level = 0;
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
