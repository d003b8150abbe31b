#pragma once
// The engine object: every piece of engine state, reached through engine(). Tests make a fresh one.
//
// One tick every 1/30 s, in this order: deliver input events; deliver completions posted by worker
// threads and by the renderer; run the scheduler (actions, timelines, timers) with dt = 1/30; advance a
// running transition; render; hand the settings to their writer thread if they changed.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <future>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Events.h"
#include "engine/core/Platform.h"
#include "engine/core/Scene.h"
#include "engine/jni/JavaCalls.h"
#include "engine/net/Network.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/settings/Store.h"

namespace eng {

// Nodes with actions or animators; advanced every tick while running.
class JobQueue;

class Scheduler {
public:
    void add(Node* node);
    void remove(Node* node);
    void update(double dt);
    size_t size() const { return nodes_.size(); }

private:
    std::vector<Node*> nodes_;
    bool updating_ = false;
    bool holes_ = false;
};

// What an app lays over every scene (a parents' gate): drawn on top, it gets each touch that
// begins while it is up and the back key, so the game below sees none of them; the scenes keep running.
class Overlay {
public:
    virtual ~Overlay() = default;
    // The tree drawn above the scenes; its actions run while the overlay is up.
    virtual Node& root() = 0;
    virtual void touch(TouchPhase phase, Vec2 designPoint) = 0;
    virtual void backKey() = 0;
};

class Engine {
public:
    static constexpr double kTick = 1.0 / 30.0;
    static constexpr double kFadeSeconds = 0.5;

    // NETWORK makes the engine's network once its post queue, trace and log exist; without one the
    // engine has an OfflineNetwork, which starts no thread.
    Engine(std::unique_ptr<Renderer> renderer, std::unique_ptr<AudioDevice> audio, std::unique_ptr<Platform> platform,
           const NetworkFactory& network = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Trace trace;
    Log log{trace};
    Files files;
    Store settings{trace, log};
    Scheduler scheduler;
    EventDispatcher events;
    // Calls into the app's Java side; the Android glue puts a JVM-backed one here.
    std::unique_ptr<JavaCalls> java = std::make_unique<NoJavaCalls>(log);
    // Values fixed when the app is built (addresses, identifiers); a run may override them.
    std::map<std::string, std::string> buildSettings;
    std::string buildSetting(const std::string& name) const;

    // The view the app asks for before its first frame.
    struct View {
        double frameInterval = 1.0 / 30.0;  // real-time pacing of a window; the tick stays 1/30 s
    };
    View view;

    Renderer& renderer() { return *renderer_; }
    Audio& audio() { return audio_; }
    TextureCache& textures() { return textures_; }
    Platform& platform() { return *platform_; }
    // HTTP GETs and downloads; completions come through post().
    Network& net() { return *net_; }

    // --- scenes -------------------------------------------------------------------------------
    // The first scene, directly: its entering and entering-finished handlers run at once.
    void runWithScene(std::unique_ptr<Scene> scene);
    // A 0.5 s fade through black: the new scene enters when the fade starts, its entering-finished
    // handlers run when it ends, the old one is destroyed then. Dispatch is off meanwhile.
    void replaceScene(std::unique_ptr<Scene> scene);
    Scene* runningScene() const;
    // Both scenes while a fade runs, else the running one.
    std::vector<Scene*> scenesOnStage() const;
    bool inTransition() const;

    // --- loop ---------------------------------------------------------------------------------
    void tick();
    uint64_t frame() const { return frame_; }
    double time() const { return static_cast<double>(frame_) / 30.0; }
    // Background: ticks only advance the clock. Foreground: ticks run again.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // Input, delivered at the start of the next tick.
    void queueTouch(TouchPhase phase, int id, Vec2 designPoint);
    void queueKey(Key key, bool pressed);
    // Runs FN on the main loop at the next tick. Safe from any thread.
    void post(std::function<void()> fn);
    size_t pendingPosts() const;

    // --- services -----------------------------------------------------------------------------
    // Hands http, https and market addresses to the platform (traced as open_url); anything else is
    // logged and dropped. Returns whether it was handed on.
    bool openUrl(const std::string& url);
    // Whether openUrl would hand URL on.
    static bool opensUrl(const std::string& url);
    // Renders the next frame into FILE in the writable folder; DONE(ok, full path) runs a tick later.
    void captureScreen(const std::string& fileName, std::function<void(bool, const std::string&)> done);
    // Draws the current state of the stage now (no time passes) and writes it to PATH as a PNG.
    Result<void> snapshot(const std::string& path);
    // The same, with the encoding and writing handed to the writer threads, and the file renamed into
    // place whole but not synced (a snapshot is a run's output, not the player's). WRITTEN gets the
    // outcome, on this thread, from collectSnapshots. A snapshot waits for an earlier one to the same
    // PATH, and for the oldest once several are in flight.
    void snapshotLater(const std::string& path, std::function<void(const Result<void>&)> written);
    // Hands the outcome of each snapshot written so far to its WRITTEN, in the order they were taken,
    // up to the first still being written; with WAIT, waits for every one first.
    void collectSnapshots(bool wait);
    // Draws the current state of the stage now, no time passing; captures waiting for a frame keep
    // waiting.
    void drawNow();
    // Flushes the settings, traces exit and ends the main loop with CODE at once: no other listener
    // gets the event being dispatched, and nothing else of this tick or of any later one runs.
    void quit(int code);
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }

