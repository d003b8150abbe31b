#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "engine/base/Files.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/SdlTexture.h"
#include "engine/window/headless/Headless.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/NoisePicture.h"

namespace fs = std::filesystem;
using eng::Color;
using eng::Vec2;
using eng::Vertex;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb pixelAt(SDL_Surface* s, int x, int y) {
    Uint32 p = 0;
    // Converting first makes the shifts below hold whatever format the surface has. The whole
    // surface is copied for each pixel read, which is fine for a few probes but slow for a full
    // comparison.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    // The pitch is in bytes and the pointer steps in 4-byte pixels, hence the division. With a
    // pitch of 1600, row 2 begins at index 800. The coordinates are not checked, so they must lie
    // inside the surface.
    p = static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x];
    SDL_FreeSurface(argb);
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

void expectNear(Rgb got, Rgb want, int within, const char* where) {
    EXPECT_NEAR(got.r, want.r, within) << where;
    EXPECT_NEAR(got.g, want.g, within) << where;
    EXPECT_NEAR(got.b, want.b, within) << where;
}

// Two triangles covering a design rectangle, the whole texture stretched over it.
std::vector<Vertex> quad(float x0, float y0, float x1, float y1, Color c) {
    // Texture v runs downwards while y runs upwards, so the top corners get v 0 and the picture
    // stands upright.
    Vertex bl{{x0, y0}, 0, 1, c}, br{{x1, y0}, 1, 1, c}, tl{{x0, y1}, 0, 0, c}, tr{{x1, y1}, 1, 0, c};
    return {bl, br, tr, bl, tr, tl};
}

// An offscreen renderer whose pixels are not 960 x 640 nor of the design's aspect ratio.
class SoftwareRenderTest : public ::testing::Test {
protected:
    static constexpr int kW = 400, kH = 300;
    void SetUp() override {
        auto made = eng::SdlRenderer::offscreen(kW, kH);
        ASSERT_TRUE(made) << made.error();
        renderer = made.take();
    }
    void draw(const std::vector<Vertex>& v, const eng::Texture* texture = nullptr) {
        renderer->drawTriangles(texture, v.data(), int(v.size()));
    }
    Rgb at(int x, int y) { return pixelAt(renderer->surface(), x, y); }
    // The whole output, row by row.
    std::vector<Uint32> pixels() {
        std::vector<Uint32> out(size_t(kW) * kH);
        SDL_Surface* s = renderer->surface();
        for (int y = 0; y < kH; ++y)
            std::memcpy(&out[size_t(y) * kW], static_cast<uint8_t*>(s->pixels) + y * s->pitch, kW * 4);
        return out;
    }

    std::unique_ptr<eng::SdlRenderer> renderer;
};

TEST_F(SoftwareRenderTest, DesignAreaIsStretchedOntoTheOutputWithYUp) {
    renderer->beginFrame({0, 0, 0, 255});
    draw(quad(0, 0, 480, 320, {255, 255, 255, 255}));
    renderer->endFrame();
    // Bottom-left quarter of 400 x 300 pixels: x < 200, y >= 150 (pixel rows run downwards).
    expectNear(at(2, kH - 2), {255, 255, 255}, 0, "bottom-left corner");
    // The inner corner falls at x 480 x 400 / 960 = 200 and row 300 - 320 x 300 / 640 = 150. The
    // probes stay three pixels or fewer from it, so a small error in scale shows.
    expectNear(at(197, 152), {255, 255, 255}, 0, "inner corner of the quarter");
    expectNear(at(203, 152), {0, 0, 0}, 0, "right of the quarter");
    expectNear(at(197, 147), {0, 0, 0}, 0, "above the quarter");
    expectNear(at(kW - 2, 2), {0, 0, 0}, 0, "top-right corner");
}

TEST_F(SoftwareRenderTest, VertexAlphaBlendsStraight) {
    renderer->beginFrame({0, 0, 255, 255});
    draw(quad(0, 0, 960, 640, {255, 0, 0, 128}));
    renderer->endFrame();
    // Alpha 128 is about 0.502, which leaves 128 of the red and 127 of the blue.
    expectNear(at(kW / 2, kH / 2), {128, 0, 127}, 2, "half red over blue");
}

TEST_F(SoftwareRenderTest, TexelsAreStraightRgbaMultipliedByTheVertexColour) {
    // Half-transparent red texels, drawn at half opacity: a quarter of red over the white clear colour.
    std::vector<uint8_t> rgba;
    // All four texels are equal, so the way the picture is scaled up cannot affect the result.
    for (int i = 0; i < 4; ++i) rgba.insert(rgba.end(), {255, 0, 0, 128});
    auto texture = renderer->createTexture(2, 2, rgba.data());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 2);
    renderer->beginFrame({255, 255, 255, 255});
    draw(quad(0, 0, 480, 640, {255, 255, 255, 255}), texture.get());
    draw(quad(480, 0, 960, 640, {255, 255, 255, 128}), texture.get());
    renderer->endFrame();
    expectNear(at(kW / 4, kH / 2), {255, 127, 127}, 2, "texel alpha");
    // The alphas multiply: 0.502 x 0.502 = 0.252, and white loses that share of its green and
    // blue, 255 x 0.748 = 191.
    expectNear(at(3 * kW / 4, kH / 2), {255, 191, 191}, 3, "texel alpha times vertex alpha");
}

// A picture as large as the design area: red on its left half, blue on its right half.
std::shared_ptr<eng::Texture> halves(eng::Renderer& renderer) {
    // The halves are flat colours meeting at texel column 480, which lands on pixel column 200
    // when the picture fills the target. Probes away from that column need no tolerance.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 960; ++x) rgba.insert(rgba.end(), {uint8_t(x < 480 ? 255 : 0), 0, uint8_t(x < 480 ? 0 : 255), 255});
    return renderer.createTexture(960, 640, rgba.data());
}

