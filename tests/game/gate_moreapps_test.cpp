// A more-apps slot under the desktop's parents' gate: the page hands its link on as before (traced as
// open_url), and the link reaches the system only once the gate is passed.
#include <gtest/gtest.h>

#include "app/Keys.h"
#include "engine/core/Sprite.h"
#include "engine/system/ParentsGate.h"
#include "promotion/GamePlay.h"
#include "tests/game/OfflineSettings.h"
#include "tests/support/EngineTest.h"

namespace {

using eng::Vec2;

// Slot 2 of the small page file of tests/data/moreapps (see moreapps_test.cpp).
constexpr Vec2 kSlot2{240, 150};

// Fixture that replaces the base's engine with one whose platform is a gate around a recorder, so
// a test can tell the page's request (in the trace) from what got through (in system->opened).
// Settings made on the first engine die with it, hence the asset root, writable folder and trace
// are set again here.
class GatedMoreAppsTest : public eng::test::EngineTest {
protected:
    GatedMoreAppsTest() {
        engine.reset();
        auto recording = std::make_unique<eng::RecordingPlatform>();
        // Taken before the move below hands ownership to the gated platform; the pointer stays
        // good as long as this engine lives.
        system = recording.get();
        engine = std::make_unique<eng::Engine>(std::make_unique<eng::NullRenderer>(),
                                               std::make_unique<eng::RecordingAudio>(),
                                               std::make_unique<eng::GatedPlatform>(std::move(recording), 3));
        engine->files.setAssetRoot(PUPPY_TEST_DATA "/moreapps");
        engine->files.addSearchPath(PUPPY_ASSETS_DIR);  // the gate's own pictures
        engine->files.setWritableFolder(dataDir.string());
        trace.attach(engine->trace);
        game_test::useOfflineBuildSettings();
    }
    // Finds a dot by its picture's file name, passing over sprites whose name begins with
    // "gateShow" even if they show the same picture. The gate must be open as the engine's overlay
    // when this is called.
    Vec2 dot(int digit) {
        auto* gate = dynamic_cast<eng::ParentsGate*>(engine->overlay());
        for (auto& child : gate->root().children())
            if (auto* s = dynamic_cast<eng::Sprite*>(child.get());
                s && s->name().rfind("gateShow", 0) != 0 && s->imageName() == "gate/dot" + std::to_string(digit) + ".png")
                return s->worldBoundingBox().center();
        ADD_FAILURE() << "no dot " << digit;
        return {};
    }
    eng::RecordingPlatform* system = nullptr;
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
    ASSERT_EQ(trace.of("open_url").size(), 1u) << "the page's own call is as before";
    ASSERT_NE(engine->overlay(), nullptr);
    EXPECT_TRUE(system->opened.empty());
    key(eng::Key::Back);
    EXPECT_TRUE(system->opened.empty()) << "leaving the gate opens nothing";

    tap(kSlot2);
    auto* gate = dynamic_cast<eng::ParentsGate*>(engine->overlay());
    ASSERT_NE(gate, nullptr);
    // The centres are collected before the first tap, so the gate is not looked at again once the
    // taps may have closed it.
    std::vector<Vec2> dots;
    for (int d : gate->order()) dots.push_back(dot(d));
    for (Vec2 p : dots) tap(p);
    // Exactly one entry: had the first, abandoned request been kept, the link would appear twice.
    EXPECT_EQ(system->opened, std::vector<std::string>{"https://games.example/two"});
}

}  // namespace
