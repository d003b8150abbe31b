// campaign-player: plays a level of the real game headless, in-process, as a child would, and writes
// what it did as a scenario script that the program replays tick for tick.
//
//   campaign-player --level N --data-dir DIR [--assets DIR] [--script-out FILE]
//                   [--monkey EVENTS --seed S]
//
// From launch it taps the title's play button and board N, then plays the level's step table to the
// level-complete popup: each step once it is ready and the touch gate is open, a tool taken to its
// target and rubbed until it lets go, a tap for a tap step. With --monkey it first sends EVENTS random
// touches, moves, lifts, cancels, back keys, backgrounds and foregrounds (seeded by S), then finishes
// the level the game is in: the steps still to play, after closing an exit dialog the monkey opened;
// if the monkey left the level, the level is entered again and played from its start.
//
// Exit status: 0 when the popup came (or the monkey ended the game through the exit dialog, or the
// level has no step table to play), 1 when a step never became ready or the popup never came (a dead
// screen), 2 for bad usage.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/BuildSettings.h"
#include "app/Keys.h"
#include "app/start/GameApplication.h"
#include "engine/core/Engine.h"
#include "engine/window/headless/Headless.h"
#include "front/GameRoutes.h"
#include "levels/cleaning/GamePlaySceneCleaning.h"
#include "levels/common/LevelUp.h"
#include "levels/hair/GamePlaySceneHairSpa.h"
#include "levels/spa/GamePlaySceneSpa.h"

namespace {

using eng::Vec2;

constexpr int kMostMoves = 600;           // rubbing moves a step may take
constexpr double kLongestWait = 60;       // virtual seconds a step may take to become ready
constexpr float kRub = 20;                // design points either side of the target

struct Options {
    int level = 0;
    std::string dataDir, assets = PUPPY_ASSETS_DIR, scriptOut;
    long monkeyEvents = 0;
    unsigned seed = 1;
};

class Player {
public:
    Player(eng::Engine& engine, GameApplication& app, int level) : engine_(engine), app_(app), level_(level) {}

    // Title to board LEVEL, as tests/scenarios/hair-level does.
    void enterLevel() {
        wait(7.5);
        tap("playBtn");
        wait(6.5);
        tap("select" + std::to_string(level_));
    }

    // Plays the steps still to play; false if one never becomes ready.
    bool finishLevel() {
        if (!untilTrue([this] { return inLevel() && !engine_.inTransition(); }, 20)) return fail("no level");
        // A level without a step table (the dress-up level) has no end to play to.
        if (!steps()) return true;
        for (;;) {
            if (popupShown()) return true;
            const StepRunner* runner = steps();
            if (!runner) return fail("the level went away");
            const steps::Step* next = nullptr;
            auto readyStep = [&] {
                next = nullptr;
                if (!keys::touchState.get() || popupShown()) return popupShown();
                for (const steps::Step& step : steps()->table())
                    if (steps()->isReady(step.name)) {
                        next = &step;
                        return true;
                    }
                return false;
            };
            if (!untilTrue(readyStep, kLongestWait)) return fail("no step became ready");
            if (next) play(*next);
        }
    }