TEST_F(SoftwareRenderTest, FlippedAndPartialPicturesKeepTheirTexels) {
    auto texture = halves(*renderer);
    std::vector<Vertex> flipped = quad(0, 0, 960, 640, {255, 255, 255, 255});
    for (auto& v : flipped) v.u = 1 - v.u;
    renderer->beginFrame({0, 0, 0, 255});
    draw(flipped, texture.get());
    renderer->endFrame();
    expectNear(at(10, kH / 2), {0, 0, 255}, 0, "flipped: blue on the left");
    expectNear(at(kW - 10, kH / 2), {255, 0, 0}, 0, "flipped: red on the right");

    std::vector<Vertex> leftHalf = quad(0, 0, 960, 640, {255, 255, 255, 255});
    // Halving u leaves the range 0 to 0.5, the red half alone. The probe at x 390 then reads near
    // texel 468, close to the border at 480, so a slightly wrong range would show blue.
    for (auto& v : leftHalf) v.u *= 0.5f;
    renderer->beginFrame({0, 0, 0, 255});
    draw(leftHalf, texture.get());
    renderer->endFrame();
    expectNear(at(kW - 10, kH / 2), {255, 0, 0}, 0, "the left half stretched over everything");
}

// Large rotated triangles reaching far past the target (which once made SDL's software blitter read
// outside the texture and crash) draw the right texels, as does one far larger than the output (a
// particle of a huge size), cut to the target first.
TEST_F(SoftwareRenderTest, LargeRotatedQuadsReachingPastTheTargetDrawTheirTexels) {
    auto texture = halves(*renderer);
    for (const float r : {1400.0f, 5000.0f}) {
        // The picture turned a quarter clockwise and blown up around the centre: its left half (red) on top.
        Color c{255, 255, 255, 255};
        Vertex left{{480 - r, 320 + r}, 0, 1, c}, top{{480 + r, 320 + r}, 0, 0, c}, right{{480 + r, 320 - r}, 1, 0, c},
            bottom{{480 - r, 320 - r}, 1, 1, c};
        renderer->beginFrame({0, 0, 0, 255});
        draw({left, top, right, left, right, bottom}, texture.get());
        renderer->endFrame();
        SCOPED_TRACE(r);
        expectNear(at(kW / 2, 20), {255, 0, 0}, 0, "top");
        expectNear(at(20, 20), {255, 0, 0}, 0, "top-left");
        expectNear(at(kW / 2, kH - 20), {0, 0, 255}, 0, "bottom");
        expectNear(at(kW - 20, kH - 20), {0, 0, 255}, 0, "bottom-right");
    }
}

TEST_F(SoftwareRenderTest, FramesAreDrawnOnlyWhenAsked) {
    EXPECT_FALSE(renderer->wantsFrame());
    renderer->requestFrame();
    EXPECT_TRUE(renderer->wantsFrame());
    renderer->beginFrame({0, 0, 0, 255});
    // Beginning a frame does not use up the request; only ending it does, as the next check shows.
    EXPECT_TRUE(renderer->wantsFrame());
    renderer->endFrame();
    EXPECT_FALSE(renderer->wantsFrame());
}

TEST_F(SoftwareRenderTest, SavedPngReadsBackAsTheFrame) {
    fs::path file = fs::temp_directory_path() / ("puppy-render-" + std::to_string(::getpid()) + ".png");
    renderer->beginFrame({10, 20, 30, 255});
    draw(quad(0, 0, 480, 640, {200, 100, 50, 255}));
    renderer->endFrame();
    auto saved = renderer->savePng(file.string());
    ASSERT_TRUE(saved) << saved.error();

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    EXPECT_EQ(loaded->w, kW);
    EXPECT_EQ(loaded->h, kH);
    expectNear(pixelAt(loaded, 10, 10), {200, 100, 50}, 0, "left half");
    expectNear(pixelAt(loaded, kW - 10, 10), {10, 20, 30}, 0, "right half");
    SDL_FreeSurface(loaded);

    // The same file as a texture, drawn over the whole area, gives the frame again.
    auto texture = renderer->loadTexture(file.string());
    ASSERT_TRUE(texture) << texture.error();
    EXPECT_EQ((*texture)->width(), kW);
    renderer->beginFrame({0, 0, 0, 255});
    draw(quad(0, 0, 960, 640, {255, 255, 255, 255}), texture->get());
    renderer->endFrame();
    expectNear(at(10, 10), {200, 100, 50}, 0, "texture left half");
    expectNear(at(kW - 10, kH - 10), {10, 20, 30}, 0, "texture right half");
    fs::remove(file);
}

// A frame saved later is the frame as it was when the save was asked for: drawn over before its job
// runs, the job still writes it; a job run before anything is drawn over reads the frame in place.
TEST_F(SoftwareRenderTest, AFrameSavedLaterIsTheFrameAsItWasWhenAskedFor) {
    const fs::path folder = fs::temp_directory_path() / ("puppy-lent-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    auto frameOf = [&](Color colour) {
        renderer->beginFrame({0, 0, 0, 255});
        draw(quad(0, 0, 960, 640, colour));
        renderer->endFrame();
    };
    frameOf({200, 0, 0, 255});
    auto red = renderer->savePngLater((folder / "red.png").string(), eng::Durability::renamed);
    auto alsoRed = renderer->savePngLater((folder / "also-red.png").string(), eng::Durability::renamed);
    ASSERT_TRUE(alsoRed());
    frameOf({0, 200, 0, 255});
    auto green = renderer->savePngLater((folder / "green.png").string(), eng::Durability::renamed);
    ASSERT_TRUE(green());
    frameOf({0, 0, 200, 255});
    ASSERT_TRUE(red());
    for (auto [file, colour] : {std::pair{"red.png", Rgb{200, 0, 0}}, {"also-red.png", Rgb{200, 0, 0}},
                                {"green.png", Rgb{0, 200, 0}}}) {
        SDL_Surface* loaded = IMG_Load((folder / file).string().c_str());
        ASSERT_TRUE(loaded) << IMG_GetError();
        expectNear(pixelAt(loaded, kW / 2, kH / 2), colour, 0, file);
        SDL_FreeSurface(loaded);
    }
    fs::remove_all(folder);
}

