#pragma once
// A fresh engine per test on the virtual clock, with helpers that read like the scenario language.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/headless/RecordingAudio.h"
#include "engine/core/Engine.h"
#include "engine/render/NullRenderer.h"
#include "engine/system/RecordingPlatform.h"

namespace eng::test {

// Collects trace events; tests look for them by "ev" and fields.
class TraceRecorder {
public:
    using Json = Trace::Json;
    void attach(Trace& trace) {
        trace.setObserver([this](const Json& e) { events.push_back(e); });
    }
    std::vector<Json> of(const std::string& ev) const {
        std::vector<Json> out;
        for (auto& e : events)
            if (e["ev"] == ev) out.push_back(e);
        return out;
    }
    std::vector<Json> events;
};

// Touch handlers that answer touch-down with BEGAN and ignore the rest.
inline TouchHandlers claiming(std::function<bool(const Touch&)> began) {
    TouchHandlers handlers;
    handlers.began = std::move(began);
    return handlers;
}

class EngineTest : public ::testing::Test {
protected:
    // NETWORK makes the engine's network; by default it is offline (no transfer thread).
    explicit EngineTest(const NetworkFactory& network = {}) {
        auto audio = std::make_unique<RecordingAudio>();
        auto platform = std::make_unique<RecordingPlatform>();
        audioRec = audio.get();
        platformRec = platform.get();
        engine = std::make_unique<Engine>(std::make_unique<NullRenderer>(), std::move(audio), std::move(platform),
                                          network);
        dataDir = std::filesystem::temp_directory_path() /
                  ("puppy-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(dataDir);
        removeAtExit(dataDir);
        engine->files.setWritableFolder(dataDir.string());
        engine->files.setAssetRoot(PUPPY_ASSETS_DIR);
        trace.attach(engine->trace);
    }
    ~EngineTest() override {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Advances round(seconds * 30) ticks.
    void advance(double seconds) {
        long n = std::lround(seconds * 30.0);
        for (long i = 0; i < n; ++i) engine->tick();
    }
    void tick() { engine->tick(); }
    void down(Vec2 p) { engine->queueTouch(TouchPhase::Began, 1, p); tick(); }
    void move(Vec2 p) { engine->queueTouch(TouchPhase::Moved, 1, p); tick(); }
    void up(Vec2 p) { engine->queueTouch(TouchPhase::Ended, 1, p); tick(); }
    void tap(Vec2 p) { down(p); up(p); }
    void drag(Vec2 from, Vec2 to, int moves) {
        down(from);
        for (int i = 1; i <= moves; ++i) move(from + (to - from) * (float(i) / float(moves)));
        up(to);
    }
    void key(Key k) {
        engine->queueKey(k, true);
        engine->queueKey(k, false);
        tick();
    }

    std::unique_ptr<Engine> engine;
    RecordingAudio* audioRec = nullptr;
    RecordingPlatform* platformRec = nullptr;
    TraceRecorder trace;
    std::filesystem::path dataDir;

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    // A test that ends the process (a death test's child, the game's own exit) skips the destructor;
    // the data folder is still removed when the process that made it exits. A forked child leaves it
    // to its parent, which still reads it.
    static void removeAtExit(const std::filesystem::path& folder) {
        static std::filesystem::path last;
        static pid_t maker = 0;
        static bool registered = false;
        last = folder;
        maker = ::getpid();
        if (registered) return;
        registered = true;
        std::atexit([] {
            std::error_code ec;
            if (::getpid() == maker) std::filesystem::remove_all(last, ec);
        });
    }
};

}  // namespace eng::test
