// The hair-salon level: creating its scene (scene files read, pictures decoded, nodes looked up), and
// one tick (update and software render) while the child rubs the comb, its first rubbing tool, over the
// puppy's head.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "app/BuildSettings.h"
#include "app/Keys.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/window/headless/Headless.h"
#include "front/GameRoutes.h"
#include "levels/common/StepRunner.h"
#include "levels/hair/GamePlaySceneHairSpa.h"

namespace {

using eng::Vec2;
using steps::Step;
using steps::Work;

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

// Plays the level as its tests do: its own rows in table order, at the nodes its runner bound.
class Player {
public:
    explicit Player(eng::Engine& engine) : engine_(engine) {
        engine_.runWithScene(GameRoutes::game().level(1));
        level_ = dynamic_cast<GamePlaySceneHairSpa*>(engine_.runningScene()->children().front().get());
    }
    GamePlaySceneHairSpa& level() const { return *level_; }
    const StepRunner& runner() const { return level_->stepRunner(); }
    static Vec2 centre(const eng::Node* node) { return node->worldBoundingBox().center(); }
    void touch(eng::TouchPhase phase, Vec2 p) {
        engine_.queueTouch(phase, 1, p);
        engine_.tick();
    }
    // Ticks until DONE holds, at most a minute of the game's clock.
    void tickUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 60 * 30 && !done(); ++i) engine_.tick();
        if (!done()) throw std::runtime_error("the hair salon never got there");
    }
    // Plays every row before STEP and waits until STEP can be played.
    void reach(const Step& step) {
        for (const Step& s : runner().table()) {
            if (s.name == step.name) break;
            play(s);
        }
        waitUntilPlayable(step);
    }

private:
    void waitUntilPlayable(const Step& step) {
        tickUntil([&] { return runner().isReady(step.name) && keys::touchState.get(); });
    }
    // A tap, or the tool to its target and rubbed there until it lets go.
    void play(const Step& step) {
        waitUntilPlayable(step);
        StepRunner::Bound bound = runner().bound(step.name);
        touch(eng::TouchPhase::Began, centre(bound.touched));
        if (step.work == Work::Tap) {
            touch(eng::TouchPhase::Ended, centre(bound.touched));
            return;
        }
        Vec2 target = centre(bound.target);
        touch(eng::TouchPhase::Moved, target);
        for (int i = 0; i < 300 && runner().isHeld(step.name); ++i)
            touch(eng::TouchPhase::Moved, target + Vec2{i % 2 ? -20.0f : 20.0f, 0});
        touch(eng::TouchPhase::Ended, target);
    }

    eng::Engine& engine_;
    GamePlaySceneHairSpa* level_ = nullptr;
};

// The first rubbing row of the table.
const Step& firstRubbing(const StepRunner& runner) {
    for (const Step& s : runner.table())
        if (s.work == Work::Rub) return s;
    throw std::logic_error("the hair salon has no rubbing step");
}

void BM_TickWhileCombing(benchmark::State& state) {
    auto headless = freshEngine();
    eng::Engine& engine = *headless.engine;
    Player player(engine);
    const Step& rubbing = firstRubbing(player.runner());
    player.reach(rubbing);
    StepRunner::Bound bound = player.runner().bound(rubbing.name);
    Vec2 target = Player::centre(bound.target);
    player.touch(eng::TouchPhase::Began, Player::centre(bound.touched));
    eng::Node* fill = engine.runningScene()->find("inner");
    int move = 0;
    for (auto _ : state) {
        // Keep the step running: it would end once the bar is full.
        if (fill->scaleX() > 0.9f) {
            state.PauseTiming();
            fill->setScaleX(0);
            state.ResumeTiming();
        }
        engine.queueTouch(eng::TouchPhase::Moved, 1, target + Vec2{move++ % 2 ? -20.0f : 20.0f, 0});
        engine.renderer().requestFrame();
        engine.tick();
    }
    if (!player.level().isWorking()) state.SkipWithError("the tool was not working");
}
BENCHMARK(BM_TickWhileCombing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