// A disk with room for 256 bytes: the picture does not fit, which is a failure, and no cut file is left.
TEST_F(SoftwareRenderTest, APictureThatDoesNotFitFailsAndLeavesNoFile) {
    fs::path folder = fs::temp_directory_path() / ("puppy-full-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    draw(quad(0, 0, 960, 640, Color{200, 40, 40, 255}));
    renderer->endFrame();
    eng::Result<void> saved = eng::Result<void>::success();
    {
        eng::test::FileSizeLimit fullDisk(256);
        saved = renderer->savePng((folder / "shot.png").string());
    }
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.error().find("cannot write"), std::string::npos) << saved.error();
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(folder);
}

// The camera's completion reports the failure, and a snapshot does too (a black frame packs small, so
// the disk has room for less than its header and pixels).
TEST(HeadlessEngine, CapturesAndSnapshotsOntoAFullDiskFail) {
    auto headless = eng::makeHeadlessEngine(960, 640);
    eng::Engine& engine = *headless.engine;
    fs::path folder = fs::temp_directory_path() / ("puppy-full-engine-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    engine.files.setWritableFolder(folder.string());
    engine.runWithScene(eng::Scene::create());
    std::optional<bool> captured;
    eng::Result<void> snapped = eng::Result<void>::success();
    {
        eng::test::FileSizeLimit fullDisk(256);
        engine.captureScreen("GalleryImageName.png", [&](bool ok, const std::string&) { captured = ok; });
        engine.tick();
        engine.tick();
        snapped = engine.snapshot((folder / "snapshot.png").string());
    }
    EXPECT_EQ(captured, std::optional<bool>(false));
    EXPECT_FALSE(snapped);
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(folder);
}

TEST_F(SoftwareRenderTest, UnreadablePicturesGiveAnError) {
    fs::path file = fs::temp_directory_path() / ("puppy-render-" + std::to_string(::getpid()) + ".jpg");
    std::FILE* f = std::fopen(file.string().c_str(), "wb");
    std::fputs("\xFF\xD8 not really a picture", f);
    std::fclose(f);
    for (const std::string& path : {file.string(), std::string("/no/such/picture.png")}) {
        auto texture = renderer->loadTexture(path);
        EXPECT_FALSE(texture);
        EXPECT_NE(texture.error().find(path), std::string::npos) << texture.error();
    }
    fs::remove(file);
}

// A picture file whose header is whole and whose pixels are cut off.
TEST_F(SoftwareRenderTest, APictureBrokenPastItsHeaderHasItsSizeDrawsNothingAndIsReportedOnce) {
    fs::path file = fs::temp_directory_path() / ("puppy-cut-" + std::to_string(::getpid()) + ".png");
    renderer->beginFrame({200, 0, 0, 255});
    renderer->endFrame();
    auto saved = renderer->savePng(file.string());
    ASSERT_TRUE(saved) << saved.error();
    fs::resize_file(file, 60);
    std::vector<std::string> reports;
    renderer->setPictureErrors([&](const std::string& e) { reports.push_back(e); });

    auto texture = renderer->loadTexture(file.string());
    ASSERT_TRUE(texture) << texture.error();
    EXPECT_EQ((*texture)->width(), kW);
    for (int frame = 0; frame < 2; ++frame) {
        renderer->beginFrame({0, 0, 255, 255});
        draw(quad(0, 0, 960, 640, {255, 255, 255, 255}), texture->get());
        renderer->endFrame();
        expectNear(at(kW / 2, kH / 2), {0, 0, 255}, 0, "nothing drawn");
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(file.string()), std::string::npos) << reports[0];
    fs::remove(file);
}

// What play depends on is decoded when it is bound, not assumed: a picture cut short, with one byte
// of its pixel data flipped, or whose header claims more than the game can draw, is found then. The
// last kind is refused at load, so it never makes a box as large as its claim.
TEST_F(SoftwareRenderTest, DamagedPicturesAreFoundWhenDecodedNowAndHugeOnesAreRefusedAtLoad) {
    const fs::path folder = fs::temp_directory_path() / ("puppy-damaged-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    renderer->beginFrame({200, 120, 40, 255});
    renderer->endFrame();
    auto saved = renderer->savePng((folder / "good.png").string());
    ASSERT_TRUE(saved) << saved.error();
    const std::string good = *eng::readFile((folder / "good.png").string());
    auto damaged = [&](const char* name, std::string bytes) {
        const std::string path = (folder / name).string();
        EXPECT_TRUE(eng::replaceFile(path, bytes).ok());
        return path;
    };
    std::string flipped = good, huge = good;
    flipped[good.size() - 20] = char(flipped[good.size() - 20] ^ 0x10);  // inside the pixel data
    for (int at : {16, 20}) huge.replace(size_t(at), 4, std::string("\x00\x00\xEA\x60", 4));  // 60000

    auto whole = renderer->loadTexture(damaged("whole.png", good));
    ASSERT_TRUE(whole) << whole.error();
    auto wholeDecoded = renderer->decodeNow(**whole);
    EXPECT_TRUE(wholeDecoded) << wholeDecoded.error();
    const std::string cut = damaged("cut.png", good.substr(0, good.size() / 2));
    for (const std::string& path : {cut, damaged("flipped.png", flipped)}) {
        auto texture = renderer->loadTexture(path);
        ASSERT_TRUE(texture) << path << ": the header reads";
        auto decoded = renderer->decodeNow(**texture);
        EXPECT_FALSE(decoded) << path;
        EXPECT_NE(decoded.error().find(path), std::string::npos) << decoded.error();
        EXPECT_FALSE(renderer->decodeNow(**texture)) << path << ": and stays unreadable";
    }
    const std::string hugePath = damaged("huge.png", huge);
    auto hugeTexture = renderer->loadTexture(hugePath);
    EXPECT_FALSE(hugeTexture);
    EXPECT_NE(hugeTexture.error().find("larger than the game draws: " + hugePath + " (60000 x 60000"),
              std::string::npos)
        << hugeTexture.error();
    fs::remove_all(folder);
}

// Triangles whose corners no float arithmetic places are left out, those whose texture coordinates lie
// far outside the picture take its edge texels, and the rest of the call is drawn.
TEST_F(SoftwareRenderTest, TrianglesNoArithmeticCanPlaceAreLeftOut) {
    auto texture = halves(*renderer);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const Color c{255, 255, 255, 255};
    std::vector<Vertex> v;
    for (Vec2 far : {Vec2{nan, 300}, Vec2{inf, -inf}, Vec2{3e38f, -3e38f}, Vec2{1e30f, 1e30f}})
        v.insert(v.end(), {Vertex{{0, 0}, 0, 0, c}, Vertex{far, 1, 0, c}, Vertex{{0, 640}, 0, 1, c}});
    v.insert(v.end(), {Vertex{{0, 0}, 0, 0, c}, Vertex{{960, 0}, 1e30f, 0, c}, Vertex{{0, 640}, 0, 1e30f, c}});
    const auto left = quad(0, 0, 480, 640, c);
    v.insert(v.end(), left.begin(), left.end());
    renderer->beginFrame({0, 0, 0, 255});
    draw(v, texture.get());
    renderer->endFrame();
    expectNear(at(kW / 8, kH / 2), {255, 0, 0}, 0, "the plain quad after them");
    expectNear(at(kW * 3 / 4, kH / 2), {0, 0, 0}, 0, "nothing where only the unholdable ones reach");
}

// A frame's pictures are decoded together before it is drawn.
TEST_F(SoftwareRenderTest, AFramesPicturesAreDecodedTogetherAndDrawnInOrder) {
    std::vector<fs::path> files;
    for (int i = 0; i < 6; ++i) {
        renderer->beginFrame({uint8_t(40 * i), 100, 0, 255});
        renderer->endFrame();
        files.push_back(fs::temp_directory_path() / ("puppy-many-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(i) + ".png"));
        auto saved = renderer->savePng(files.back().string());
        ASSERT_TRUE(saved) << saved.error();
    }
    std::vector<std::shared_ptr<eng::Texture>> textures;
    eng::Frame frame;
    frame.clearAll({0, 0, 0, 255});
    for (size_t i = 0; i < files.size(); ++i) {
        auto texture = renderer->loadTexture(files[i].string());
        ASSERT_TRUE(texture) << texture.error();
        textures.push_back(texture.take());
        auto v = quad(160.0f * float(i), 0, 160.0f * float(i + 1), 640, {255, 255, 255, 255});
        frame.add(textures.back().get(), v.data(), int(v.size()));
    }
    renderer->setDecodeThreads(4);
    renderer->requestFrame();
    renderer->drawFrame(frame);
    for (int i = 0; i < 6; ++i) expectNear(at(kW * (2 * i + 1) / 12, kH / 2), {40 * i, 100, 0}, 0, "strip");
    for (auto& f : files) fs::remove(f);
}

// The pixels of a saved PNG, row by row as pixels() gives them; empty if it does not read.
std::vector<Uint32> pixelsOf(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    std::vector<Uint32> out(size_t(argb->w) * size_t(argb->h));
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(&out[size_t(y) * size_t(argb->w)], static_cast<uint8_t*>(argb->pixels) + y * argb->pitch,
                    size_t(argb->w) * 4);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
    return out;
}

// Offscreen, a frame drawFrame draws is painted by the job that saves it, on the job's thread. Whatever
// the drawing thread does before the job runs (frees the frame's pictures, draws and saves the next
// frame, saves the frame again, reads the surface), every file and the surface hold the pixels the
// frame has when painted at once.
TEST_F(SoftwareRenderTest, AFrameLeftToTheJobThatSavesItIsTheFramePaintedAtOnce) {
    const fs::path folder = fs::temp_directory_path() / ("puppy-paint-later-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::mt19937 random(7);
    std::vector<std::shared_ptr<eng::Texture>> pictures;
    auto frameOf = [&] {
        eng::Frame frame;
        frame.clearAll({30, 60, 90, 255});
        auto add = [&](std::vector<Vertex> v) {
            pictures.push_back(noisePicture(*renderer, random, 97, 61, false));
            frame.add(pictures.back().get(), v.data(), int(v.size()));
        };
        add(quad(0, 0, 960, 640, {255, 255, 255, 255}));
        add(quad(100, 50, 500, 400, {255, 255, 255, 255}));
        const std::vector<Vertex> veil = quad(300, 100, 700, 500, {200, 120, 255, 180});
        frame.add(nullptr, veil.data(), int(veil.size()));
        std::vector<Vertex> turned = quad(400, 200, 800, 600, {255, 255, 255, 255});
        for (Vertex& v : turned) v.pos = {600 + (v.pos.x - 600) * 0.8f - (v.pos.y - 400) * 0.6f,
                                          400 + (v.pos.x - 600) * 0.6f + (v.pos.y - 400) * 0.8f};
        add(turned);
        return frame;
    };
    const eng::Frame frame = frameOf();
    renderer->requestFrame();
    renderer->drawFrame(frame);
    renderer->finishFrame();
    const std::vector<Uint32> painted = pixels();
    auto save = [&](const char* name) { return renderer->savePngLater((folder / name).string(), eng::Durability::renamed); };
    auto drawAndSave = [&](const eng::Frame& f, const char* name) {
        renderer->requestFrame();
        renderer->drawFrame(f);
        return save(name);
    };
    auto runOnAnotherThread = [](eng::Renderer::SaveJob& job) {
        eng::Result<void> written = eng::Result<void>::failure("not run");
        std::thread([&] { written = job(); }).join();
        EXPECT_TRUE(written) << written.error();
    };

    auto once = drawAndSave(frame, "once.png");
    runOnAnotherThread(once);
    auto first = drawAndSave(frame, "first.png");
    auto again = save("again.png");
    runOnAnotherThread(again);
    runOnAnotherThread(first);
    for (const char* name : {"once.png", "first.png", "again.png"}) EXPECT_EQ(pixelsOf(folder / name), painted) << name;

    eng::Frame next;
    next.clearAll({250, 250, 0, 255});
    auto before = drawAndSave(frame, "before-next.png");
    auto nextJob = drawAndSave(next, "next.png");
    runOnAnotherThread(nextJob);
    runOnAnotherThread(before);
    EXPECT_EQ(pixelsOf(folder / "before-next.png"), painted);
    EXPECT_EQ(pixelsOf(folder / "next.png"), std::vector<Uint32>(painted.size(), 0xFFFAFA00u));

    auto freed = drawAndSave(frame, "freed.png");
    pictures.clear();
    runOnAnotherThread(freed);
    EXPECT_EQ(pixelsOf(folder / "freed.png"), painted) << "pictures freed before the job ran";
    EXPECT_EQ(pixels(), painted) << "the surface";
    fs::remove_all(folder);
}

// A quad at an angle is drawn as a rotated copy: the picture's halves land where the turn puts them,
// mirrored pictures the other way round.
TEST_F(SoftwareRenderTest, TurnedAndMirroredQuadsShowTheirTexelsWhereTheTurnPutsThem) {
    auto texture = halves(*renderer);
    struct Case {
        float degrees;
        bool mirrored;
        Rgb above, below;  // at the centre plus and minus 60 design points in y
    };
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    const Case cases[] = {{90, false, red, blue}, {-90, false, blue, red}, {90, true, blue, red},
                          {120, false, red, blue}, {-60, false, blue, red}};
    for (const Case& c : cases) {
        // A 300 x 200 design-point quad about the centre, turned clockwise by DEGREES.
        const float a = c.degrees * float(M_PI) / 180, ca = std::cos(a), sa = std::sin(a);
        // Turns a point clockwise about the centre with y up. At 90 degrees the middle of the left
        // side, (-150, 0), goes to (480, 470), which is above the centre, so the red half ends up
        // on top.
        auto at2 = [&](float x, float y) { return eng::Vec2{480 + x * ca + y * sa, 320 - x * sa + y * ca}; };
        Color w{255, 255, 255, 255};
        // Mirroring swaps the u of the left and right corners and leaves their positions alone, so
        // the colours change sides.
        float u0 = c.mirrored ? 1.0f : 0.0f, u1 = 1 - u0;
        Vertex tl{at2(-150, 100), u0, 0, w}, tr{at2(150, 100), u1, 0, w}, bl{at2(-150, -100), u0, 1, w},
            br{at2(150, -100), u1, 1, w};
        renderer->beginFrame({0, 0, 0, 255});
        draw({bl, br, tr, bl, tr, tl}, texture.get());
        renderer->endFrame();
        std::string where = std::to_string(int(c.degrees)) + (c.mirrored ? " mirrored" : "");
        expectNear(at(kW / 2, kH / 2 - 30), c.above, 0, (where + ", above the centre").c_str());
        expectNear(at(kW / 2, kH / 2 + 30), c.below, 0, (where + ", below the centre").c_str());
        // Row 10 is about 299 design points above the centre, while the quad's corners are only
        // about 180 from it. The probe is therefore outside at any angle.
        expectNear(at(kW / 2, 10), {0, 0, 0}, 0, (where + ", outside").c_str());
    }
}

// Triangles sharing edges (a mesh of a square, each cell cut along either diagonal, its inner points
// moved at random or left on pixel centres, which edges then run through, the whole turned or sheared)
// leave no pixel of the mesh uncovered and cover none twice: at half opacity over black every pixel
// whose centre lies inside shows exactly one blend.
TEST_F(SoftwareRenderTest, TrianglesSharingEdgesLeaveNoGapAndCoverNoPixelTwice) {
    std::mt19937 random(3);
    constexpr int kCells = 9;
    const float x0 = 50.5f, y0 = 40.5f, side = 198, cx = x0 + side / 2, cy = y0 + side / 2;
    struct Case {
        float a, b, c, d;  // the square's points p go to the centre plus (a b; c d) (p - centre)
        float jitter;      // of a cell's side
    };
    const float c17 = std::cos(17 * float(M_PI) / 180), s17 = std::sin(17 * float(M_PI) / 180);
    const float c133 = std::cos(133 * float(M_PI) / 180), s133 = std::sin(133 * float(M_PI) / 180);
    const Case cases[] = {{1, 0.5f, 0, 1, 0}, {1, 0.5f, 0, 1, 0.15f}, {c17, -s17, s17, c17, 0.15f},
                          {c133, -s133, s133, c133, 0.15f}};
    for (const Case& k : cases) {
        std::vector<std::array<float, 2>> points;
        for (int j = 0; j <= kCells; ++j)
            for (int i = 0; i <= kCells; ++i) {
                const bool rim = i == 0 || j == 0 || i == kCells || j == kCells;
                const float jitter = rim ? 0 : side / kCells * k.jitter;  // the cells stay convex
                const float px = side * float(i) / kCells - side / 2 + jitter * (float(random() % 1000) / 500 - 1);
                const float py = side * float(j) / kCells - side / 2 + jitter * (float(random() % 1000) / 500 - 1);
                points.push_back({cx + k.a * px + k.b * py, cy + k.c * px + k.d * py});
            }
        const Color half{255, 255, 255, 128};
        auto vertex = [&](int i, int j) {
            const auto& p = points[size_t(j * (kCells + 1) + i)];
            return Vertex{{p[0] * 960 / kW, 640 - p[1] * 640 / kH}, 0, 0, half};
        };
        std::vector<Vertex> mesh;
        for (int j = 0; j < kCells; ++j)
            for (int i = 0; i < kCells; ++i) {
                const Vertex p = vertex(i, j), q = vertex(i + 1, j), r = vertex(i + 1, j + 1), t = vertex(i, j + 1);
                if (random() % 2)
                    mesh.insert(mesh.end(), {p, q, r, p, r, t});
                else
                    mesh.insert(mesh.end(), {p, q, t, q, r, t});
            }
        renderer->beginFrame({0, 0, 0, 255});
        draw(mesh);
        renderer->endFrame();
        const auto shown = pixels();
        const float det = k.a * k.d - k.b * k.c;
        int gaps = 0, twice = 0, outside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // The pixel's centre in the square's own frame.
                const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
                const float ux = (k.d * dx - k.b * dy) / det, uy = (-k.c * dx + k.a * dy) / det;
                const float edge = std::max(std::fabs(ux), std::fabs(uy)) - side / 2;
                const int red = int(shown[size_t(y) * kW + size_t(x)] >> 16 & 0xFF);
                if (edge < -0.01f) {
                    gaps += red == 0;
                    twice += red > 128;
                } else if (edge > 0.01f) {
                    outside += red != 0;
                }
            }
        SCOPED_TRACE(::testing::Message() << "(" << k.a << " " << k.b << "; " << k.c << " " << k.d << "), jitter " << k.jitter);
        EXPECT_EQ(gaps, 0);
        EXPECT_EQ(twice, 0);
        EXPECT_EQ(outside, 0);
        expectNear(at(int(cx), int(cy)), {128, 128, 128}, 0, "one blend");
    }
}

// A steady opacity is drawn from a faded copy from the second frame on; it rounds within 3 of the
// per-pixel modulation of the first.
TEST_F(SoftwareRenderTest, ASteadyOpacityLooksTheSameFromItsFadedCopy) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {250, 120, 30, 200});
    auto texture = renderer->createTexture(4, 4, rgba.data());
    std::vector<Rgb> seen;
    for (int frame = 0; frame < 3; ++frame) {
        renderer->beginFrame({20, 40, 220, 255});
        // Colour and opacity are the same in each frame, which is what makes the opacity steady.
        draw(quad(0, 0, 960, 640, {200, 255, 255, 100}), texture.get());
        renderer->endFrame();
        seen.push_back(at(kW / 2, kH / 2));
    }
    expectNear(seen[1], seen[0], 3, "second frame");
    expectNear(seen[2], seen[0], 3, "third frame");
    // Alpha 200 x 100/255 = 78 and red scaled by 200/255, over the background.
    expectNear(seen[0], {72, 64, 161}, 3, "the blend");
}

// An opaque picture drawn as it is is copied without blending; faded, or after such a copy, it blends.
TEST_F(SoftwareRenderTest, AnOpaquePictureCoversAsItIsAndBlendsWhenFaded) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {250, 120, 30, 255});
    auto texture = renderer->createTexture(4, 4, rgba.data());
    for (int frame = 0; frame < 3; ++frame) {
        renderer->beginFrame({20, 40, 220, 255});
        draw(quad(0, 0, 480, 640, {255, 255, 255, 255}), texture.get());
        draw(quad(480, 0, 960, 640, {255, 255, 255, 128}), texture.get());
        renderer->endFrame();
        expectNear(at(kW / 4, kH / 2), {250, 120, 30}, 0, "as it is");
        expectNear(at(kW * 3 / 4, kH / 2), {135, 80, 125}, 3, "half faded, over the clear colour");
    }
}

