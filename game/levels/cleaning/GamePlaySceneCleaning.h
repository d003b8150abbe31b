#pragma once
// Level 3, the house clean-up: the room, the house and the garden put in order in a fixed sequence.
// Six things go into the bin in any order; the vase and the food bowl go back onto their outlines; the
// floor is brushed and wiped; the bees are sprayed away; the pot and the mirror are sponged clean; the
// cracked house is rebuilt from four pieces and nailed twice; three flowers are planted; a tap changes
// the picture; a bone goes from its pot to its place. The steps are the rows of one table, played by
// the common step runner, in the order the touch-down tests them.
#include <memory>
#include <vector>

#include "levels/common/SteppedLevel.h"
#include "levels/common/Steps.h"

namespace eng {
class Timeline;
}

class GamePlaySceneCleaning : public SteppedLevel {
public:
    GamePlaySceneCleaning(const Routes& routes, const LevelRow& row);

    // A scene with a physics world holding this level's layer.
    static std::unique_ptr<eng::Scene> createScene(const Routes& routes, const LevelRow& row);
    // Loads the scene and binds the steps; the frame keeps WORLD.
    void init(eng::phys::World* world);
    // The level's steps in touch order.
    static const std::vector<steps::Step>& steps();
    // Its scene file, its steps and the timelines they pause at pick-up.
    static const steps::Stage& stage();

    // The opening: the shelf slides in 4 s after the transition and its first button is ready 1.5 s
    // later; the bees fly in at 6.5 s.
    void onEnterTransitionDidFinish() override;

    eng::Timeline* timeline() const { return sceneTimeline; }
    eng::Timeline* hutTimeline() const { return houseTimeline; }

private:
    void loadTimelines();
    void prepareRoom();
    void prepareStages();

    eng::Node* sceneRoot = nullptr;
    eng::Timeline* sceneTimeline = nullptr;
    eng::Timeline* houseTimeline = nullptr;
};
