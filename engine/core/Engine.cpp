#include "engine/core/Engine.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Parallel.h"
#include "engine/base/SharedLibrary.h"
#include "engine/core/Action.h"
#include "engine/core/DrawList.h"
#include "engine/core/Sprite.h"
#include "engine/net/OfflineNetwork.h"
#include "engine/render/FrameRecorder.h"

namespace eng {

namespace {
Engine* g_engine = nullptr;

const char* const kUrlSchemes[] = {"http", "https", "market"};

std::string schemeOf(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    for (char& ch : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '+' && ch != '-' && ch != '.') return {};
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    }
    return scheme;
}
}  // namespace

// --- scheduler ------------------------------------------------------------------------------------

void Scheduler::add(Node* node) { nodes_.push_back(node); }

void Scheduler::remove(Node* node) {
    auto it = std::find(nodes_.begin(), nodes_.end(), node);
    if (it == nodes_.end()) return;
    // Erasing now would shift the nodes behind it under the running loop, and one would be
    // skipped.
    if (updating_) {
        *it = nullptr;
        holes_ = true;
    } else {
        nodes_.erase(it);
    }
}

void Scheduler::update(double dt) {
    updating_ = true;
    // Nodes registered during this update are first stepped at the next tick.
    const size_t count = nodes_.size();
    for (size_t i = 0; i < count; ++i) {
        // Read by index, since an action may add a node and make the vector move its storage.
        Node* node = nodes_[i];
        if (node && node->isRunning()) node->stepActions(dt);
    }
    updating_ = false;
    if (holes_) std::erase(nodes_, nullptr);
    holes_ = false;
}

// --- engine ---------------------------------------------------------------------------------------

struct Engine::Transition {
    std::unique_ptr<Scene> outgoing;
    double elapsed = 0;
    uint64_t startFrame = 0;
};

struct Engine::InputEvent {
    // Tells which fields count: key and pressed, or phase, id and point.
    bool isKey = false;
    TouchPhase phase = TouchPhase::Began;
    int id = 0;
    Vec2 point;
    Key key = Key::Other;
    bool pressed = false;
};

Engine::Engine(std::unique_ptr<Renderer> renderer, std::unique_ptr<AudioDevice> audio,
               std::unique_ptr<Platform> platform, const NetworkFactory& network)
    : renderer_(std::move(renderer)),
      audio_(files, trace, log, std::move(audio)),
      textures_(files, *renderer_, log),
      platform_(std::move(platform)) {
    holdBackgroundLoads();
    renderer_->setPictureErrors([this](const std::string& error) { log.debug("Textures", error); });
    const NetworkHost host{[this](std::function<void()> fn) { post(std::move(fn)); }, trace, log};
    net_ = network ? network(host) : std::make_unique<OfflineNetwork>(host);
    if (g_engine) {
        std::fprintf(stderr, "eng::Engine: only one engine may exist at a time; destroy the old one first\n");
        std::abort();
    }
    g_engine = this;
}

Engine::~Engine() {
    endLoadHold();
    finishWrites();
    for (auto& pending : snapshots_)
        if (Result<void> written = pending.written.get(); !written) log.debug("Snapshot", written.error());
    snapshots_.clear();
    writers_.reset();
    // Transfers are aborted, their thread joined or, while it still loads libcurl, left to end without
    // posting, before anything they post to goes.
    net_.reset();
    // Nodes reach the engine while they are destroyed, so they go while it is still whole.
    transition_.reset();
    running_.reset();
    overlay_.reset();
    closedOverlays_.clear();
    graveyard_.clear();
    settings.flush();
    g_engine = nullptr;
}

std::string Engine::buildSetting(const std::string& name) const {
    auto it = buildSettings.find(name);
    return it == buildSettings.end() ? std::string() : it->second;
}

Engine& engine() {
    if (!g_engine) {
        std::fprintf(stderr, "eng::engine(): no engine exists; create an eng::Engine first\n");
        std::abort();
    }
    return *g_engine;
}

bool hasEngine() { return g_engine != nullptr; }

// --- scenes ---------------------------------------------------------------------------------------

void Engine::enterScene(Scene& scene) {
    trace.event("scene", {{"name", scene.screenName()}});
    scene.setRunningRecursive(true);
}

void Engine::runWithScene(std::unique_ptr<Scene> scene) {
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    enterScene(*running_);
    // The first scene has nothing to fade from, so it is told at once that the transition is over.
    running_->setTransitionFinishedRecursive();
}

void Engine::replaceScene(std::unique_ptr<Scene> scene) {
    if (!running_) {
        runWithScene(std::move(scene));
        return;
    }
    // A second switch during a fade completes the first one now: the full fade time passes the
    // same-frame check in advanceTransition(). This turns events on again, hence the
    // setEnabled(false) further down.
    if (transition_) advanceTransition(kFadeSeconds);
    transition_ = std::make_unique<Transition>();
    // The old scene is still marked running, so its actions go on until the fade ends.
    transition_->outgoing = std::move(running_);
    transition_->startFrame = frame_;
    running_ = std::move(scene);
    events.setEnabled(false);
    enterScene(*running_);
}