// A picture copied blended, scaled, in a colour or as it is, is drawn by the engine's own loop; it gives
// SDL's copy byte for byte, over any pixels, at any size and place (reaching past the output too), its
// texels clear, opaque or in between, or the whole picture opaque. So does a rectangle of flat colour
// give SDL's blended fill.
// At the design's own size, where copies sample the nearest texel: on the whole output, and between
// letterbox bars.
TEST(SdlRendererCopies, ACopyOrAFillIsSdlsByteForByte) {
    struct Output {
        int w, h;
        bool letterboxed;
    };
    for (const Output output : {Output{960, 640, false}, Output{1000, 640, true}}) {
        auto made = eng::SdlRenderer::offscreen(output.w, output.h);
        ASSERT_TRUE(made) << made.error();
        auto renderer = made.take();
        if (output.letterboxed) renderer->setLetterbox({10, 20, 30, 255});
        std::mt19937 random(11);
        auto noise = [&](int w, int h, bool opaque) { return noisePicture(*renderer, random, w, h, opaque); };
        auto frame = [&](const eng::Texture& background, const std::function<void()>& then) {
            renderer->beginFrame({0, 0, 0, 255});
            const auto v = quad(0, 0, 960, 640, {255, 255, 255, 255});
            renderer->drawTriangles(&background, v.data(), int(v.size()));
            then();
            renderer->endFrame();
            SDL_Surface* s = renderer->surface();
            return std::vector<uint8_t>(static_cast<uint8_t*>(s->pixels),
                                        static_cast<uint8_t*>(s->pixels) + s->pitch * output.h);
        };
        auto background = noise(960, 640, true);
        const Color white{255, 255, 255, 255};
        for (int trial = 0; trial < 60; ++trial) {
            const int w = 1 + int(random() % 200), h = 1 + int(random() % 200);
            auto picture = noise(w, h, trial % 5 == 1);
            const float x0 = float(int(random() % 860) - 100) + 0.25f, y0 = float(int(random() % 540) - 100) + 0.5f;
            // A third at the picture's own size, the rest scaled; half of each coloured.
            const bool ownSize = trial % 3 == 0;
            const float x1 = ownSize ? x0 + float(w) : x0 + 1 + float(random() % 250) + 0.5f;
            const float y1 = ownSize ? y0 + float(h) : y0 + 1 + float(random() % 230);
            const Color c = trial % 2
                                ? white
                                : Color{uint8_t(random()), uint8_t(random()), uint8_t(random()), uint8_t(random())};
            // Every fourth a rectangle of flat colour instead.
            const bool fill = trial % 4 == 3;
            const auto ours = frame(*background, [&] {
                const auto v = quad(x0, y0, x1, y1, c);
                renderer->drawTriangles(fill ? nullptr : picture.get(), v.data(), int(v.size()));
            });
            // In the design area's own pixels, as the renderer's viewport places them.
            const SDL_FRect target{x0, 640 - y1, x1 - x0, y1 - y0};
            const auto sdls = frame(*background, [&] {
                if (fill) {
                    SDL_SetRenderDrawColor(renderer->sdlRenderer(), c.r, c.g, c.b, c.a);
                    SDL_RenderFillRectF(renderer->sdlRenderer(), &target);
                    return;
                }
                const SDL_Rect whole{0, 0, w, h};
                SDL_Texture* sdl = renderer->sdlTexture(*picture);
                SDL_SetTextureColorMod(sdl, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(sdl, c.a);
                SDL_RenderCopyF(renderer->sdlRenderer(), sdl, &whole, &target);
                SDL_SetTextureColorMod(sdl, 255, 255, 255);
                SDL_SetTextureAlphaMod(sdl, 255);
            });
            EXPECT_TRUE(ours == sdls) << output.w << " x " << output.h << ": " << (fill ? "fill" : "copy") << " of "
                                      << w << " x " << h << " in "
                                      << int(c.r) << " " << int(c.g) << " " << int(c.b) << " " << int(c.a) << " onto "
                                      << target.x << ", " << target.y << " " << target.w << " x " << target.h;
        }
    }
}

// A frame drawn in bands of rows on several threads gives the pixels of one drawn whole, whatever the
// number of bands: random frames of upright, turned, flipped, scaled, coloured and faded pictures, flat
// rectangles and shaded triangles, some reaching past the output, on an output of the design's size
// (nearest texels) and on one stretched (linear).
TEST(SdlRendererBands, AFrameDrawnInBandsIsTheFrameDrawnWhole) {
    for (const auto& [w, h] : {std::pair{960, 640}, std::pair{400, 300}}) {
        auto made = eng::SdlRenderer::offscreen(w, h);
        ASSERT_TRUE(made) << made.error();
        auto renderer = made.take();
        std::mt19937 random(17);
        auto uniform = [&](float from, float to) { return from + (to - from) * float(random() % 10000) / 10000; };
        std::vector<std::shared_ptr<eng::Texture>> pictures = {noisePicture(*renderer, random, 960, 640, true)};
        for (int i = 0; i < 6; ++i)
            pictures.push_back(noisePicture(*renderer, random, 1 + int(random() % 150), 1 + int(random() % 150), i % 3 == 0));
        for (int round = 0; round < 4; ++round) {
            eng::Frame frame;
            frame.clearAll({30, 40, 50, 255});
            const auto back = quad(0, 0, 960, 640, {255, 255, 255, 255});
            frame.add(pictures[0].get(), back.data(), int(back.size()));
            for (int call = 0; call < 40; ++call) {
                const Color c = call % 3 ? Color{255, 255, 255, 255}
                                         : Color{uint8_t(random()), uint8_t(random()), uint8_t(random()), uint8_t(random())};
                const eng::Texture* picture = call % 7 == 6 ? nullptr : pictures[1 + random() % 6].get();
                const float x = uniform(-100, 960), y = uniform(-100, 640), sw = uniform(1, 300), sh = uniform(1, 300);
                std::vector<Vertex> v = quad(x, y, x + sw, y + sh, c);
                if (call % 4 == 1) {  // turned about its centre
                    const float a = uniform(0, 6.3f), ca = std::cos(a), sa = std::sin(a);
                    for (Vertex& p : v) {
                        const float dx = p.pos.x - x - sw / 2, dy = p.pos.y - y - sh / 2;
                        p.pos = {x + sw / 2 + dx * ca - dy * sa, y + sh / 2 + dx * sa + dy * ca};
                    }
                }
                if (call % 5 == 2)
                    for (Vertex& p : v) p.u = 1 - p.u;
                if (call % 9 == 4)
                    for (Vertex& p : v) p.color = {uint8_t(random()), uint8_t(random()), uint8_t(random()), uint8_t(random())};
                frame.add(picture, v.data(), int(v.size()));
            }
            // Twice first, so that every colour is steady and drawn from its faded copy.
            std::vector<std::vector<uint8_t>> drawn;
            for (const unsigned bands : {1u, 1u, 1u, 2u, 7u}) {
                renderer->setDrawBands(bands);
                renderer->requestFrame();
                renderer->drawFrame(frame);
                SDL_Surface* s = renderer->surface();
                drawn.emplace_back(static_cast<uint8_t*>(s->pixels), static_cast<uint8_t*>(s->pixels) + s->pitch * h);
            }
            EXPECT_TRUE(drawn[3] == drawn[2]) << w << " x " << h << ", round " << round << ": 2 bands";
            EXPECT_TRUE(drawn[4] == drawn[2]) << w << " x " << h << ", round " << round << ": 7 bands";
        }
    }
}

// A picture with a clear middle (a frame) draws the same pixels whether its middle is left out or not.
TEST_F(SoftwareRenderTest, AFramesClearMiddleLeftOutChangesNoPixel) {
    auto picture = [&](uint8_t middleAlpha) {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                bool rim = x < 20 || x >= 380 || y < 30 || y >= 270;
                uint8_t a = rim ? uint8_t(100 + (x + y) % 150) : (x == 200 && y == 150 ? middleAlpha : 0);
                rgba.insert(rgba.end(), {uint8_t(x), uint8_t(y), 90, a});
            }
        return renderer->createTexture(400, 300, rgba.data());
    };
    auto frameOf = [&](const std::shared_ptr<eng::Texture>& texture, bool flipped) {
        renderer->beginFrame({30, 60, 90, 255});
        draw(quad(0, 0, 960, 640, {255, 255, 255, 255}), halves(*renderer).get());
        auto v = quad(0, 0, 960, 640, {255, 255, 255, 255});
        if (flipped)
            for (auto& vertex : v) vertex.u = 1 - vertex.u;
        draw(v, texture.get());
        renderer->endFrame();
        return pixels();
    };
    auto withHole = picture(0), whole = picture(1);
    EXPECT_EQ(dynamic_cast<eng::SdlTexture&>(*withHole).clearInterior().w, 360);
    EXPECT_EQ(dynamic_cast<eng::SdlTexture&>(*whole).clearInterior().w, 0);
    for (bool flipped : {false, true}) {
        auto a = frameOf(withHole, flipped), b = frameOf(whole, flipped);
        size_t differing = 0;
        // The one texel that makes the middle not clear lands at x 200, or 199 when flipped.
        const size_t middle = size_t(kH / 2) * kW + size_t(flipped ? kW / 2 - 1 : kW / 2);
        for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i] && i != middle;
        EXPECT_EQ(differing, 0u) << (flipped ? "flipped" : "as is");
    }
}

}  // namespace

