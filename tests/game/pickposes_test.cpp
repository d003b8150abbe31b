// Every level of the table played from steps: its art agrees with its table. At every pick-up frame of
// a row, the scene file shows the tool to pick resting on the rack the row sends it back to, upright and
// in sight.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "levels/Levels.h"
#include "tests/support/EngineTest.h"

// A row shows as its level's name in test output.
void PrintTo(const LevelRow& row, std::ostream* out) { *out << row.name; }

namespace {

using steps::Step;

std::vector<LevelRow> steppedLevels() {
    std::vector<LevelRow> rows;
    for (const LevelRow& row : levels::table())
        if (row.stage) rows.push_back(row);
    return rows;
}

class PickPoses : public eng::test::EngineTest, public testing::WithParamInterface<LevelRow> {
protected:
    PickPoses() { engine->files.setAssetRoot(PUPPY_ASSETS_DIR); }
};

TEST_P(PickPoses, EveryToolRestsOnItsRackAtItsPickUpFrame) {
    const LevelRow& level = GetParam();
    const steps::Stage& art = level.stage();
    auto root = eng::requireNode(art.sceneFile);
    std::map<std::string, eng::Timeline*> timelines;
    for (const steps::Stage::Timeline& t : art.timelines) {
        eng::Node* at = eng::findPath(*root, t.node);
        ASSERT_NE(at, nullptr) << t.node;
        timelines[t.name] = eng::requireTimeline(*at, t.file);
    }
    int checked = 0;
    for (const Step& step : art.table()) {
        if (!step.pickFrame || !step.back.to) continue;
        SCOPED_TRACE(std::string(level.name) + " step " + step.name);
        ASSERT_TRUE(timelines.count(step.pickTimeline)) << step.pickTimeline;
        timelines[step.pickTimeline]->pauseAt(*step.pickFrame);
        eng::Node* touched = eng::findPath(*root, step.touched);
        eng::Node* dragged = eng::findPath(*root, step.dragged.empty() ? step.touched : step.dragged);
        ASSERT_NE(touched, nullptr);
        ASSERT_NE(dragged, nullptr);
        // The rack is in the dragged node's parent's space. A tool that jumps to the finger when picked
        // (the dryer in the hand) stands in for the one at rest, which is the one touched.
        eng::Node* resting = step.toFinger ? touched : dragged;
        eng::Vec2 rest = dragged->parent()->toNodeSpace(resting->parent()->toWorldSpace(resting->position()));
        EXPECT_NEAR(rest.x, step.back.to->x, 0.5) << "frame " << *step.pickFrame;
        EXPECT_NEAR(rest.y, step.back.to->y, 0.5) << "frame " << *step.pickFrame;
        EXPECT_NEAR(resting->rotation(), 0, 0.5) << "upright";
        EXPECT_GT(resting->scaleX(), 0.1f) << "in sight";
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, PickPoses, testing::ValuesIn(steppedLevels()),
                         [](const testing::TestParamInfo<LevelRow>& info) { return std::string(info.param.name); });

}  // namespace