Scene* Engine::runningScene() const { return running_.get(); }

std::vector<Scene*> Engine::scenesOnStage() const {
    std::vector<Scene*> out;
    if (transition_) out.push_back(transition_->outgoing.get());
    if (running_) out.push_back(running_.get());
    return out;
}

bool Engine::inTransition() const { return transition_ != nullptr; }

void Engine::advanceTransition(double dt) {
    if (!transition_) return;
    // A fade started during this tick begins counting at the next one.
    if (dt < kFadeSeconds && transition_->startFrame == frame_) return;
    transition_->elapsed += dt;
    if (transition_->elapsed < kFadeSeconds - kTimeEpsilon) return;
    std::unique_ptr<Scene> old = std::move(transition_->outgoing);
    // Cleared before the callbacks, so that one which calls replaceScene() finds no fade in
    // progress.
    transition_.reset();
    old->setRunningRecursive(false);
    retire(std::move(old));
    events.setEnabled(true);
    running_->setTransitionFinishedRecursive();
}

// --- loop -----------------------------------------------------------------------------------------

void Engine::tick() {
    ++frame_;
    trace.setTime(time());
    // Once the app has ended itself nothing more runs: not the rest of this tick, not a later one.
    if (quit_) return;
    audio_.device().advance(kTick);
    if (paused_) return;
    deliverInput();
    if (quit_) return;
    deliverPosts();
    if (quit_) return;
    scheduler.update(kTick);
    if (quit_) return;
    advanceTransition(kTick);
    render();
    endLoadHold();
    settings.startFlush();
    graveyard_.clear();
    closedOverlays_.clear();
}

void Engine::queueTouch(TouchPhase phase, int id, Vec2 designPoint) {
    InputEvent e;
    e.phase = phase;
    e.id = id;
    e.point = designPoint;
    input_.push_back(e);
}

void Engine::queueKey(Key key, bool pressed) {
    InputEvent e;
    e.isKey = true;
    e.key = key;
    e.pressed = pressed;
    input_.push_back(e);
}

void Engine::deliverInput() {
    std::vector<InputEvent> batch;
    // Events queued while this batch is delivered wait for the next tick.
    batch.swap(input_);
    for (auto& e : batch) {
        // The overlay is asked before the enabled check, so it gets input during a fade too.
        if (deliverToOverlay(e)) continue;
        // A scene switch during this batch drops what follows, as the switch turns dispatch off.
        if (!running_ || !events.enabled() || quit_) continue;
        if (e.isKey)
            events.dispatchKey(running_.get(), e.key, e.pressed);
        else
            events.dispatchTouch(running_.get(), e.phase, e.id, e.point);
    }
}

// Keys and new touches go to the overlay while it is up; a touch that began on it stays with it.
bool Engine::deliverToOverlay(const InputEvent& e) {
    if (e.isKey) {
        if (!overlay_) return false;
        // Back acts on release; other keys are swallowed.
        if (e.key == Key::Back && !e.pressed) overlay_->backKey();
        return true;
    }
    // While a touch is already down in the scene, a new one is not claimed for the overlay.
    if (e.phase == TouchPhase::Began && overlay_ && !events.touchDown()) overlayTouch_ = true;
    if (!overlayTouch_) return false;
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) overlayTouch_ = false;
    // If the overlay closed during the touch, the rest of it is still swallowed, so the scene gets
    // no end without a beginning.
    if (overlay_) overlay_->touch(e.phase, e.point);
    return true;
}

void Engine::showOverlay(std::unique_ptr<Overlay> overlay) {
    closeOverlay();
    overlay_ = std::move(overlay);
    if (overlay_) overlay_->root().setRunningRecursive(true);
    renderer_->requestFrame();
}

void Engine::closeOverlay() {
    if (!overlay_) return;
    overlay_->root().setRunningRecursive(false);
    // Kept until the end of the tick, because the call may come from the overlay's own touch() or
    // backKey().
    closedOverlays_.push_back(std::move(overlay_));
}

void Engine::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(postMutex_);
    posts_.push_back(std::move(fn));
}

size_t Engine::pendingPosts() const {
    std::lock_guard<std::mutex> lock(postMutex_);
    return posts_.size();
}

void Engine::deliverPosts() {
    finishWrites();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        batch.swap(posts_);
    }
    for (auto& fn : batch)
        if (!quit_) fn();
}

void Engine::render() {
    // A waiting capture forces a frame, as it needs a picture to save.
    if (!renderer_->wantsFrame() && captures_.empty()) return;
    std::vector<DrawItem> items;
    for (Scene* scene : scenesOnStage()) collectDrawList(*scene, items);
    FrameRecorder recorder(*renderer_, drawing_);
    recorder.beginFrame(Color{0, 0, 0, 255});
    drawList(recorder, items);
    if (transition_) {
        // Through black: the old scene darkens for the first half, the new one brightens in the second.
        double half = kFadeSeconds / 2;
        double e = std::min(transition_->elapsed, kFadeSeconds);
        // The cover is 0.5 at a quarter of the fade, 1 at the middle and 0.5 again at three
        // quarters.
        double cover = e < half ? e / half : (kFadeSeconds - e) / half;
        const Size s = kDesignSize;
        drawQuad(recorder, nullptr, Affine{}, {0, 0, s.width, s.height}, 0, 0, 1, 1, Color{0, 0, 0, 255},
                 float(cover));
    }
    // Drawn after the black cover, so the overlay does not darken with the scenes.
    if (overlay_) {
        std::vector<DrawItem> over;
        collectDrawList(overlay_->root(), over);
        drawList(recorder, over);
    }
    renderer_->drawFrame(drawing_);
    finishCaptures();
}

