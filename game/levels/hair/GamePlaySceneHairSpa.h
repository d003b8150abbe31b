#pragma once
// Level 1, the hair salon: eleven steps on the puppy's hair, each unlocked by the one before. Contact
// steps (scissors, gel, water jug, brush dip, spray) need one touch of the target and then run a timed
// sequence; rubbing steps (comb, dryer, colour brush, styling comb, last dryer) fill the progress bar
// by 0.004 per move in contact; three colour bottles are poured into the bowl in turn. The steps are
// rows of a table in the source, driven by one mechanism per kind of step.
#include <memory>

#include "engine/base/Math.h"
#include "levels/common/LevelFrame.h"

namespace eng {
class ParticleSystem;
class Timeline;
}  // namespace eng

class GamePlaySceneHairSpa : public LevelFrame {
public:
    // Tool steps in flag order: scissors, gel, comb, dryer, jug, brush dip, colour brush, styling comb,
    // spray, last dryer. The bottles keep flags of their own.
    static constexpr int kToolSteps = 10;
    static constexpr int kBottles = 3;

    // One row of the step table (defined with the table).
    struct ToolStep;

    GamePlaySceneHairSpa();

    // A scene with a physics world holding this level's layer.
    static std::unique_ptr<eng::Scene> createScene();
    // Null if the set-up fails.
    static std::unique_ptr<GamePlaySceneHairSpa> create(eng::phys::World* world);

    // The opening: "btnIn" 4 s after the transition, the scissors ready 2 s later; the puppies' idle
    // loop every 10.5 s.
    void onEnterTransitionDidFinish() override;

    // Step state, by flag index (0 to 9) or bottle index (0 to 2).
    bool stepIsReady(int step) const { return stepReady[step]; }
    bool stepIsHeld(int step) const { return stepHeld[step]; }
    bool bottleIsReady(int bottle) const { return bottleReady[bottle]; }
    bool bottleIsHeld(int bottle) const { return bottleHeld[bottle]; }
    bool isWorking() const { return workStarted; }
    // The running rubbing step's progress, the fill's horizontal scale (0 to 1).
    float progress() const;
    eng::Timeline* timeline() const { return sceneTimeline; }

protected:
    bool levelTouchBegan(const eng::Touch& touch, eng::Vec2 point) override;
    void levelTouchMoved(const eng::Touch& touch, eng::Vec2 point) override;
    void levelTouchEnded(const eng::Touch& touch, eng::Vec2 point) override;

private:
    bool init(eng::phys::World* physics);
    void loadScene();
    void lookUpHair();
    void lookUpTools();
    void startOpening();
    void startIdleLoop();

    // Touch-down on a ready tool (STEP) or bottle: picks it up.
    bool pickTool(int step, eng::Vec2 world, eng::Vec2 point);
    bool pickBottle(int bottle, eng::Vec2 world);
    // One move of a held tool (STEP) or of the held bottle.
    void dragTool(int step, eng::Vec2 point);
    void dragBottle(eng::Vec2 point);

    void contactStep(int step);
    void rubStep(int step);
    void finishRubbing(int step);
    void pourBottle(int bottle);
    // Makes ready what comes after STEP (its row's unlock), or ends the level after the last.
    void unlockAfter(int step);

    void returnTool(int step);
    void returnBottle(int bottle);

    eng::Node& dragged(int step) const { return *draggedNode[step]; }
    eng::Node& target(int step) const;
    eng::Node* hairLayer(const char* name) const;
    eng::ParticleSystem* sparkOf(int step) const;
    void playVoiceLine(const char* folder);

    eng::Node* sceneRoot = nullptr;
    eng::Timeline* sceneTimeline = nullptr;
    eng::Timeline* backgroundTimeline = nullptr;
    eng::Node* dogNodes[2] = {};
    eng::Timeline* dogTimelines[2] = {};
    eng::Node* hairBefore = nullptr;
    eng::Node* roughHairBone = nullptr;
    eng::Node* hairAfter = nullptr;
    eng::Node* hairJel = nullptr;
    eng::Node* hairColor = nullptr;
    eng::Node* hairStyle = nullptr;
    eng::Node* touchedNode[kToolSteps] = {};
    eng::Node* draggedNode[kToolSteps] = {};
    eng::Node* dryerAtRest = nullptr;
    eng::Node* dryerInHand = nullptr;
    eng::Node* bottles[kBottles] = {};
    eng::Node* bowl = nullptr;
    eng::Node* headZone = nullptr;
    eng::Node* progressBar = nullptr;
    eng::Node* progressFill = nullptr;
    eng::ParticleSystem* combPart = nullptr;
    eng::ParticleSystem* dryerPart = nullptr;

    bool workStarted = false;
    bool stepReady[kToolSteps] = {};
    bool stepHeld[kToolSteps] = {};
    bool bottleReady[kBottles] = {};
    bool bottleHeld[kBottles] = {};
    int selectedBottle = 0;
    int bottlePickFrame[kBottles] = {};
    eng::Vec2 bottleHome[kBottles];
};
