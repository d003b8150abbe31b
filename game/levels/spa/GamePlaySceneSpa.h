#pragma once
// Level 2, the spa: eight steps in a fixed order. Five are dragged onto the puppy's head (shampoo,
// steamer, scissor, comb, spray), the scissor with one contact and the others by rubbing until the
// progress bar is full; three are taps (the shower, calling the dryer in, switching it on) followed by
// a timed sequence. The steps are the rows of one table, played by the common step runner.
#include <memory>
#include <vector>

#include "levels/common/SteppedLevel.h"
#include "levels/common/Steps.h"

namespace eng {
class ParticleSystem;
class Timeline;
}  // namespace eng

class GamePlaySceneSpa : public SteppedLevel {
public:
    GamePlaySceneSpa(const Routes& routes, const LevelRow& row);

    // A scene with a physics world holding this level's layer.
    static std::unique_ptr<eng::Scene> createScene(const Routes& routes, const LevelRow& row);
    // Loads the scene and binds the steps; the frame keeps WORLD.
    void init(eng::phys::World* world);
    // The level's steps in touch order.
    static const std::vector<steps::Step>& steps();
    // Its scene file, its steps and the timelines they pause at pick-up.
    static const steps::Stage& stage();

    // The opening: the tools come 3.5 s after the transition, the shampoo is ready 1.3 s later.
    void onEnterTransitionDidFinish() override;

    eng::Timeline* timeline() const { return sceneTimeline; }
    eng::Timeline* dogReactions() const { return dogTimeline; }
    eng::Timeline* dogBreathing() const { return breathingTimeline; }

protected:
    // The photo also rings the completion chime and stops both bursts.
    void hideForScreenShot() override;

private:
    void loadScene();
    void stopParticles();
    void loadDog();
    void lookUpOverlays();

    eng::Node* sceneRoot = nullptr;
    eng::Timeline* sceneTimeline = nullptr;
    eng::Timeline* dogTimeline = nullptr;
    eng::Timeline* breathingTimeline = nullptr;
    eng::ParticleSystem* explosion = nullptr;  // this level's step-end burst
};