// Frames (2.4 MB each at the design size) waiting to be written before a snapshot waits for the oldest.
constexpr size_t kSnapshotsInFlight = 8;

// A writer a core beside the main thread's, as many as frames may wait: more would find nothing to do.
JobQueue& Engine::writers() {
    if (!writers_)
        writers_ = std::make_unique<JobQueue>(std::clamp(usableCores() - 1, 1u, unsigned(kSnapshotsInFlight)));
    return *writers_;
}

// The frame is kept at once; encoding and writing it go on beside the rest of the tick (and, in a
// window, the wait for the next frame). One job for them all, so their completions come in order.
void Engine::finishCaptures() {
    if (captures_.empty()) return;
    finishWrites();
    struct Job {
        Capture capture;
        std::string path;
        Renderer::SaveJob write;
    };
    auto jobs = std::make_shared<std::vector<Job>>();
    for (auto& capture : captures_) {
        std::string path = files.writablePath(capture.file);
        auto write = renderer_->savePngLater(path, Durability::synced);
        jobs->push_back({std::move(capture), std::move(path), std::move(write)});
    }
    captures_.clear();
    captureWrite_ = writers().run<void>([this, jobs] {
        for (Job& job : *jobs) {
            Result<void> written = job.write();
            post([this, file = job.capture.file, path = job.path, written, done = std::move(job.capture.done)] {
                if (!written) log.debug("Capture", written.error());
                if (written) platform_->keepPhoto(path);
                trace.event("capture", {{"file", file}, {"ok", written.ok()}});
                if (done) done(written.ok(), path);
            });
        }
    });
}

void Engine::finishWrites() {
    if (captureWrite_.valid()) captureWrite_.get();
}

// --- services -------------------------------------------------------------------------------------

bool Engine::opensUrl(const std::string& url) {
    std::string scheme = schemeOf(url);
    bool allowed = std::find(std::begin(kUrlSchemes), std::end(kUrlSchemes), scheme) != std::end(kUrlSchemes);
    return allowed && (scheme == "market" || url.compare(scheme.size(), 3, "://") == 0);
}

bool Engine::openUrl(const std::string& url) {
    if (!opensUrl(url)) {
        log.debug("OpenUrl", "refused to open an address that is not http, https or market: " + url);
        return false;
    }
    trace.event("open_url", {{"url", url}});
    platform_->openUrl(url);
    return true;
}

void Engine::captureScreen(const std::string& fileName, std::function<void(bool, const std::string&)> done) {
    captures_.push_back({fileName, std::move(done)});
    renderer_->requestFrame();
}

Result<void> Engine::snapshot(const std::string& path) {
    drawNow();
    return renderer_->savePng(path);
}

void Engine::snapshotLater(const std::string& path, std::function<void(const Result<void>&)> written) {
    // Two writes of one file at once could leave the older picture in place.
    for (auto& pending : snapshots_)
        if (pending.path == path) pending.written.wait();
    if (snapshots_.size() >= kSnapshotsInFlight) snapshots_.front().written.wait();
    // The renderer may leave painting the frame to the writer.
    recordNow();
    snapshots_.push_back({path, writers().run(renderer_->savePngLater(path, Durability::renamed)), std::move(written)});
}

void Engine::collectSnapshots(bool wait) {
    while (!snapshots_.empty()) {
        auto& oldest = snapshots_.front();
        if (!wait && oldest.written.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        const Result<void> written = oldest.written.get();
        auto report = std::move(oldest.report);
        snapshots_.pop_front();
        if (report) report(written);
    }
}

void Engine::drawNow() {
    recordNow();
    renderer_->finishFrame();
    endLoadHold();
}

void Engine::endLoadHold() {
    if (!holdingLoads_) return;
    holdingLoads_ = false;
    releaseBackgroundLoads();
}

void Engine::recordNow() {
    renderer_->requestFrame();
    std::vector<Capture> waiting;
    waiting.swap(captures_);
    render();
    captures_.swap(waiting);
}

void Engine::quit(int code) {
    // Saved now, because tick() returns early from here on and does not get to startFlush().
    settings.flush();
    trace.event("exit", {{"code", code}});
    quit_ = true;
    exitCode_ = code;
    // No listener is asked again, not even the rest of those the current event was going to.
    events.removeAll();
}

void Engine::retire(std::unique_ptr<Node> node) {
    // Deletion waits for the end of the tick; null is ignored.
    if (node) graveyard_.push_back(std::move(node));
}

}  // namespace eng
