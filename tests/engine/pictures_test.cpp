#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <string>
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

}  // namespace
