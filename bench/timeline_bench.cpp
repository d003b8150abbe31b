// One engine tick (update only, no frame drawn) of a scene of N nodes under one parent, every node moved
// by its own track of one timeline: how a timeline's tick grows with the nodes it animates.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/content/TimelineData.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/window/headless/Headless.h"

namespace {

std::shared_ptr<eng::TimelineData> tracksFor(int nodes) {
    auto data = std::make_shared<eng::TimelineData>();
    data->file = "bench";
    data->fps = 30;
    data->duration = 60;
    for (int i = 0; i < nodes; ++i) {
        eng::TimelineTrack track;
        track.node = "n" + std::to_string(i);
        eng::TimelineKey from, to;
        to.frame = 60;
        to.value[0] = 100;
        track.keys = {from, to};
        data->tracks.push_back(std::move(track));
    }
    data->animations["go"] = {0, 60, 0};
    return data;
}

void BM_TimelineTick(benchmark::State& state) {
    const int nodes = int(state.range(0));
    auto headless = eng::makeHeadlessEngine(960, 640);
    auto scene = eng::Scene::create();
    for (int i = 0; i < nodes; ++i) scene->addChild(eng::Node::create())->setName("n" + std::to_string(i));
    eng::Timeline* timeline = eng::runOn(*scene, std::make_unique<eng::Timeline>(tracksFor(nodes)));
    timeline->play("go", true);
    headless.engine->runWithScene(std::move(scene));
    headless.engine->tick();
    for (auto _ : state) headless.engine->tick();
    state.SetComplexityN(nodes);
}
BENCHMARK(BM_TimelineTick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