namespace {

TEST(SdlRendererLifetime, TexturesMayOutliveTheirRenderer) {
    auto made = eng::SdlRenderer::offscreen(8, 8);
    ASSERT_TRUE(made) << made.error();
    auto renderer = made.take();
    const uint8_t white[4] = {255, 255, 255, 255};
    std::shared_ptr<eng::Texture> texture = renderer->createTexture(1, 1, white);
    renderer.reset();
    EXPECT_EQ(texture->width(), 1);
    texture.reset();
}

}  // namespace

namespace {

TEST(HeadlessEngine, DrawsOnlyForSnapshotsAtItsPixelSize) {
    auto headless = eng::makeHeadlessEngine(480, 320);
    ASSERT_TRUE(headless.engine);
    ASSERT_TRUE(headless.audio);
    ASSERT_TRUE(headless.platform);
    eng::Engine& engine = *headless.engine;
    engine.runWithScene(eng::Scene::create());
    engine.tick();
    EXPECT_FALSE(engine.renderer().wantsFrame());

    fs::path file = fs::temp_directory_path() / ("puppy-headless-" + std::to_string(::getpid()) + ".png");
    auto snapped = engine.snapshot(file.string());
    ASSERT_TRUE(snapped) << snapped.error();
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    EXPECT_EQ(loaded->w, 480);
    EXPECT_EQ(loaded->h, 320);
    SDL_FreeSurface(loaded);
    fs::remove(file);
}

}  // namespace

