#include "platform/desktop/Runner.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/BuildSettings.h"
#include "app/GameApplication.h"
#include "engine/core/Engine.h"
#include "engine/window/headless/Headless.h"
#include "engine/window/sdl/Window.h"
#include "platform/desktop/Scenario.h"

namespace desktop {

namespace {

// Seconds of a run without a display, and when it writes its snapshots.
constexpr double kNoDisplaySeconds = 5.0;
constexpr double kNoDisplaySnapshots[] = {1.0, 2.5, 5.0};

// The engine made ready for the game, then the game launched on it, the same for every kind of run.
// False (with a message printed) if the data folder or the trace file cannot be used.
bool launchGame(eng::Engine& engine, const Options& options, GameApplication& app) {
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "puppy-salon: cannot create the data folder %s: %s\n", options.dataDir.c_str(),
                     ec.message().c_str());
        return false;
    }
    engine.files.setAssetRoot(options.assets);
    engine.files.setWritableFolder(options.dataDir);
    if (!engine.trace.open(options.trace)) {
        std::fprintf(stderr, "puppy-salon: cannot write the trace file %s\n", options.trace.c_str());
        return false;
    }
    engine.settings.open(engine.files.writablePath("settings.xml"));
    for (auto& [name, value] : options.buildOverrides) engine.buildSettings[name] = value;
    build::applyDefaults();
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
    return true;
}

// What the process returns once a run is over; settings are written out whatever happened.
int finish(eng::Engine& engine, int status) {
    engine.settings.flush();
    if (engine.quitRequested()) return engine.exitCode();
    return status;
}

void ticksFor(eng::Engine& engine, double seconds) {
    long n = std::lround(seconds * 30.0);
    for (long i = 0; i < n && !engine.quitRequested(); ++i) engine.tick();
}

int runHeadless(const Options& options) {
    auto headless = eng::makeHeadlessEngine(960, 640);
    eng::Engine& engine = *headless.engine;
    GameApplication app;
    if (!launchGame(engine, options, app)) return kExitCannotStart;
    if (options.firstFrame) {
        engine.drawNow();
        // The moment a timer waits for; what follows (transfers cut short, settings written) is not start-up.
        std::puts("first frame");
        std::fflush(stdout);
        return finish(engine, kExitOk);
    }
    if (options.script.empty()) {
        ticksFor(engine, options.seconds);
        return finish(engine, kExitOk);
    }
    TransfersInFlight transfers = [&engine] { return engine.net->inFlight(); };
    return finish(engine, runScenario(options.script, engine, app, transfers));
}

// Without a display the program still shows that it works: a short headless run with snapshots.
int runWithoutDisplay(const Options& options, const std::string& why) {
    std::filesystem::path folder = std::filesystem::path(options.dataDir) / "snapshots";
    std::fprintf(stderr, "puppy-salon: no display found (%s); running headless for %g s and writing snapshots to %s\n",
                 why.c_str(), kNoDisplaySeconds, folder.c_str());
    auto headless = eng::makeHeadlessEngine(960, 640);
    eng::Engine& engine = *headless.engine;
    GameApplication app;
    if (!launchGame(engine, options, app)) return kExitCannotStart;
    std::filesystem::create_directories(folder);
    double done = 0;
    for (double at : kNoDisplaySnapshots) {
        ticksFor(engine, at - done);
        done = at;
        char name[32];
        std::snprintf(name, sizeof name, "at-%.1fs.png", at);
        std::string error;
        if (!engine.snapshot((folder / name).string(), &error))
            std::fprintf(stderr, "puppy-salon: snapshot %s failed: %s\n", name, error.c_str());
    }
    return finish(engine, kExitOk);
}

int runWindow(const Options& options) {
    std::string error;
    auto window = eng::Window::open("Puppy Salon", &error);
    if (!window) return runWithoutDisplay(options, error);
    eng::Engine& engine = window->engine();
    GameApplication app;
    if (!launchGame(engine, options, app)) return kExitCannotStart;
    int code = window->run([&app] { app.applicationDidEnterBackground(); },
                           [&app] { app.applicationWillEnterForeground(); });
    engine.settings.flush();
    return code;
}

}  // namespace

int run(const Options& options) { return options.headless ? runHeadless(options) : runWindow(options); }

}  // namespace desktop
