#pragma once
// A level played from a step table: the frame's part of a touch first, then the common step runner.
// Every touch that reaches the runner is kept unless a step lets it go, so one that takes no step still
// leads the touch trail.
#include <vector>

#include "engine/content/Particles.h"
#include "levels/common/LevelFrame.h"
#include "levels/common/StepRunner.h"
#include "levels/common/Steps.h"

class SteppedLevel : public LevelFrame {
public:
    const StepRunner& stepRunner() const { return runner; }

protected:
    SteppedLevel(const Routes& routes, const LevelRow& row, const std::vector<steps::Step>& table,
                 steps::Rules rules = {})
        : LevelFrame(routes, row), runner(*this, table, rules) {}

    bool levelTouchBegan(const eng::Touch& touch, eng::Vec2) override {
        return runner.touchBegan(touch.location).value_or(true);
    }
    void levelTouchMoved(const eng::Touch& touch, eng::Vec2) override { runner.touchMoved(touch.location); }
    void levelTouchEnded(const eng::Touch&, eng::Vec2) override {
        touchTrail->stopSystem();
        runner.touchEnded();
    }

    StepRunner runner;
};
