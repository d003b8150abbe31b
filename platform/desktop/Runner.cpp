#include "platform/desktop/Runner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/BuildSettings.h"
#include "app/Keys.h"
#include "app/ParentsGate.h"
#include "app/start/GameApplication.h"
#include "engine/audio/sdl/MixdownAudio.h"
#include "engine/base/Files.h"
#include "engine/core/Engine.h"
#include "engine/net/curl/CurlNetwork.h"
#include "engine/system/DesktopPlatform.h"
#include "engine/window/headless/Headless.h"
#include "engine/window/sdl/Window.h"
#include "platform/desktop/Demo.h"
#include "platform/desktop/InstanceLock.h"
#include "platform/desktop/Scenario.h"
#include "platform/desktop/StartupChatter.h"

namespace desktop {

namespace {

// The headless runs draw their snapshots at the design size.
constexpr int kPixelWidth = int(eng::kDesignSize.width);
constexpr int kPixelHeight = int(eng::kDesignSize.height);

// Seconds of a run without a display, and when it writes its snapshots.
constexpr double kNoDisplaySeconds = 5.0;
constexpr double kNoDisplaySnapshots[] = {1.0, 2.5, 5.0};
// Around the design area of a window that is not 3:2: the popups' cream.
constexpr eng::Color kLetterbox{0xFF, 0xF6, 0xE6, 0xFF};
// Headless gates are laid out the same on every run, so scripts and snapshots repeat.
constexpr uint32_t kHeadlessGateSeed = 1;

bool switchedOff(const Options& options, const char* name) {
    auto it = options.buildOverrides.find(name);
    return it != options.buildOverrides.end() && it->second == "off";
}

// Switched off, the game gets the offline network: no transfer can leave the machine, whatever asks.
eng::NetworkFactory network(const Options& options) {
    if (switchedOff(options, build::kNetwork)) return {};
    return eng::curlNetwork(options.net);
}

// The engine made ready for the game, then the game launched on it, the same for every kind of run.
// False (with a message printed) if the data folder or the trace file cannot be used.
bool launchGame(eng::Engine& engine, const Options& options, GameApplication& app) {
    engine.files.setAssetRoot(options.assets);
    engine.files.setWritableFolder(options.dataDir);
    // Downloads and settings a killed run was writing; nothing is writing there yet.
    engine.files.removePartialFiles();
    if (eng::Result<void> opened = engine.trace.open(options.trace, engine.files.writableFolder()); !opened) {
        std::fprintf(stderr, "puppy-salon: cannot use the trace file: %s\n", opened.error().c_str());
        return false;
    }
    engine.settings.open(engine.files.writablePath("settings.xml"));
    // What the app's Java part does on Android: the title's more-fun and privacy buttons are armed.
    keys::cookiesShow.set(true);
    for (auto& [name, value] : options.buildOverrides) engine.buildSettings[name] = value;
    build::applyDefaults();
    if (options.headless) parentsGate::seed(kHeadlessGateSeed);
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
    return true;
}

// What the process returns once a run is over; settings are written out whatever happened. A trace
// cut short is a failed run.
int finish(eng::Engine& engine, int status) {
    engine.settings.flush();
    if (const eng::Result<void>& written = engine.trace.written(); !written) {
        std::fprintf(stderr, "puppy-salon: %s\n", written.error().c_str());
        return kExitCannotStart;
    }
    if (engine.quitRequested()) return engine.exitCode();
    return status;
}

void ticksFor(eng::Engine& engine, double seconds) {
    long n = std::lround(seconds * 30.0);
    for (long i = 0; i < n && !engine.quitRequested(); ++i) engine.tick();
}

bool makeDataDir(const std::string& dir) {
    eng::Result<void> made = eng::makePrivateFolder(dir);
    if (made) return true;
    std::fprintf(stderr, "puppy-salon: cannot create the data folder %s\n", made.error().c_str());
    return false;
}

// The demo's playthroughs, or none with the reason on stderr.
std::vector<std::vector<std::string>> demoOrComplain(const Options& options) {
    auto scripts = demoScripts(options.demoDir);
    if (!scripts) std::fprintf(stderr, "puppy-salon: %s\n", scripts.error().c_str());
    return scripts.take();
}

// False (with the reason on stderr) when the recording could not be written whole.
bool reportMixdown(const eng::Result<eng::MixdownAudio::Summary>& finished, const std::string& path) {
    if (!finished) {
        std::fprintf(stderr, "puppy-salon: %s\n", finished.error().c_str());
        return false;
    }
    const eng::MixdownAudio::Summary& s = *finished;
    std::printf("mixdown %s: %.1f s, %llu clipped samples, peak %.1f dBFS, loudest second at %.0f s (RMS %.1f dBFS)\n",
                path.c_str(), s.seconds, static_cast<unsigned long long>(s.clipped), s.peakDb, s.loudestAt,
                s.loudestRmsDb);
    return true;
}

int runHeadless(const Options& options) {
    std::unique_ptr<eng::AudioDevice> audio = std::make_unique<eng::RecordingAudio>();
    eng::MixdownAudio* mixdown = nullptr;
    if (!options.recordAudio.empty()) {
        auto device = eng::MixdownAudio::open(options.recordAudio, options.dataDir);
        if (!device) {
            std::fprintf(stderr, "puppy-salon: %s\n", device.error().c_str());
            return kExitCannotStart;
        }
        mixdown = device->get();
        audio = device.take();
    }
    auto engine = eng::makeHeadlessEngine(kPixelWidth, kPixelHeight, std::move(audio),
                                          std::make_unique<eng::RecordingPlatform>(), network(options));
    GameApplication app;
    std::vector<std::vector<std::string>> demo;
    if (options.demo && (demo = demoOrComplain(options)).empty()) return kExitUsage;
    if (!launchGame(*engine, options, app)) return kExitCannotStart;
    if (options.firstFrame) {
        engine->drawNow();
        // The moment a timer waits for; what follows (transfers cut short, settings written) is not start-up.
        std::puts("first frame");
        std::fflush(stdout);
        return finish(*engine, kExitOk);
    }
    int status = kExitOk;
    if (options.demo) {
        status = playDemo(demo, *engine, app, [&engine] { engine->tick(); return true; });
    } else if (options.script.empty()) {
        ticksFor(*engine, options.seconds);
    } else {
        TransfersInFlight transfers = [&engine] { return engine->net().inFlight(); };
        status = runScenario(options.script, *engine, app, transfers);
    }
    status = finish(*engine, status);
    if (mixdown && !reportMixdown(mixdown->finish(), options.recordAudio)) return kExitCannotStart;
    return status;
}

// Without a display the program still shows that it works: a short headless run with snapshots, in a
// temporary folder of its own, so the player's data stays as it was.
int runWithoutDisplay(Options options, const std::string& why) {
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : tmp) / "puppy-salon-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "puppy-salon: no display found (%s), and no temporary folder for a headless run\n",
                     why.c_str());
        return kExitCannotStart;
    }
    std::filesystem::path folder(pattern);
    std::fprintf(stderr, "puppy-salon: no display found (%s); running headless for %g s and writing snapshots to %s\n",
                 why.c_str(), kNoDisplaySeconds, folder.c_str());
    options.dataDir = (folder / "data").string();
    if (!makeDataDir(options.dataDir)) return kExitCannotStart;
    auto engine = eng::makeHeadlessEngine(kPixelWidth, kPixelHeight, std::make_unique<eng::RecordingAudio>(),
                                          std::make_unique<eng::RecordingPlatform>(), network(options));
    GameApplication app;
    if (!launchGame(*engine, options, app)) return kExitCannotStart;
    double done = 0;
    for (double at : kNoDisplaySnapshots) {
        ticksFor(*engine, at - done);
        done = at;
        char name[32];
        std::snprintf(name, sizeof name, "at-%.1fs.png", at);
        if (auto saved = engine->snapshot((folder / name).string()); !saved)
            std::fprintf(stderr, "puppy-salon: snapshot %s failed: %s\n", name, saved.error().c_str());
    }
    return finish(*engine, kExitOk);
}