    // Lays OVERLAY over the scenes until closeOverlay(); replaces one already up. A touch already down
    // stays with the game until it lifts.
    void showOverlay(std::unique_ptr<Overlay> overlay);
    // Takes the overlay away; it is destroyed at the end of the tick, so it may close itself.
    void closeOverlay();
    Overlay* overlay() const { return overlay_.get(); }

    // Destroys NODE at the end of the tick (see Node::removeFromParent).
    void retire(std::unique_ptr<Node> node);

    // State a module above the core keeps per engine (parsed-file caches, ...): one T, made on first
    // use and destroyed with the engine.
    template <class T>
    T& moduleState() {
        auto& slot = moduleStates_[&moduleKey<T>];
        if (!slot) slot = std::make_shared<T>();
        return *std::static_pointer_cast<T>(slot);
    }

private:
    struct Transition;
    struct InputEvent;
    void deliverInput();
    bool deliverToOverlay(const InputEvent& e);
    void deliverPosts();
    void advanceTransition(double dt);
    void render();
    // Draws the stage as drawNow does, the pixels left to whoever saves them.
    void recordNow();
    void finishCaptures();
    void finishWrites();
    void enterScene(Scene& scene);

    std::unique_ptr<Renderer> renderer_;
    Audio audio_;
    TextureCache textures_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Network> net_;
    std::unique_ptr<Scene> running_;
    std::unique_ptr<Transition> transition_;
    std::vector<InputEvent> input_;
    mutable std::mutex postMutex_;
    std::deque<std::function<void()>> posts_;
    struct Capture {
        std::string file;
        std::function<void(bool, const std::string&)> done;
    };
    std::vector<Capture> captures_;
    // Encode and write captures and snapshots beside the tick; made when first needed.
    std::unique_ptr<JobQueue> writers_;
    JobQueue& writers();
    // The last frame's captures, waited for before the next tick delivers their completions, so they
    // arrive at the tick after the frame as if written on the spot.
    std::future<void> captureWrite_;
    struct PendingSnapshot {
        std::string path;
        std::future<Result<void>> written;
        std::function<void(const Result<void>&)> report;
    };
    std::deque<PendingSnapshot> snapshots_;
    std::vector<std::unique_ptr<Node>> graveyard_;
    std::unique_ptr<Overlay> overlay_;
    std::vector<std::unique_ptr<Overlay>> closedOverlays_;
    bool overlayTouch_ = false;  // the touch that is down began on the overlay
    Frame drawing_;  // kept between ticks so that its buffers are reused
    // A state is found by the address of its type's key. Not by std::type_index: 32-bit ARM's C++
    // runtime orders a type of an anonymous namespace equal to every other, so two states shared a slot.
    template <class T>
    static inline char moduleKey = 0;
    std::map<const void*, std::shared_ptr<void>> moduleStates_;
    uint64_t frame_ = 0;
    bool paused_ = false;
    bool quit_ = false;
    // Background library loads wait until the first frame is drawn (holdBackgroundLoads).
    bool holdingLoads_ = true;
    void endLoadHold();
    int exitCode_ = 0;
};

// The current engine. Exactly one exists at a time; using this without one is a programming error.
Engine& engine();
bool hasEngine();

}  // namespace eng