namespace {

// A headless engine showing one flat colour over the whole design area.
struct FlatScreen {
    eng::HeadlessEngine headless = eng::makeHeadlessEngine();
    eng::Sprite* cover = nullptr;
    explicit FlatScreen(const fs::path& folder) {
        headless.engine->files.setWritableFolder(folder.string());
        auto scene = eng::Scene::create();
        const uint8_t white[4] = {255, 255, 255, 255};
        auto sprite = eng::Sprite::createWithTexture(headless.engine->renderer().createTexture(1, 1, white));
        sprite->setAnchor({0, 0});
        sprite->setScale(960, 640);
        cover = static_cast<eng::Sprite*>(scene->addChild(std::move(sprite)));
        headless.engine->runWithScene(std::move(scene));
    }
    void show(Color c) { cover->setColor(c); }
};

Rgb middleOf(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return {-1, -1, -1};
    Rgb at = pixelAt(loaded, loaded->w / 2, loaded->h / 2);
    SDL_FreeSurface(loaded);
    return at;
}

// A snapshot written beside the run is the frame as it was when taken, whatever is drawn while it is
// being written, and of two to one file the later is what stays.
TEST(HeadlessEngine, SnapshotsWrittenLaterAreTheFramesAsTakenTheLastToAFileStaying) {
    const fs::path folder = fs::temp_directory_path() / ("puppy-later-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    {
        FlatScreen screen(folder);
        eng::Engine& engine = *screen.headless.engine;
        std::vector<std::string> outcomes;
        auto note = [&outcomes](const eng::Result<void>& written) { outcomes.push_back(written ? "ok" : written.error()); };
        const Color colours[] = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}};
        for (int i = 0; i < 12; ++i) {
            screen.show(colours[i % 3]);
            engine.snapshotLater((folder / ("shot" + std::to_string(i % 3) + ".png")).string(), note);
            if (i == 10) screen.show({255, 255, 0, 255});
            if (i == 10) engine.snapshotLater((folder / "shot1.png").string(), note);
        }
        engine.collectSnapshots(true);
        EXPECT_EQ(outcomes, std::vector<std::string>(13, "ok"));
        expectNear(middleOf(folder / "shot0.png"), {200, 0, 0}, 0, "shot0");
        expectNear(middleOf(folder / "shot1.png"), {255, 255, 0}, 0, "shot1, taken again last");
        expectNear(middleOf(folder / "shot2.png"), {0, 0, 200}, 0, "shot2");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3) << "no partial file left";
    fs::remove_all(folder);
}

// A write that fails is told to its caller with the file's name and leaves nothing behind; the
// snapshots around it are written all the same.
TEST(HeadlessEngine, ASnapshotThatCannotBeWrittenIsReportedNamingItsFile) {
    const fs::path folder = fs::temp_directory_path() / ("puppy-later-fail-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    FlatScreen screen(folder);
    eng::Engine& engine = *screen.headless.engine;
    const std::string missing = (folder / "no" / "such" / "x.png").string();
    std::vector<std::string> outcomes;
    for (const std::string& path : {(folder / "a.png").string(), missing, (folder / "b.png").string()})
        engine.snapshotLater(path, [&outcomes](const eng::Result<void>& written) {
            outcomes.push_back(written ? "ok" : written.error());
        });
    engine.collectSnapshots(true);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0], "ok");
    EXPECT_NE(outcomes[1].find(missing), std::string::npos) << outcomes[1];
    EXPECT_EQ(outcomes[2], "ok");
    EXPECT_TRUE(fs::exists(folder / "a.png") && fs::exists(folder / "b.png"));
    fs::remove_all(folder);
}

}  // namespace
