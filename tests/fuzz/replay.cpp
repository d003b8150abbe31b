// A fuzz target without libFuzzer: runs every file named on the command line, or found in a folder
// named there, through the target once. The normal test run replays the seed corpora and the
// regression cases so (ctest fuzz.*); scripts/fuzz.sh does the fuzzing.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/base/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    size_t inputs = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(argv[i])) {
            for (auto& entry : std::filesystem::recursive_directory_iterator(argv[i]))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.push_back(argv[i]);
        }
        for (auto& file : files) {
            auto bytes = eng::readFile(file.string());
            if (!bytes) {
                std::fprintf(stderr, "cannot read %s\n", file.c_str());
                return 1;
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
            ++inputs;
        }
    }
    std::printf("%zu inputs replayed\n", inputs);
    return inputs > 0 ? 0 : 1;
}
