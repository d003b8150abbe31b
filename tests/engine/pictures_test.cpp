#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Files.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/sdl/Pictures.h"

namespace fs = std::filesystem;

namespace {

// PATH's pixels as libpng's own reader gives them, in the renderer's layout (BGRA bytes).
std::vector<uint8_t> libpngPixels(const std::string& path, int* width, int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    *width = int(image.width);
    *height = int(image.height);
    return pixels;
}

struct Decoded {
    eng::Result<void> outcome;
    std::vector<uint8_t> pixels;
};

Decoded decoded(const std::string& bytes, int w, int h) {
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    auto outcome = eng::decodePicture(bytes, w, h, pixels.data(), w * 4);
    return {outcome, std::move(pixels)};
}

// The decoder's own path (8-bit RGB and RGBA) must give libpng's pixels exactly.
TEST(Pictures, EveryShippedPictureDecodesToTheSamePixelsAsLibpngReadsThem) {
    int checked = 0;
    for (auto& entry : fs::recursive_directory_iterator(PUPPY_ASSETS_DIR)) {
        if (entry.path().extension() != ".png") continue;
        int w = 0, h = 0;
        auto want = libpngPixels(entry.path().string(), &w, &h);
        ASSERT_FALSE(want.empty()) << entry.path();
        auto bytes = eng::readFile(entry.path().string());
        ASSERT_TRUE(bytes);
        auto got = decoded(*bytes, w, h);
        ASSERT_TRUE(got.outcome) << entry.path() << ": " << got.outcome.error();
        EXPECT_TRUE(got.pixels == want) << entry.path();
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

// Kinds our tools do not make (grey, with a transparent colour) are read by libpng.
TEST(Pictures, OtherKindsOfPngAreReadTooAndDamageIsAnError) {
    fs::path file = fs::temp_directory_path() / ("puppy-grey-" + std::to_string(::getpid()) + ".png");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 2;
    image.format = PNG_FORMAT_GA;
    const uint8_t grey[] = {10, 255, 20, 128, 30, 0, 40, 255, 50, 255, 60, 255};
    ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, grey, 0, nullptr));
    auto bytes = eng::readFile(file.string());
    ASSERT_TRUE(bytes);
    auto size = eng::readImageSize(*bytes);
    ASSERT_TRUE(size);
    int w = size->width, h = size->height;
    auto got = decoded(*bytes, w, h);
    ASSERT_TRUE(got.outcome) << got.outcome.error();
    EXPECT_EQ(got.pixels[0], 10);
    EXPECT_EQ(got.pixels[2], 10);
    EXPECT_EQ(got.pixels[3], 255);
    EXPECT_EQ(got.pixels[7], 128);
    fs::remove(file);

    // A shipped picture with its pixel data cut short, and with it garbled.
    auto rim = eng::readFile(std::string(PUPPY_ASSETS_DIR) + "/black.png");
    ASSERT_TRUE(rim);
    size = eng::readImageSize(*rim);
    ASSERT_TRUE(size);
    w = size->width;
    h = size->height;
    std::string cut = rim->substr(0, rim->size() / 2);
    std::string garbled = *rim;
    for (size_t i = 200; i < 400; ++i) garbled[i] = char(i);
    for (const std::string* broken : {&cut, &garbled}) {
        auto outcome = decoded(*broken, w, h).outcome;
        EXPECT_FALSE(outcome);
        EXPECT_FALSE(outcome.error().empty());
    }
}

// A big picture of ours is stored in bands that inflate on their own: decoded a band a thread, in any
// order, it is libpng's picture. Damage to the pixel data is still found; a damaged list of bands
// (the private chunk alone) costs only the speed, since the stream as a whole is still sound.
TEST(Pictures, ABigPictureDecodesInBandsOnSeveralThreadsToTheSamePixels) {
    const std::string path = std::string(PUPPY_ASSETS_DIR) + "/title/bg.png";
    int w = 0, h = 0;
    const auto want = libpngPixels(path, &w, &h);
    ASSERT_FALSE(want.empty());
    const std::string bytes = *eng::readFile(path);
    auto inBands = [&](const std::string& file, bool backwards) {
        eng::PictureParts parts(file, w, h);
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (int i = t; i < parts.count(); i += 4) parts.decode(backwards ? parts.count() - 1 - i : i, pixels.data(), w * 4);
            });
        for (std::thread& thread : threads) thread.join();
        return Decoded{parts.finish(pixels.data(), w * 4), std::move(pixels)};
    };
    EXPECT_GT(eng::PictureParts(bytes, w, h).count(), 4);
    for (bool backwards : {false, true}) {
        auto got = inBands(bytes, backwards);
        ASSERT_TRUE(got.outcome) << got.outcome.error();
        EXPECT_TRUE(got.pixels == want);
    }

    const size_t list = bytes.find("flSH") + 4, data = bytes.find("IDAT") + 4;
    std::string shifted = bytes;
    shifted[list + 7] = char(shifted[list + 7] + 1);  // the second band said to start a byte later
    auto fallen = inBands(shifted, false);
    ASSERT_TRUE(fallen.outcome) << fallen.outcome.error();
    EXPECT_TRUE(fallen.pixels == want);
    for (size_t at : {data + 40, data + (bytes.size() - data) / 2, bytes.size() - 20}) {
        std::string flipped = bytes;
        flipped[at] = char(flipped[at] ^ 0x10);
        EXPECT_FALSE(inBands(flipped, false).outcome) << "a bit flipped at " << at;
    }
}

}  // namespace
