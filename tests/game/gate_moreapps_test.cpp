// A more-apps slot under the parents' gate: the link reaches the system (traced as open_url) only once
// the gate is passed.
#include <gtest/gtest.h>

#include "app/BuildSettings.h"
#include "app/Keys.h"
#include "engine/core/Sprite.h"
#include "app/ParentsGate.h"
#include "promotion/GamePlay.h"
#include "tests/game/OfflineSettings.h"
#include "tests/support/EngineTest.h"

namespace {

using eng::Vec2;

// Slot 2 of the small page file of tests/data/moreapps (see moreapps_test.cpp).
constexpr Vec2 kSlot2{240, 150};

class GatedMoreAppsTest : public eng::test::EngineTest {
protected:
    GatedMoreAppsTest() {
        engine->files.setAssetRoot(PUPPY_TEST_DATA "/moreapps");
        engine->files.addSearchPath(PUPPY_ASSETS_DIR);  // the gate's own pictures
        game_test::useOfflineBuildSettings();
        engine->buildSettings[build::kParentsGate] = "on";
    }
    void passGate() {
        for (int sum = 0; sum < ParentsGate::kSums; ++sum) {
            auto* gate = dynamic_cast<ParentsGate*>(engine->overlay());
            ASSERT_NE(gate, nullptr);
            for (int d : gate->answerDigits())
                tap(gate->root().find("gateKey" + std::to_string(d))->worldBoundingBox().center());
        }
    }
};

TEST_F(GatedMoreAppsTest, ASlotsLinkWaitsBehindTheGateAndLeavingItDropsIt) {
    keys::downloadmoreapps.set(true);
    keys::moregamelinkget(2).set("https://games.example/two");
    auto scene = eng::Scene::create();
    auto* host = scene->addChild(std::make_unique<eng::Layer>());
    host->addChild(GamePlay::scene(1, 2), 31);
    engine->runWithScene(std::move(scene));
    advance(0.3);

    tap(kSlot2);
    ASSERT_NE(engine->overlay(), nullptr);
    key(eng::Key::Back);
    EXPECT_TRUE(platformRec->opened.empty()) << "leaving the gate opens nothing";
    EXPECT_TRUE(trace.of("open_url").empty());

    tap(kSlot2);
    passGate();
    EXPECT_EQ(platformRec->opened, std::vector<std::string>{"https://games.example/two"});
}

}  // namespace
