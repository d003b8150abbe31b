// The particle-file reader, and a second of emitting from what it accepts, drawn by the software
// renderer a few times as a window would draw it: bounded in time and memory, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include "engine/base/Files.h"
#include "engine/content/Particles.h"
#include "engine/core/Scene.h"
#include "engine/window/headless/Headless.h"
#include "tests/fuzz/FuzzEngine.h"

namespace {

constexpr int kTicks = 30;
constexpr int kTicksAFrame = 8;

// Its own engine: the shared fuzz engine draws no pixels.
eng::Engine& drawingEngine() {
    static eng::HeadlessEngine made = [] {
        eng::HeadlessEngine e = eng::makeHeadlessEngine();
        e.engine->files.setAssetRoot(PUPPY_ASSETS_DIR);
        e.engine->files.setWritableFolder(
            (std::filesystem::temp_directory_path() / ("puppy-fuzz-draw-" + std::to_string(::getpid()))).string());
        return e;
    }();
    return *made.engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto config = eng::ParticleSystem::configFromText(fuzz::text(data, size));
    if (!config) return 0;
    eng::Engine& engine = drawingEngine();
    // A file the reader takes runs as the game would run it: in a scene, for a second.
    // A fresh name each time: the parsed-file cache knows a file by its name, time stamp and size.
    static int count = 0;
    const std::string path = engine.files.writablePath("fuzz-" + std::to_string(count++) + ".plist");
    if (!eng::replaceFile(path, fuzz::text(data, size))) return 0;
    auto scene = eng::Scene::create();
    auto system = eng::ParticleSystem::create(path);
    system->setPosition(eng::kDesignCentre);
    scene->addChild(std::move(system));
    engine.runWithScene(std::move(scene));
    for (int i = 0; i < kTicks; ++i) {
        if (i % kTicksAFrame == kTicksAFrame - 1) engine.renderer().requestFrame();
        engine.tick();
    }
    std::remove(path.c_str());
    return 0;
}