// The title bar's close raises the exit dialog, as the back key does; a second close while the dialog
// is up, or after a first one that raised none (a screen without the dialog), ends the game (in kiosk
// mode, once the parents' gate is passed). A close while the gate is up only closes the gate.
class CloseGuard {
public:
    CloseGuard(eng::Engine& engine, bool kiosk) : engine_(engine), kiosk_(kiosk) {}
    bool close() {
        if (engine_.overlay()) {
            pressBack();
            return false;
        }
        if (!keys::exitVisible.get() && !pending_) {
            pending_ = true;
            pressBack();
            return false;
        }
        if (!kiosk_) return true;
        engine_.post([] { parentsGate::ask("quit", [] { eng::engine().quit(kExitOk); }); });
        return false;
    }
    // Once the dialog has come up, it alone decides what the next close does.
    void update() {
        if (pending_ && keys::exitVisible.get()) pending_ = false;
    }

private:
    void pressBack() {
        engine_.queueKey(eng::Key::Back, true);
        engine_.queueKey(eng::Key::Back, false);
    }
    eng::Engine& engine_;
    bool kiosk_;
    bool pending_ = false;
};

int runWindow(const Options& options, ForwardRequests& forward) {
    std::string error;
    eng::Window::Look look{"Puppy Salon", (std::filesystem::path(options.assets) / "desktop/icon.png").string(),
                           kLetterbox, options.fullScreen};
    std::unique_ptr<eng::Window> window;
    std::string caught;
    {
        StartupChatter chatter;
        auto opened = eng::Window::open(look, std::make_unique<eng::DesktopPlatform>(), network(options));
        error = opened.error();
        window = opened.take();
        caught = chatter.stop();
    }
    if (!window) {
        if (!caught.empty()) std::fprintf(stderr, "%s\n", calmLine(caught, true).c_str());
        return runWithoutDisplay(options, error);
    }
    eng::Engine& engine = window->engine();
    GameApplication app;
    std::vector<std::vector<std::string>> demo;
    if (options.demo && (demo = demoOrComplain(options)).empty()) return kExitUsage;
    if (!launchGame(engine, options, app)) return kExitCannotStart;
    // The sound opens after the first frame; what it prints joins what the window's opening printed, in
    // one calm line.
    std::optional<StartupChatter> soundChatter;
    eng::Window::Callbacks callbacks;
    callbacks.beforeSound = [&soundChatter] { soundChatter.emplace(); };
    callbacks.afterSound = [&soundChatter, &caught, &engine](bool sound) {
        caught += soundChatter->stop();
        if (caught.empty()) return;
        if (std::string line = calmLine(caught, sound); !line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
        engine.log.debug("Startup", caught);
    };
    CloseGuard guard(engine, build::on(build::kKiosk));
    callbacks.onBackground = [&app] { app.applicationDidEnterBackground(); };
    callbacks.onForeground = [&app] { app.applicationWillEnterForeground(); };
    callbacks.onClose = [&guard, &options] { return options.demo || guard.close(); };
    window->setCallbacks(std::move(callbacks));
    int status = kExitOk;
    auto step = [&window, &forward] {
        if (forward.asked()) eng::Window::requestRaise();
        return window->step();
    };
    if (options.demo) {
        window->setMouseEnabled(false);
        status = playDemo(demo, engine, app, step);
    } else {
        while (step()) guard.update();
    }
    return finish(engine, status);
}

}  // namespace

int run(const Options& options) {
    if (!makeDataDir(options.dataDir)) return kExitCannotStart;
    // Answering before the lock is taken: whoever finds the lock held finds this run listening.
    ForwardRequests forward(options.dataDir);
    InstanceLock lock(options.dataDir);
    if (!lock.held()) {
        if (!lock.error().empty()) {
            std::fprintf(stderr, "puppy-salon: %s\n", lock.error().c_str());
            return kExitCannotStart;
        }
        std::fprintf(stderr, "puppy-salon: Puppy Salon is already running on the data folder %s (process %d); "
                             "bringing it to the front\n",
                     options.dataDir.c_str(), int(lock.holder()));
        if (!askToComeForward(options.dataDir, lock.holder()))
            std::fprintf(stderr, "puppy-salon: it could not be asked to come to the front\n");
        return kExitCannotStart;
    }
    forward.publish();
    return options.headless ? runHeadless(options) : runWindow(options, forward);
}

}  // namespace desktop
