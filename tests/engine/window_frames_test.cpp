/*
 * Compares what the window shows after drawing in two ways that must agree to the last pixel. One
 * test moves sprites and sets a frame drawn only where it changed against the same scene drawn
 * whole; the other sets the engine's blending of a picture against SDL's own copy. Both read the
 * window surface through shown(), which has to be called before the next frame paints over it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "tests/support/NoisePicture.h"
#include "tests/support/OffscreenWindowTest.h"

namespace {

// SDL's software renderer, showing only what changed.
class WindowFramesTest : public OffscreenWindowTest {
protected:
    WindowFramesTest() : OffscreenWindowTest({0, 0, 0, 255}) {}
    void SetUp() override {
        OffscreenWindowTest::SetUp();
        // A skip in the base SetUp() returns from that function alone, so it is asked about here
        // before the window is touched.
        if (IsSkipped()) return;
        // The cast gives null if the window runs on another renderer, and the assertion then ends
        // the test before the pointer is used.
        renderer = dynamic_cast<eng::SdlRenderer*>(&window->engine().renderer());
        ASSERT_TRUE(renderer);
    }

    std::shared_ptr<eng::Texture> picture(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, a});
        return window->engine().renderer().createTexture(w, h, rgba.data());
    }
    // Copies row by row, because a surface row can be longer than its visible pixels. The result
    // is a copy, so it keeps its contents while later frames are drawn.
    std::vector<Uint32> shown() {
        SDL_Surface* s = SDL_GetWindowSurface(SDL_RenderGetWindow(renderer->sdlRenderer()));
        std::vector<Uint32> out(size_t(s->w) * size_t(s->h));
        for (int y = 0; y < s->h; ++y)
            std::memcpy(&out[size_t(y) * size_t(s->w)], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                        size_t(s->w) * 4);
        return out;
    }

    eng::SdlRenderer* renderer = nullptr;
};

// Only what changed is drawn again; the window must then show what a whole frame would.
TEST_F(WindowFramesTest, AFrameDrawnWhereItChangedShowsWhatAWholeFrameWould) {
    eng::Engine& engine = window->engine();
    auto scene = eng::Scene::create();
    auto* back = scene->addChild(eng::Sprite::createWithTexture(picture(960, 640, 200, 180, 160, 255)));
    back->setAnchor({0, 0});
    // Alpha 170 lets the background through: where the sprite is redrawn, the background must be
    // laid down afresh first, or the blend would be applied twice and come out darker or lighter
    // than in a whole frame.
    auto* mover = scene->addChild(eng::Sprite::createWithTexture(picture(80, 60, 20, 90, 200, 170)));
    mover->setPosition(200, 200);
    auto* turner = scene->addChild(eng::Sprite::createWithTexture(picture(50, 50, 250, 40, 40, 255)));
    turner->setPosition(700, 400);
    engine.runWithScene(std::move(scene));
    engine.tick();

    const long skippedBefore = renderer->skippedFrames();
    engine.tick();
    EXPECT_EQ(renderer->skippedFrames(), skippedBefore + 1) << "nothing changed, nothing drawn";

    for (int step = 1; step <= 3; ++step) {
        // Steps 1 and 3 put x on a half point, 237.5 and 312.5, so the edges of the changed area
        // fall between whole positions.
        mover->setPosition(200.0f + 37.5f * float(step), 200.0f + 11.0f * float(step));
        // Turning changes the area the square covers: at 25 degrees its 50 points span about 66,
        // and the corners have to be repainted too.
        turner->setRotation(25.0f * float(step));
        engine.tick();
        auto changedOnly = shown();
        engine.drawNow();  // a frame asked for is drawn whole
        EXPECT_TRUE(changedOnly == shown()) << "step " << step;
    }
}

// A window's pixels have no alpha channel; a picture blended at its own size, by the engine's loop,
// lands on them as SDL's copy does.
TEST_F(WindowFramesTest, APlainBlendedCopyShowsAsSdlsCopy) {
    // A fixed seed, so every run blends the same pictures.
    std::mt19937 random(5);
    auto noise = [&](int w, int h, bool opaque) { return noisePicture(*renderer, random, w, h, opaque); };
    auto quad = [](float x0, float y0, float x1, float y1) {
        const eng::Color c{255, 255, 255, 255};
        // v is 1 at the bottom and 0 at the top, as y points up while a picture's first row is its
        // top one.
        eng::Vertex bl{{x0, y0}, 0, 1, c}, br{{x1, y0}, 1, 1, c}, tl{{x0, y1}, 0, 0, c}, tr{{x1, y1}, 1, 0, c};
        return std::vector<eng::Vertex>{bl, br, tr, bl, tr, tl};
    };
    auto background = noise(960, 640, true);
    auto picture = noise(97, 61, false);
    // Both frames start from the same clear colour and background, so a difference can come only
    // from what then() draws.
    auto frame = [&](const std::function<void()>& then) {
        renderer->beginFrame({0, 0, 0, 255});
        const auto v = quad(0, 0, 960, 640);
        renderer->drawTriangles(background.get(), v.data(), int(v.size()));
        then();
        renderer->endFrame();
        return shown();
    };
    const auto ours = frame([&] {
        const auto v = quad(301, 200, 301 + 97, 200 + 61);
        renderer->drawTriangles(picture.get(), v.data(), int(v.size()));
    });
    const auto sdls = frame([&] {
        // SDL counts rows from the top: the quad's upper edge at y = 200 + 61 = 261 becomes row
        // 640 - 261 = 379.
        const SDL_Rect to{301, 640 - 261, 97, 61};
        SDL_RenderCopy(renderer->sdlRenderer(), renderer->sdlTexture(*picture), nullptr, &to);
    });
    EXPECT_TRUE(ours == sdls);
}

}  // namespace
