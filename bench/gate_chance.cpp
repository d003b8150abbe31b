// How often random input passes the parents' gate, on the virtual clock with the shipped gate.
//
//     gate_chance [RUNS] [SEED]
//
// Four kinds of random input, RUNS runs of one minute each (default 1000): taps on the gate's keys,
// taps anywhere on its panel, one finger slid over the panel and one slid from key to key, a touch
// every 0.2 to 1 s. Whenever
// the gate closes it is shown again at once, so every second of a run is a second the gate is up and
// a child who keeps asking gets every chance. Prints, for each kind, the showings, the passes, the
// passes per minute and the share of showings passed.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "app/BuildSettings.h"
#include "app/ParentsGate.h"
#include "engine/audio/headless/RecordingAudio.h"
#include "engine/core/Engine.h"
#include "engine/render/NullRenderer.h"
#include "engine/system/RecordingPlatform.h"

namespace {

using eng::TouchPhase;
using eng::Vec2;

constexpr int kTicksPerRun = 60 * 30;
const char* const kUrl = "market://details?id=com.puppysalon.game";

struct Tally {
    long showings = 0;
    long passes = 0;
};

class Run {
public:
    explicit Run(uint32_t seed) : random_(seed) {
        auto platform = std::make_unique<eng::RecordingPlatform>();
        opened_ = platform.get();
        engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::NullRenderer>(),
                                                std::make_unique<eng::RecordingAudio>(), std::move(platform));
        engine_->files.setAssetRoot(PUPPY_ASSETS_DIR);
        build::applyDefaults();
        parentsGate::seed(seed);
        engine_->runWithScene(eng::Scene::create());
    }

    // One minute of touches from NEXT (which queues one touch's events from the current tick).
    Tally play(const std::function<void(Run&)>& next) {
        Tally tally;
        while (ticks_ < kTicksPerRun) {
            if (!engine_->overlay()) {
                parentsGate::openUrl(kUrl);
                ++tally.showings;
            }
            next(*this);
            wait(uniform(6, 30));
        }
        tally.passes = long(opened_->opened.size());
        return tally;
    }

    eng::Rect box(const std::string& name) const {
        auto* node = engine_->overlay()->root().find(name);
        return node ? node->worldBoundingBox() : eng::Rect{};
    }
    Vec2 pointIn(const eng::Rect& r) {
        std::uniform_real_distribution<float> x(r.minX(), r.maxX()), y(r.minY(), r.maxY());
        return {x(random_), y(random_)};
    }
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    void touch(TouchPhase phase, Vec2 at) {
        engine_->queueTouch(phase, 1, at);
        wait(1);
    }

private:
    void wait(int ticks) {
        for (int i = 0; i < ticks && ticks_ < kTicksPerRun; ++i, ++ticks_) engine_->tick();
    }

    std::mt19937 random_;
    std::unique_ptr<eng::Engine> engine_;
    eng::RecordingPlatform* opened_ = nullptr;
    int ticks_ = 0;
};

void tapKey(Run& run) {
    Vec2 at = run.pointIn(run.box("gateKey" + std::to_string(run.uniform(0, 9))));
    run.touch(TouchPhase::Began, at);
    run.touch(TouchPhase::Ended, at);
}

void tapPanel(Run& run) {
    Vec2 at = run.pointIn(run.box("gatePanel"));
    run.touch(TouchPhase::Began, at);
    run.touch(TouchPhase::Ended, at);
}

void slideFrom(Run& run, Vec2 from, Vec2 to) {
    int moves = run.uniform(6, 30);
    run.touch(TouchPhase::Began, from);
    for (int i = 1; i <= moves; ++i) {
        float f = float(i) / float(moves);
        run.touch(TouchPhase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    run.touch(TouchPhase::Ended, to);
}

// A finger put down on the panel and slid to another point of it in 0.2 to 1 s.
void slide(Run& run) {
    eng::Rect panel = run.box("gatePanel");
    slideFrom(run, run.pointIn(panel), run.pointIn(panel));
}

// A finger put down on one key and slid through the keypad to another in 0.2 to 1 s.
void slideThroughKeys(Run& run) {
    Vec2 from = run.pointIn(run.box("gateKey" + std::to_string(run.uniform(0, 9))));
    Vec2 to = run.pointIn(run.box("gateKey" + std::to_string(run.uniform(0, 9))));
    slideFrom(run, from, to);
}

}  // namespace

int main(int argc, char** argv) {
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
    const uint32_t seed = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 1;
    if (runs <= 0) {
        std::fprintf(stderr, "usage: gate_chance [RUNS] [SEED]\n");
        return 2;
    }
    struct Kind {
        const char* name;
        void (*touch)(Run&);
    };
    const Kind kinds[] = {{"taps on the keys", tapKey}, {"taps on the panel", tapPanel}, {"slides on the panel", slide},
                          {"slides on the keys", slideThroughKeys}};
    std::printf("%-20s %6s %9s %7s %12s %10s\n", "random input", "runs", "showings", "passes", "passes/min",
                "passed");
    for (const Kind& kind : kinds) {
        Tally total;
        for (long r = 0; r < runs; ++r) {
            Tally t = Run(seed + uint32_t(r)).play(kind.touch);
            total.showings += t.showings;
            total.passes += t.passes;
        }
        std::printf("%-20s %6ld %9ld %7ld %12.4f %9.4f%%\n", kind.name, runs, total.showings, total.passes,
                    double(total.passes) / double(runs), 100.0 * double(total.passes) / double(total.showings));
    }
    return 0;
}