    // Random input across the screen and its nodes, then whatever finishing the level takes.
    bool monkeyThenFinish(long events, unsigned seed) {
        std::mt19937 random(seed);
        auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        for (long i = 0; i < events && !engine_.quitRequested(); ++i) {
            const Vec2 at = randomPoint(random);
            switch (below(20)) {
            case 0: say("key back"), keyBack(); break;
            case 1: say("background"), app_.applicationDidEnterBackground(); break;
            case 2: say("foreground"), app_.applicationWillEnterForeground(); break;
            case 3: say("cancel"), touch(eng::TouchPhase::Cancelled, last_); break;
            case 4: wait(below(30) / 30.0); break;
            case 5: case 6: case 7: say("down " + point(at)), touch(eng::TouchPhase::Began, at); break;
            case 8: case 9: say("up " + point(at)), touch(eng::TouchPhase::Ended, at); break;
            default: say("move " + point(at)), touch(eng::TouchPhase::Moved, at); break;
            }
        }
        if (engine_.quitRequested()) return true;
        say("foreground");
        app_.applicationWillEnterForeground();
        touch(eng::TouchPhase::Cancelled, last_, "cancel");
        wait(1);
        if (keys::exitVisible.get()) {
            tap("no");
            wait(2);
        }
        if (!inLevel() || engine_.inTransition()) {
            // The monkey left the level: enter it again, from wherever the game is.
            wait(3);
            say("# the level again, from the start");
            engine_.replaceScene(GameRoutes::game().level(unsigned(level_)));
            return finishLevelNoRecord();
        }
        return finishLevel();
    }

    const std::string& script() const { return script_; }
    const std::string& failure() const { return failure_; }

private:
    // A re-entered level cannot be replayed by a script (it was entered by a call, not a touch).
    bool finishLevelNoRecord() {
        recording_ = false;
        return finishLevel();
    }

    bool inLevel() const {
        eng::Scene* scene = engine_.runningScene();
        return scene && !scene->children().empty() && dynamic_cast<LevelFrame*>(scene->children().front().get());
    }

    const StepRunner* steps() const {
        eng::Scene* scene = engine_.runningScene();
        if (!scene || scene->children().empty()) return nullptr;
        eng::Node* layer = scene->children().front().get();
        if (auto* hair = dynamic_cast<GamePlaySceneHairSpa*>(layer)) return &hair->stepRunner();
        if (auto* spa = dynamic_cast<GamePlaySceneSpa*>(layer)) return &spa->stepRunner();
        if (auto* cleaning = dynamic_cast<GamePlaySceneCleaning*>(layer)) return &cleaning->stepRunner();
        return nullptr;
    }

    bool popupShown() const {
        eng::Scene* scene = engine_.runningScene();
        return scene && find(*scene, [](const eng::Node& n) { return dynamic_cast<const LevelUp*>(&n) != nullptr; });
    }

    static const eng::Node* find(const eng::Node& node, const std::function<bool(const eng::Node&)>& match) {
        if (match(node)) return &node;
        for (auto& child : node.children())
            if (const eng::Node* found = find(*child, match)) return found;
        return nullptr;
    }

    void play(const steps::Step& step) {
        const std::string touched = "@" + step.touched;
        if (step.work == steps::Work::Tap) {
            tap(step.touched);
            return;
        }
        const std::string target = "@" + step.target;
        command("down " + touched, eng::TouchPhase::Began, centre(step.touched));
        command("move " + target, eng::TouchPhase::Moved, centre(step.target));
        const Vec2 middle = centre(step.target);
        int moves = 0;
        while (steps() && steps()->isHeld(step.name) && moves < kMostMoves) {
            touch(eng::TouchPhase::Moved, middle + Vec2(moves % 2 == 0 ? kRub : -kRub, 0));
            ++moves;
        }
        if (moves > 0) say("wiggle " + target + " " + std::to_string(int(kRub)) + " " + std::to_string(moves));
        command("up " + target, eng::TouchPhase::Ended, centre(step.target));
    }

    // The centre of the node a scenario target "@a/b" names, resolved as the runner resolves it.
    Vec2 centre(const std::string& path) const {
        const eng::Node* node = engine_.runningScene();
        std::istringstream names(path);
        for (std::string name; node && std::getline(names, name, '/');) node = node->find(name);
        return node ? node->worldBoundingBox().center() : Vec2{};
    }

    Vec2 randomPoint(std::mt19937& random) const {
        std::uniform_real_distribution<float> x(0, 960), y(0, 640);
        return {x(random), y(random)};
    }

    static std::string point(Vec2 p) {
        char text[48];
        std::snprintf(text, sizeof text, "%.2f,%.2f", p.x, p.y);
        return text;
    }

