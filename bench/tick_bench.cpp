// What the engine adds to drawing: one tick of a 300-sprite scene (actions, draw list, software render)
// against the same 300 sprites drawn by SDL's best plain path on the same kind of surface: copies of an
// ARGB8888 texture, the half-transparent ones from a texture faded once.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/window/headless/Headless.h"

namespace {

constexpr int kSprites = 300;
constexpr int kSide = 64;

// Sprite centres, the same for both benchmarks.
std::vector<eng::Vec2> centres() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(kSide, 960 - kSide), y(kSide, 640 - kSide);
    std::vector<eng::Vec2> out;
    for (int i = 0; i < kSprites; ++i) out.push_back({x(random), y(random)});
    return out;
}

// A soft disk: opaque centre, transparent corners, so blending does real work.
std::vector<uint8_t> diskPixels() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float dx = x - kSide / 2.0f, dy = y - kSide / 2.0f;
            bool inside = dx * dx + dy * dy < kSide * kSide / 4.0f;
            rgba.insert(rgba.end(), {247, 230, 200, uint8_t(inside ? 255 : 0)});
        }
    return rgba;
}

// Seconds per iteration of the last run of each benchmark, for the ratio printed at the end.
double g_engineSeconds = 0, g_plainSeconds = 0;

template <class Body>
void timed(benchmark::State& state, double& seconds, Body body) {
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    seconds = elapsed.count() / double(state.iterations());
}

void BM_EngineTick300Sprites(benchmark::State& state) {
    auto headless = eng::makeHeadlessEngine(960, 640);
    eng::Engine& engine = *headless.engine;
    auto pixels = diskPixels();
    auto texture = engine.renderer().createTexture(kSide, kSide, pixels.data());
    auto scene = eng::Scene::create();
    int i = 0;
    for (eng::Vec2 at : centres()) {
        auto* sprite = scene->addChild(eng::Sprite::createWithTexture(texture));
        sprite->setPosition(at);
        sprite->setOpacity(i++ % 2 ? 255 : 160);
        sprite->runAction(eng::act::repeatForever(
            eng::act::seq(eng::act::moveBy(1, {20, 0}), eng::act::moveBy(1, {-20, 0}))));
    }
    engine.runWithScene(std::move(scene));
    timed(state, g_engineSeconds, [&] {
        engine.renderer().requestFrame();
        engine.tick();
    });
}
BENCHMARK(BM_EngineTick300Sprites)->Unit(benchmark::kMicrosecond);

// PIXELS (straight RGBA) with their alpha times ALPHA / 255, in the renderer's own layout.
SDL_Texture* argbTexture(SDL_Renderer* renderer, std::vector<uint8_t> pixels, uint8_t alpha) {
    for (size_t p = 3; p < pixels.size(); p += 4) pixels[p] = uint8_t(pixels[p] * alpha / 255);
    std::vector<uint8_t> argb(pixels.size());
    SDL_ConvertPixels(kSide, kSide, SDL_PIXELFORMAT_RGBA32, pixels.data(), kSide * 4, SDL_PIXELFORMAT_ARGB8888,
                      argb.data(), kSide * 4);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    SDL_UpdateTexture(texture, nullptr, argb.data(), kSide * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void BM_PlainCopies300Sprites(benchmark::State& state) {
    std::string error;
    auto owner = eng::SdlRenderer::offscreen(960, 640, &error);
    if (!owner) {
        state.SkipWithError(error.c_str());
        return;
    }
    SDL_Renderer* renderer = owner->sdlRenderer();
    SDL_Texture* opaque = argbTexture(renderer, diskPixels(), 255);
    SDL_Texture* faded = argbTexture(renderer, diskPixels(), 160);
    std::vector<SDL_FRect> targets;
    for (eng::Vec2 at : centres())
        targets.push_back({at.x - kSide / 2.0f, 640 - at.y - kSide / 2.0f, float(kSide), float(kSide)});
    timed(state, g_plainSeconds, [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < kSprites; ++i) SDL_RenderCopyF(renderer, i % 2 ? opaque : faded, nullptr, &targets[size_t(i)]);
        SDL_RenderFlush(renderer);
    });
    SDL_DestroyTexture(opaque);
    SDL_DestroyTexture(faded);
}
BENCHMARK(BM_PlainCopies300Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_engineSeconds > 0 && g_plainSeconds > 0)
        std::printf("engine tick / plain copies: %.2f (%.0f us vs %.0f us)\n", g_engineSeconds / g_plainSeconds,
                    g_engineSeconds * 1e6, g_plainSeconds * 1e6);
    return 0;
}
