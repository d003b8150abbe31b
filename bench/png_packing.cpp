// The ways a snapshot can be packed as PNG, on the game's own snapshots: the time each takes a frame
// (median of RUNS passes over all the pictures) and the bytes it makes in all.
//
//     png_packing [--runs 9] SNAPSHOT.png...
//
// Rows: the frame copied as it is (what the main thread does when it draws over a frame its writer has
// not read yet), made into PNG rows (the writer's first step), libdeflate's
// levels 0 and 1 on those rows, and the engine's encoder whole and in strips on several threads.
#include <libdeflate.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Parallel.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/sdl/Pictures.h"
#include "engine/render/sdl/PngPacking.h"

namespace {

struct Frame {
    std::string name;
    int width, height;
    std::vector<uint8_t> pixels;  // BGRA
    eng::PngRows layout;
    std::vector<uint8_t> rows;
};

Frame load(const std::string& path) {
    auto bytes = eng::readFile(path);
    auto size = bytes ? eng::readImageSize(*bytes) : std::nullopt;
    if (!size) {
        std::fprintf(stderr, "png_packing: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    Frame f{path, size->width, size->height, std::vector<uint8_t>(size_t(size->width) * size->height * 4), {}, {}};
    if (!eng::decodePicture(*bytes, f.width, f.height, f.pixels.data(), f.width * 4)) std::exit(1);
    f.layout = eng::pngRowsOf(f.width, f.height, f.pixels.data(), f.width * 4);
    f.rows.resize(f.layout.size());
    eng::toPngRows(f.layout, f.pixels.data(), f.width * 4, f.rows.data());
    return f;
}

struct Way {
    std::string name;
    // Packs the frame into OUT, returns the bytes made (0 for a copy that makes no file).
    std::function<size_t(const Frame&, std::vector<uint8_t>& out)> pack;
};

// The PNG holding FRAME must give back its rows.
bool readsBack(const Frame& f, const uint8_t* png, size_t size) {
    size_t at = 8 + 25 + 8;
    uint32_t length = uint32_t(png[at - 8]) << 24 | uint32_t(png[at - 7]) << 16 | uint32_t(png[at - 6]) << 8 | png[at - 5];
    if (at + length > size) return false;
    std::vector<uint8_t> rows(f.rows.size());
    auto* inflater = libdeflate_alloc_decompressor();
    size_t got = 0;
    const bool ok = libdeflate_zlib_decompress(inflater, png + at, length, rows.data(), rows.size(), &got) ==
                        LIBDEFLATE_SUCCESS &&
                    got == rows.size() && rows == f.rows;
    libdeflate_free_decompressor(inflater);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 9;
    std::vector<Frame> frames;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            frames.push_back(load(argv[i]));
    }
    if (frames.empty()) {
        std::fprintf(stderr, "usage: png_packing [--runs 9] SNAPSHOT.png...\n");
        return 2;
    }
    eng::WorkerPool pool(eng::usableCores());
    std::vector<Way> ways;
    ways.push_back({"frame copied as it is", [](const Frame& f, std::vector<uint8_t>& out) {
                        out.resize(f.pixels.size());
                        std::memcpy(out.data(), f.pixels.data(), f.pixels.size());
                        return size_t(0);
                    }});
    ways.push_back({"frame made into PNG rows", [](const Frame& f, std::vector<uint8_t>& out) {
                        out.resize(f.rows.size());
                        eng::toPngRows(f.layout, f.pixels.data(), f.width * 4, out.data());
                        return size_t(0);
                    }});
    for (int level : {0, 1}) {
        ways.push_back({"libdeflate level " + std::to_string(level), [level](const Frame& f, std::vector<uint8_t>& out) {
                            auto* packer = libdeflate_alloc_compressor(level);
                            out.resize(libdeflate_zlib_compress_bound(packer, f.rows.size()));
                            const size_t n = libdeflate_zlib_compress(packer, f.rows.data(), f.rows.size(), out.data(), out.size());
                            libdeflate_free_compressor(packer);
                            return n + 57;  // the PNG's chunks around the stream
                        }});
    }
    for (size_t pieces : {1, 2, 4, 8}) {
        if (pieces > 1 && pieces > pool.size()) break;
        ways.push_back({"the engine's, " + std::to_string(pieces) + (pieces == 1 ? " strip" : " strips"),
                        [pieces, &pool](const Frame& f, std::vector<uint8_t>& out) {
                            out.resize(eng::pngBound(f.layout));
                            return eng::encodePng(f.layout, f.rows.data(), out.data(), pieces,
                                                  [&pool, pieces](size_t count, const std::function<void(size_t)>& work) {
                                                      pool.run(count, unsigned(pieces), work);
                                                  });
                        }});
    }
    std::vector<uint8_t> out;
    for (const Frame& f : frames)
        for (const Way& way : ways)
            if (way.name.rfind("the engine's", 0) == 0) {
                const size_t n = way.pack(f, out);
                if (!readsBack(f, out.data(), n)) {
                    std::fprintf(stderr, "png_packing: %s: %s does not read back\n", f.name.c_str(), way.name.c_str());
                    return 1;
                }
            }
    size_t rawBytes = 0;
    for (const Frame& f : frames) rawBytes += f.rows.size();
    std::printf("%zu frames, %.1f MB of PNG rows, %u usable cores, median of %d passes\n", frames.size(),
                double(rawBytes) / 1e6, eng::usableCores(), runs);
    std::printf("| way | ms a frame | GB/s of rows | bytes in all |\n|---|---|---|---|\n");
    for (const Way& way : ways) {
        std::vector<double> passes;
        size_t bytes = 0;
        for (int r = 0; r < runs; ++r) {
            bytes = 0;
            const auto start = std::chrono::steady_clock::now();
            for (const Frame& f : frames) bytes += way.pack(f, out);
            passes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::nth_element(passes.begin(), passes.begin() + runs / 2, passes.end());
        const double pass = passes[size_t(runs / 2)];
        std::printf("| %s | %.3f | %.2f | %s |\n", way.name.c_str(), pass * 1e3 / double(frames.size()),
                    double(rawBytes) / pass / 1e9, bytes ? std::to_string(bytes).c_str() : "-");
    }
    return 0;
}
