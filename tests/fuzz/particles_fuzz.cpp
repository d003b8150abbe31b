// The particle-file reader, and a second of emitting from what it accepts: bounded, never a hang.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/base/Files.h"
#include "engine/content/Particles.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::engine();
    auto config = eng::ParticleSystem::configFromText(fuzz::text(data, size));
    if (!config) return 0;
    // A file the reader takes runs as the game would run it: in a scene, for a second.
    // A fresh name each time: the parsed-file cache knows a file by its name, time stamp and size.
    static int count = 0;
    const std::string path = engine.files.writablePath("fuzz-" + std::to_string(count++) + ".plist");
    if (!eng::replaceFile(path, fuzz::text(data, size)).empty()) return 0;
    auto scene = eng::Scene::create();
    scene->addChild(eng::ParticleSystem::create(path));
    engine.runWithScene(std::move(scene));
    for (int i = 0; i < 30; ++i) engine.tick();
    std::remove(path.c_str());
    return 0;
}