    void tap(const std::string& name) {
        say("tap @" + name);
        Vec2 at = centre(name);
        touch(eng::TouchPhase::Began, at);
        touch(eng::TouchPhase::Ended, at);
    }

    void command(const std::string& line, eng::TouchPhase phase, Vec2 at) {
        say(line);
        touch(phase, at);
    }

    void touch(eng::TouchPhase phase, Vec2 at, const char* line = nullptr) {
        if (line) say(line);
        if (engine_.quitRequested()) return;
        last_ = at;
        engine_.queueTouch(phase, 1, at);
        engine_.tick();
    }

    void keyBack() {
        engine_.queueKey(eng::Key::Back, true);
        engine_.queueKey(eng::Key::Back, false);
        engine_.tick();
    }

    void wait(double seconds) {
        long ticks = std::lround(seconds * 30);
        for (long i = 0; i < ticks && !engine_.quitRequested(); ++i) engine_.tick();
        if (ticks > 0) waitFor(ticks);
    }

    // Ticks until DONE holds (it is asked before each tick), at most SECONDS; records the wait.
    bool untilTrue(const std::function<bool()>& done, double seconds) {
        long ticks = 0;
        while (!done()) {
            if (ticks >= std::lround(seconds * 30) || engine_.quitRequested()) {
                waitFor(ticks);
                return false;
            }
            engine_.tick();
            ++ticks;
        }
        waitFor(ticks);
        return true;
    }

    void waitFor(long ticks) {
        if (ticks == 0) return;
        char text[48];
        std::snprintf(text, sizeof text, "wait %.4f", double(ticks) / 30.0);
        say(text);
    }

    void say(const std::string& line) {
        if (recording_) script_ += line + "\n";
    }

    bool fail(const std::string& why) {
        char text[160];
        std::snprintf(text, sizeof text, "level %d at %.3f s: %s", level_, engine_.time(), why.c_str());
        failure_ = text;
        return false;
    }

    eng::Engine& engine_;
    GameApplication& app_;
    int level_;
    Vec2 last_;
    bool recording_ = true;
    std::string script_;
    std::string failure_;
};

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--level") o.level = std::atoi(value.c_str());
        else if (flag == "--data-dir") o.dataDir = value;
        else if (flag == "--assets") o.assets = value;
        else if (flag == "--script-out") o.scriptOut = value;
        else if (flag == "--monkey") o.monkeyEvents = std::atol(value.c_str());
        else if (flag == "--seed") o.seed = unsigned(std::strtoul(value.c_str(), nullptr, 10));
        else return std::nullopt;
    }
    if (argc % 2 == 0 || o.level < 1 || o.dataDir.empty()) return std::nullopt;
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: campaign-player --level N --data-dir DIR [--assets DIR] [--script-out FILE] "
                             "[--monkey EVENTS --seed S]\n");
        return 2;
    }
    auto headless = eng::makeHeadlessEngine(960, 640);
    eng::Engine& engine = *headless.engine;
    engine.files.setAssetRoot(options->assets);
    engine.files.setWritableFolder(options->dataDir);
    engine.files.removePartialFiles();
    engine.settings.open(engine.files.writablePath("settings.xml"));
    // No feed is fetched: the play does not wait on a network.
    engine.buildSettings[build::kBannerFeedUrl] = "off:";
    engine.buildSettings[build::kMoreAppsFeedUrl] = "off:";
    build::applyDefaults();
    GameApplication app;
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();

    Player player(engine, app, options->level);
    player.enterLevel();
    const bool done =
        options->monkeyEvents > 0 ? player.monkeyThenFinish(options->monkeyEvents, options->seed) : player.finishLevel();
    engine.settings.flush();
    if (!options->scriptOut.empty()) std::ofstream(options->scriptOut) << player.script();
    if (!done) {
        std::fprintf(stderr, "campaign-player: %s\n", player.failure().c_str());
        return 1;
    }
    return 0;
}
