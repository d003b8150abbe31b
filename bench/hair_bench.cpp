// The hair-salon level: creating its scene (scene files read, pictures decoded, nodes looked up), and
// one tick (update and software render) while the child rubs the comb over the puppy's head.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "app/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/window/headless/Headless.h"
#include "front/GameRoutes.h"
#include "levels/hair/GamePlaySceneHairSpa.h"

namespace {

using eng::Vec2;

eng::HeadlessEngine freshEngine() {
    auto headless = eng::makeHeadlessEngine(960, 640);
    headless.engine->files.setAssetRoot(PUPPY_ASSETS_DIR);
    build::applyDefaults();
    return headless;
}

// Each creation is on a fresh engine, so it parses the scene files again (they are kept per engine) and
// reads the pictures' headers; pixels are decoded only when a frame first draws them.
void BM_CreateHairSceneFirst(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto headless = freshEngine();
        state.ResumeTiming();
        benchmark::DoNotOptimize(GameRoutes::game().level(1));
    }
}
BENCHMARK(BM_CreateHairSceneFirst)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CreateHairScene(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto headless = freshEngine();
        state.ResumeTiming();
        benchmark::DoNotOptimize(GameRoutes::game().level(1));
    }
}
BENCHMARK(BM_CreateHairScene)->Unit(benchmark::kMillisecond);

// Drives the level as a child would, by node names.
class Player {
public:
    explicit Player(eng::Engine& engine) : engine_(engine) {
        engine_.runWithScene(GameRoutes::game().level(1));
        level_ = dynamic_cast<GamePlaySceneHairSpa*>(engine_.runningScene()->children().front().get());
    }
    GamePlaySceneHairSpa& level() const { return *level_; }
    Vec2 at(const char* name) const { return engine_.runningScene()->find(name)->worldBoundingBox().center(); }
    void touch(eng::TouchPhase phase, Vec2 p) {
        engine_.queueTouch(phase, 1, p);
        engine_.tick();
    }
    void tickUntil(const std::function<bool()>& done) {
        while (!done()) engine_.tick();
    }
    // Picks TOOL up when step STEP is ready, touches the head once and lets go.
    void contact(const char* step, const char* tool) {
        tickUntil([&] { return level_->stepRunner().isReady(step); });
        touch(eng::TouchPhase::Began, at(tool));
        touch(eng::TouchPhase::Moved, at("dummy"));
        touch(eng::TouchPhase::Ended, at("dummy"));
    }

private:
    eng::Engine& engine_;
    GamePlaySceneHairSpa* level_ = nullptr;
};

void BM_TickWhileCombing(benchmark::State& state) {
    auto headless = freshEngine();
    eng::Engine& engine = *headless.engine;
    Player player(engine);
    player.contact("scissors", "scessor");
    player.contact("gel", "jell");
    player.tickUntil([&] { return player.level().stepRunner().isReady("comb"); });
    Vec2 head = player.at("dummy");
    player.touch(eng::TouchPhase::Began, player.at("comb"));
    eng::Node* fill = engine.runningScene()->find("inner");
    int move = 0;
    for (auto _ : state) {
        // Keep the step running: it would end once the bar is full.
        if (fill->scaleX() > 0.9f) {
            state.PauseTiming();
            fill->setScaleX(0);
            state.ResumeTiming();
        }
        engine.queueTouch(eng::TouchPhase::Moved, 1, head + Vec2{move++ % 2 ? -20.0f : 20.0f, 0});
        engine.renderer().requestFrame();
        engine.tick();
    }
    if (!player.level().isWorking()) state.SkipWithError("the comb was not working");
}
BENCHMARK(BM_TickWhileCombing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
