// The levels' art agrees with their step tables: at every pick-up frame of a row, the scene file shows
// the tool to pick resting on the rack the row sends it back to, upright and in sight.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "levels/cleaning/GamePlaySceneCleaning.h"
#include "levels/hair/GamePlaySceneHairSpa.h"
#include "levels/spa/GamePlaySceneSpa.h"
#include "tests/support/EngineTest.h"

namespace {

using steps::Step;

struct StageTimeline {
    std::string name;  // as the rows name it
    std::string node;  // where the level runs it, a path under the scene root ("" the root)
    std::string file;
};
struct LevelArt {
    std::string level;
    std::string sceneFile;
    const std::vector<Step>& (*table)();
    std::vector<StageTimeline> timelines;
};

const LevelArt kLevels[] = {
    {"hair", "Level1.csb", &GamePlaySceneHairSpa::steps, {{"scene", "", "Level1.csb"}}},
    {"spa", "level2.csb", &GamePlaySceneSpa::steps, {{"scene", "", "level2.csb"}}},
    {"cleaning", "Level3.csb", &GamePlaySceneCleaning::steps,
     {{"scene", "", "Level3.csb"}, {"hut", "working1", "Level3_Working1.csb"}}},
};

class PickPoses : public eng::test::EngineTest, public testing::WithParamInterface<LevelArt> {
protected:
    PickPoses() { engine->files.setAssetRoot(PUPPY_ASSETS_DIR); }
};

TEST_P(PickPoses, EveryToolRestsOnItsRackAtItsPickUpFrame) {
    const LevelArt& art = GetParam();
    auto root = eng::requireNode(art.sceneFile);
    std::map<std::string, eng::Timeline*> timelines;
    for (const StageTimeline& t : art.timelines) {
        eng::Node* at = eng::findPath(*root, t.node);
        ASSERT_NE(at, nullptr) << t.node;
        timelines[t.name] = eng::requireTimeline(*at, t.file);
    }
    int checked = 0;
    for (const Step& step : art.table()) {
        if (!step.pickFrame || !step.back.to) continue;
        SCOPED_TRACE(art.level + " step " + step.name);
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

INSTANTIATE_TEST_SUITE_P(Levels, PickPoses, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<LevelArt>& info) { return info.param.level; });

}  // namespace
