#include <gtest/gtest.h>
#include <libdeflate.h>
#include <png.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/render/sdl/Pictures.h"
#include "engine/render/sdl/PngPacking.h"

namespace {

enum class Art { flat, cartoon, random };
enum class Alpha { opaque, halfTranslucent, lastTranslucent };

// WIDTH x HEIGHT pixels (BGRA bytes, no gap between rows) of ART: one colour; bands, outlines, a
// gradient and a speckled patch, as the game's frames have; or noise. Alpha 255 but in the right half,
// or but in the very last pixel, as ALPHA says.
std::vector<uint8_t> picture(int width, int height, Art art, Alpha alpha) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    std::mt19937 noise(uint32_t(width * 31 + height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            uint8_t b = 200, g = 120, r = 40;
            if (art == Art::random) {
                b = uint8_t(noise()), g = uint8_t(noise()), r = uint8_t(noise());
            } else if (art == Art::cartoon) {
                b = uint8_t(y / 7 * 40), g = uint8_t(x < width / 3 ? 250 : 90), r = uint8_t(x % 50 == 0 ? 0 : 180);
                if (y > height / 2) r = uint8_t(x * 255 / width);
                if (x > width / 2 && y < height / 4) g = uint8_t(noise() & 7);
            }
            const bool last = x == width - 1 && y == height - 1;
            const bool translucent = (alpha == Alpha::halfTranslucent && x >= width / 2) || (alpha != Alpha::opaque && last);
            p[0] = b, p[1] = g, p[2] = r, p[3] = translucent ? uint8_t(x * 7 + y) % 255 : 255;
        }
    return pixels;
}

// The file made of PIXELS the way a snapshot's is: read from a surface whose rows are further apart
// than the pixels, made into rows, packed in PIECES strips.
std::string packed(const std::vector<uint8_t>& pixels, int width, int height, size_t pieces, int* channels) {
    const size_t row = size_t(width) * 4, pitch = row + 12;
    std::vector<uint8_t> surface(pitch * size_t(height), 0xAB);
    for (int y = 0; y < height; ++y) std::memcpy(&surface[size_t(y) * pitch], &pixels[size_t(y) * row], row);
    const eng::PngRows layout = eng::pngRowsOf(width, height, surface.data(), int(pitch));
    *channels = layout.channels;
    std::vector<uint8_t> rows(layout.size());
    eng::toPngRows(layout, surface.data(), int(pitch), rows.data());
    std::vector<uint8_t> out(eng::pngBound(layout));
    // The strips packed last first, as threads may finish them, so that one spilling into another's
    // room shows.
    auto backwards = [](size_t count, const std::function<void(size_t)>& work) {
        for (size_t i = count; i-- > 0;) work(i);
    };
    const size_t size = eng::encodePng(layout, rows.data(), out.data(), pieces, backwards);
    return std::string(reinterpret_cast<const char*>(out.data()), size);
}

std::vector<uint8_t> readByLibpng(const std::string& png, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    if (image.width != png_uint_32(width) || image.height != png_uint_32(height)) return {};
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    return pixels;
}

// Every picture packed reads back as its very pixels, by libpng and by the engine's own decoder, and
// never comes out much larger than its rows stored: noise is stored, not coded a ninth larger. Alpha is
// left out only when every pixel is opaque. The widest rows are too far apart for a match with the
// row above.
TEST(PngPacking, EveryPictureReadsBackAsItsPixelsByLibpngAndTheEngine) {
    struct Case {
        int width, height;
        Art art;
        Alpha alpha;
    };
    const Case cases[] = {{1, 1, Art::flat, Alpha::opaque},
                          {1, 1, Art::random, Alpha::lastTranslucent},
                          {37, 23, Art::cartoon, Alpha::opaque},
                          {37, 23, Art::cartoon, Alpha::halfTranslucent},
                          {37, 23, Art::cartoon, Alpha::lastTranslucent},
                          {37, 23, Art::random, Alpha::opaque},
                          {960, 640, Art::flat, Alpha::opaque},
                          {960, 640, Art::cartoon, Alpha::opaque},
                          {960, 640, Art::cartoon, Alpha::halfTranslucent},
                          {960, 640, Art::random, Alpha::halfTranslucent},
                          {12000, 3, Art::cartoon, Alpha::halfTranslucent},
                          {3, 700, Art::random, Alpha::opaque}};
    for (const Case& c : cases)
        for (size_t pieces : {1, 3}) {
            SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", art " << int(c.art)
                                            << ", alpha " << int(c.alpha) << ", " << pieces << " pieces");
            const std::vector<uint8_t> pixels = picture(c.width, c.height, c.art, c.alpha);
            int channels = 0;
            const std::string png = packed(pixels, c.width, c.height, pieces, &channels);
            EXPECT_EQ(channels, c.alpha == Alpha::opaque ? 3 : 4);
            EXPECT_TRUE(readByLibpng(png, c.width, c.height) == pixels);
            std::vector<uint8_t> decoded(pixels.size());
            auto outcome = eng::decodePicture(png, c.width, c.height, decoded.data(), c.width * 4);
            ASSERT_TRUE(outcome) << outcome.error();
            EXPECT_TRUE(decoded == pixels);
            const size_t rows = (size_t(c.width) * size_t(channels) + 1) * size_t(c.height);
            EXPECT_LE(png.size(), rows + rows / 1000 + 200);
            if (c.art == Art::flat) {
                EXPECT_LT(png.size(), rows / 50 + 200);
            }
        }
}

// The checksum of pieces joined is that of the whole, whatever the lengths, past the modulus too.
TEST(PngPacking, JoinedAdlerChecksumsAreTheWholesOwn) {
    std::vector<uint8_t> bytes(200000);
    std::mt19937 noise(7);
    for (auto& b : bytes) b = uint8_t(noise());
    struct Cut {
        size_t first, second;
    };
    for (const Cut& cut : {Cut{0, 10}, Cut{10, 0}, Cut{1, 1}, Cut{65521, 65521}, Cut{100000, 65520}, Cut{3, 199997}}) {
        SCOPED_TRACE(testing::Message() << cut.first << " + " << cut.second);
        const uint32_t first = libdeflate_adler32(1, bytes.data(), cut.first);
        const uint32_t second = libdeflate_adler32(1, bytes.data() + cut.first, cut.second);
        EXPECT_EQ(eng::adler32Joined(first, second, cut.second), libdeflate_adler32(1, bytes.data(), cut.first + cut.second));
    }
}

}  // namespace
