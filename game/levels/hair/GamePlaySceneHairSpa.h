#pragma once
// Level 1, the hair salon: eleven steps on the puppy's hair, each unlocked by the one before. Contact
// steps (scissors, gel, water jug, brush dip, spray) need one touch of the target and then run a timed
// sequence; rubbing steps (comb, dryer, colour brush, styling comb, last dryer) fill the progress bar
// by 0.004 per move in contact; three colour bottles are poured into the bowl in turn. The steps are
// the rows of one table, played by the common step runner.
#include <memory>
#include <vector>

#include "levels/common/SteppedLevel.h"
#include "levels/common/Steps.h"

namespace eng {
class Timeline;
}

class GamePlaySceneHairSpa : public SteppedLevel {
public:
    GamePlaySceneHairSpa(const Routes& routes, const LevelRow& row);

    // A scene with a physics world holding this level's layer.
    static std::unique_ptr<eng::Scene> createScene(const Routes& routes, const LevelRow& row);
    // Loads the scene and binds the steps; the frame keeps WORLD.
    void init(eng::phys::World* world);
    // The level's steps in touch order: the tools up to the jug, the bottles, then the rest.
    static const std::vector<steps::Step>& steps();
    // Its scene file, its steps and the timelines they pause at pick-up.
    static const steps::Stage& stage();

    // The opening: "btnIn" 4 s after the transition, the scissors ready 2 s later; the puppies' idle
    // loop every 10.5 s.
    void onEnterTransitionDidFinish() override;

    bool isWorking() const { return runner.isWorking(); }
    // The running rubbing step's progress, the fill's horizontal scale (0 to 1).
    float progress() const { return runner.progress(); }
    eng::Timeline* timeline() const { return sceneTimeline; }

private:
    void loadScene();
    void lookUpHair();
    void lookUpTools();

    eng::Node* sceneRoot = nullptr;
    eng::Timeline* sceneTimeline = nullptr;
    eng::Timeline* backgroundTimeline = nullptr;
    eng::Node* dogNodes[2] = {};
    eng::Timeline* dogTimelines[2] = {};
};
