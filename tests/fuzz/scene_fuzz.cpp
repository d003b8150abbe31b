// The scene-file reader: any bytes give a tree or an error, never a crash, however deep or large.
#include <cstddef>
#include <cstdint>

#include "engine/content/SceneFile.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::engine();
    auto node = eng::nodeFromText("fuzz.csb", fuzz::text(data, size));
    if (node) node.take().reset();
    return 0;
}
