// scene_bench: the engine's side of bench/compare, each against the best plain path for the same work. One
// line of output a measure: NAME, the engine's seconds, the plain path's seconds (tab-separated).
//
//   scene_bench sprites                 300 sprites, unrotated (half at a steady opacity) and rotated over
//                                       a background: an engine tick against SDL copies of the same quads
//   scene_bench ticks NAME SCRIPT SHOT  the game played by SCRIPT up to the line "snapshot SHOT" (title and
//                                       selection: SCRIPT "-", SHOT the screen), then that frame drawn again
//                                       and again: by the engine (recorded from the scene and drawn) against
//                                       plain SDL copies, rotated copies, geometry of the same calls
//   scene_bench create                  every scene's creation and first frame against reading its pictures,
//                                       decoding them on every core and making their textures: by IMG_Load,
//                                       and by the engine's own decoder
//   scene_bench frame SCRIPT SHOT OUT   the frame at SHOT as plain operations into OUT (frame_file.h);
//                                       SHOT "first" with SCRIPT "-": the program's first frame
//   scene_bench window NAME SCRIPT SHOT as ticks, in a window: the engine's frame only (playing on)
//   scene_bench window-sprites          the sprite scene's frame in a window
//   scene_bench window-first            prints "first frame" once the game's first frame is on screen
//   scene_bench play SCRIPT [--window]  the whole script, snapshots and dumps left out: wall seconds
//                                       against the virtual seconds played; peak memory on stderr
//   scene_bench slowest SCRIPT          the script with a frame drawn every tick: the slowest tick, and
//                                       the virtual second it came at
//   scene_bench length SCRIPT           the virtual seconds SCRIPT plays
//   scene_bench pictures SCRIPT OUT     the pictures that playthrough loads, one path a line, into OUT
//   scene_bench centres OUT             the sprite scene's centres, "x y" a line, into OUT (for LÖVE)
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/BuildSettings.h"
#include "app/start/GameApplication.h"
#include "engine/audio/headless/RecordingAudio.h"
#include "engine/base/Parallel.h"
#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "bench/frame_file.h"
#include "engine/base/Files.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/sdl/Pictures.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/SdlTexture.h"
#include "engine/system/RecordingPlatform.h"
#include "engine/window/sdl/Window.h"
#include "front/GamePlaySceneSelection.h"
#include "front/GameRoutes.h"
#include "front/MainMenu.h"
#include "levels/Levels.h"
#include "platform/desktop/Scenario.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSprites = 300;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void row(const std::string& name, double engine, double plain) {
    std::printf("%s\t%.9f\t%.9f\n", name.c_str(), engine, plain);
    std::fflush(stdout);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Seconds per call of ENGINE and of PLAIN (when given), timed in turns of a few dozen calls each so
// that both sides see the same machine: the medians of the turns.
std::pair<double, double> sideBySide(const std::function<void()>& engine, const std::function<void()>& plain) {
    constexpr int kTurns = 9, kCalls = 30;
    std::vector<double> a, b;
    auto turn = [](const std::function<void()>& body) {
        auto start = Clock::now();
        for (int i = 0; i < kCalls; ++i) body();
        return seconds(start) / kCalls;
    };
    for (int t = 0; t < kTurns; ++t) {
        a.push_back(turn(engine));
        if (plain) b.push_back(turn(plain));
    }
    return {median(a), plain ? median(b) : 0.0};
}

// Forwards to the SDL renderer and keeps what it was asked to load and the last frame it drew.
class Tap : public eng::Renderer {
public:
    explicit Tap(std::unique_ptr<eng::SdlRenderer> real) : real_(std::move(real)) {}
    eng::Result<std::shared_ptr<eng::Texture>> loadTexture(const std::string& path) override {
        loaded.push_back(path);
        auto texture = real_->loadTexture(path);
        if (texture) paths[texture->get()] = path;
        return texture;
    }
    std::shared_ptr<eng::Texture> createTexture(int w, int h, const uint8_t* rgba) override {
        return real_->createTexture(w, h, rgba);
    }
    void beginFrame(eng::Color clear) override { real_->beginFrame(clear); }
    void drawTriangles(const eng::Texture* t, const eng::Vertex* v, int count) override {
        real_->drawTriangles(t, v, count);
    }
    void endFrame() override { real_->endFrame(); }
    void drawFrame(const eng::Frame& frame) override {
        last = frame;
        real_->drawFrame(frame);
        const auto now = Clock::now();
        if (drawn_ > kSettle && now - lastDrawn_ > slowest) {
            slowest = now - lastDrawn_;
            slowestFrame = drawn_;
        }
        lastDrawn_ = now;
        ++drawn_;
    }
    eng::Result<void> savePng(const std::string& path) override { return real_->savePng(path); }
    SaveJob savePngLater(const std::string& path, eng::Durability durability) override {
        return real_->savePngLater(path, durability);
    }
    bool wantsFrame() const override { return everyTick || real_->wantsFrame(); }
    void requestFrame() override { real_->requestFrame(); }
    eng::SdlRenderer& real() { return *real_; }

    std::vector<std::string> loaded;
    std::map<const eng::Texture*, std::string> paths;  // of the pictures loaded from files
    eng::Frame last;
    // Draw every tick (headless draws only what is asked for), timing the ticks from frame to frame.
    bool everyTick = false;
    Clock::duration slowest{};
    long slowestFrame = 0;

private:
    static constexpr long kSettle = 3;  // frames of the launch, left out of the slowest
    std::unique_ptr<eng::SdlRenderer> real_;
    Clock::time_point lastDrawn_;
    long drawn_ = 0;
};

struct Headless {
    std::unique_ptr<eng::Engine> engine;
    Tap* tap;
};

Headless headlessEngine() {
    auto sdl = eng::SdlRenderer::offscreen(960, 640);
    if (!sdl) {
        std::fprintf(stderr, "scene_bench: %s\n", sdl.error().c_str());
        std::exit(1);
    }
    auto tap = std::make_unique<Tap>(sdl.take());
    Tap* raw = tap.get();
    return {std::make_unique<eng::Engine>(std::move(tap), std::make_unique<eng::RecordingAudio>(),
                                          std::make_unique<eng::RecordingPlatform>()),
            raw};
}

// A window as the game has it after its first frame, with its sound and web pages (COMPLETE), or as
// it is up to that frame.
std::unique_ptr<eng::Window> windowEngine(bool complete = true) {
    auto opened = eng::Window::open({"Puppy Salon bench", "", {0, 0, 0, 255}}, std::make_unique<eng::RecordingPlatform>());
    if (!opened) {
        std::fprintf(stderr, "scene_bench: no window: %s\n", opened.error().c_str());
        std::exit(1);
    }
    auto window = opened.take();
    if (complete) window->finishOpening();
    return window;
}

// The engine made ready as the program makes it, with a fresh data folder.
fs::path prepare(eng::Engine& engine) {
    fs::path folder = fs::temp_directory_path() / ("scene-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    engine.files.setAssetRoot(PUPPY_ASSETS_DIR);
    engine.files.setWritableFolder(folder.string());
    engine.settings.open(engine.files.writablePath("settings.xml"));
    build::applyDefaults();
    return folder;
}

// Removes prepare's folder once the store's writer thread has put down all it was handed.
void removeDataFolder(eng::Engine& engine, const fs::path& folder) {
    engine.settings.flush();
    fs::remove_all(folder);
}

void launch(GameApplication& app) {
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
}

// --- the sprite scene -------------------------------------------------------------------------------

constexpr int kSide = 96;

std::vector<eng::Vec2> centres() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(kSide, 960 - kSide), y(kSide, 640 - kSide);
    std::vector<eng::Vec2> out;
    for (int i = 0; i < kSprites; ++i) out.push_back({x(random), y(random)});
    return out;
}

// A soft disk: opaque centre, transparent corners, so that blending does real work.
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

std::vector<uint8_t> backgroundPixels() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 960; ++x) rgba.insert(rgba.end(), {uint8_t(200 + x % 40), uint8_t(180 + y % 60), 210, 255});
    return rgba;
}

uint8_t opacityOf(int i) { return i % 2 ? 255 : 160; }
float angleOf(int i) { return float(i * 37 % 360); }

// The scene on ENGINE: a background, then the sprites moving to and fro.
void buildSpriteScene(eng::Engine& engine, bool rotated) {
    auto scene = eng::Scene::create();
    auto bg = backgroundPixels();
    auto* background = scene->addChild(eng::Sprite::createWithTexture(engine.renderer().createTexture(960, 640, bg.data())));
    background->setAnchor({0, 0});
    auto pixels = diskPixels();
    auto texture = engine.renderer().createTexture(kSide, kSide, pixels.data());
    int i = 0;
    for (eng::Vec2 at : centres()) {
        auto* sprite = scene->addChild(eng::Sprite::createWithTexture(texture));
        sprite->setPosition(at);
        if (rotated)
            sprite->setRotation(angleOf(i));
        else
            sprite->setOpacity(opacityOf(i));
        ++i;
        sprite->runAction(eng::act::repeatForever(
            eng::act::seq(eng::act::moveBy(1, {20, 0}), eng::act::moveBy(1, {-20, 0}))));
    }
    engine.runWithScene(std::move(scene));
}

// RGBA pixels, their alpha times ALPHA / 255, as an ARGB8888 texture (the engine's own layout, so that
// neither side pays for a conversion).
SDL_Texture* textureFrom(SDL_Renderer* renderer, int w, int h, const std::vector<uint8_t>& rgba, uint8_t alpha) {
    std::vector<uint8_t> faded(rgba), argb(rgba.size());
    for (size_t p = 3; p < faded.size(); p += 4) faded[p] = uint8_t(faded[p] * alpha / 255);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, faded.data(), w * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(texture, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// The same quads by SDL's best plain path: the background copied, the sprites copied from textures
// faded once (unrotated) or copied turned (rotated), moving as the engine's do.
class PlainSprites {
public:
    explicit PlainSprites(bool rotated) : rotated_(rotated) {
        owner_ = eng::SdlRenderer::offscreen(960, 640).take();
        renderer_ = owner_->sdlRenderer();
        auto disk = diskPixels();
        background_ = textureFrom(renderer_, 960, 640, backgroundPixels(), 255);
        opaque_ = textureFrom(renderer_, kSide, kSide, disk, 255);
        faded_ = textureFrom(renderer_, kSide, kSide, disk, 160);
        at_ = centres();
    }
    ~PlainSprites() {
        SDL_DestroyTexture(background_);
        SDL_DestroyTexture(opaque_);
        SDL_DestroyTexture(faded_);
    }
    void frame() {
        // The engine's sprites move 20 points a second to and fro.
        float dx = float(std::fmod(frame_++ / 30.0, 2.0));
        dx = dx < 1 ? 20 * dx : 20 * (2 - dx);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, background_, nullptr, nullptr);
        for (int i = 0; i < kSprites; ++i) {
            SDL_FRect to{at_[size_t(i)].x + dx - kSide / 2.0f, 640 - at_[size_t(i)].y - kSide / 2.0f, kSide, kSide};
            if (rotated_)
                SDL_RenderCopyExF(renderer_, opaque_, nullptr, &to, angleOf(i), nullptr, SDL_FLIP_NONE);
            else
                SDL_RenderCopyF(renderer_, opacityOf(i) == 255 ? opaque_ : faded_, nullptr, &to);
        }
        SDL_RenderFlush(renderer_);
    }

private:
    bool rotated_;
    std::unique_ptr<eng::SdlRenderer> owner_;
    SDL_Renderer* renderer_;
    SDL_Texture *background_, *opaque_, *faded_;
    std::vector<eng::Vec2> at_;
    int frame_ = 0;
};

// One tick with its frame drawn; the first few decode the pictures and fade the steady opacities.
// Headless frames are drawn only when asked for; a window draws every frame it has not already shown.
std::function<void()> engineTick(eng::Engine& engine, bool headless = true) {
    auto tick = [&engine, headless] {
        if (headless) engine.renderer().requestFrame();
        engine.tick();
    };
    for (int i = 0; i < 3; ++i) tick();
    return tick;
}

int benchSprites() {
    for (bool rotated : {false, true}) {
        auto h = headlessEngine();
        buildSpriteScene(*h.engine, rotated);
        PlainSprites plain(rotated);
        auto [engine, sdl] = sideBySide(engineTick(*h.engine), [&] { plain.frame(); });
        row(rotated ? "tick: background + 300 rotated sprites" : "tick: background + 300 sprites, half faded", engine,
            sdl);
    }
    return 0;
}

// Timed from outside, from the spawn to this line: the title's first frame shown in a window.
int windowFirstFrame() {
    auto window = windowEngine(false);
    eng::Engine& engine = window->engine();
    fs::path folder = prepare(engine);
    GameApplication app;
    launch(app);
    engine.tick();
    std::puts("first frame");
    std::fflush(stdout);
    removeDataFolder(engine, folder);
    return 0;
}

int benchWindowSprites() {
    auto window = windowEngine();
    buildSpriteScene(window->engine(), false);
    row("window frame: background + 300 sprites, half faded", sideBySide(engineTick(window->engine(), false), {}).first, 0);
    return 0;
}

// --- real scenes ------------------------------------------------------------------------------------

// SCRIPT's lines up to the one that takes snapshot SHOT, snapshots and dumps left out.
std::string linesUpTo(const std::string& script, const std::string& shot) {
    std::ifstream in(script);
    std::string out, line;
    bool found = shot.empty();
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string verb, file;
        words >> verb >> file;
        if (verb == "snapshot" && file == shot) {
            found = true;
            break;
        }
        if (verb == "snapshot" || verb == "dump") continue;
        out += line + "\n";
    }
    if (!found) {
        std::fprintf(stderr, "scene_bench: %s takes no snapshot %s\n", script.c_str(), shot.c_str());
        std::exit(1);
    }
    return out;
}

// The title and the level selection are reached by these lines; a level by its own script.
std::string playTo(const std::string& script, const std::string& shot) {
    if (script != "-") return linesUpTo(script, shot);
    if (shot == "title") return "wait 7.5\n";
    if (shot == "selection") return "wait 7.5\ntap @playBtn\nwait 6.5\n";
    std::fprintf(stderr, "scene_bench: no screen %s\n", shot.c_str());
    std::exit(1);
}

void play(eng::Engine& engine, GameApplication& app, const fs::path& folder, const std::string& lines) {
    fs::path file = folder / "play.txt";
    std::ofstream(file) << lines;
    if (desktop::runScenario(file.string(), engine, app, [] { return size_t(0); }) != 0) std::exit(1);
}

using bench::PlainOp;

// A copy of SOURCE onto TARGET, texel for pixel on whole pixels, of a picture with a clear interior
// (a frame's empty middle): the bands around the interior, as a plain program drawing such a frame
// would copy them. False when the copy is not of that kind.
bool bandsAround(const PlainOp& op, const SDL_Rect& hole, std::vector<PlainOp>& ops) {
    SDL_Rect inside;
    if (hole.w <= 0 || op.degrees != 0 || op.flip != SDL_FLIP_NONE || op.target.w != float(op.source.w) ||
        op.target.h != float(op.source.h) || op.target.x != std::floor(op.target.x) ||
        op.target.y != std::floor(op.target.y) || !SDL_IntersectRect(&hole, &op.source, &inside))
        return false;
    const SDL_Rect& s = op.source;
    const SDL_Rect bands[4] = {{s.x, s.y, s.w, inside.y - s.y},
                               {s.x, inside.y + inside.h, s.w, s.y + s.h - inside.y - inside.h},
                               {s.x, inside.y, inside.x - s.x, inside.h},
                               {inside.x + inside.w, inside.y, s.x + s.w - inside.x - inside.w, inside.h}};
    for (const SDL_Rect& band : bands) {
        if (band.w <= 0 || band.h <= 0) continue;
        PlainOp part = op;
        part.source = band;
        part.target = {op.target.x + float(band.x - s.x), op.target.y + float(band.y - s.y), float(band.w),
                       float(band.h)};
        ops.push_back(part);
    }
    return true;
}

// The recorded frame as plain SDL calls: every sprite quad a copy (turned where it is at an angle) of
// its picture, faded once where its colour is not white (as steady as the frame drawn again and again
// is), a frame's clear middle left out; anything else geometry. Textures MADE are the faded copies.
std::vector<PlainOp> plainOpsOf(const Tap& tap, eng::SdlRenderer& sdl, std::vector<SDL_Texture*>& made) {
    const eng::Frame& frame = tap.last;
    std::vector<PlainOp> ops;
    for (const eng::Frame::Call& call : frame.calls) {
        const eng::Vertex* v = frame.vertices.data() + call.first;
        PlainOp op;
        op.texture = op.picture = call.texture ? sdl.sdlTexture(*call.texture) : nullptr;
        if (call.texture && !op.texture) continue;
        if (call.texture && tap.paths.count(call.texture)) op.path = tap.paths.at(call.texture);
        auto px = [](eng::Vec2 p) { return SDL_FPoint{p.x, 640 - p.y}; };
        const eng::Color& c = v[0].color;
        if (call.count == 6 && op.texture) {
            // drawQuad's order: bottom-left, bottom-right, top-right, bottom-left, top-right, top-left.
            SDL_FPoint bl = px(v[0].pos), br = px(v[1].pos), tl = px(v[5].pos);
            int w = 0, h = 0;
            SDL_QueryTexture(op.texture, nullptr, nullptr, &w, &h);
            float u0 = std::min(v[5].u, v[1].u), u1 = std::max(v[5].u, v[1].u);
            float v0 = std::min(v[5].v, v[1].v), v1 = std::max(v[5].v, v[1].v);
            op.source = {int(std::lround(u0 * w)), int(std::lround(v0 * h)),
                         std::max(1, int(std::lround((u1 - u0) * w))), std::max(1, int(std::lround((v1 - v0) * h)))};
            float across = std::hypot(br.x - bl.x, br.y - bl.y), down = std::hypot(tl.x - bl.x, tl.y - bl.y);
            float cx = (tl.x + br.x) / 2, cy = (tl.y + br.y) / 2;
            op.copy = true;
            op.target = {cx - across / 2, cy - down / 2, across, down};
            if (std::fabs(op.target.w - float(op.source.w)) < 1e-3f) op.target.w = float(op.source.w);
            if (std::fabs(op.target.h - float(op.source.h)) < 1e-3f) op.target.h = float(op.source.h);
            op.degrees = std::atan2(br.y - bl.y, br.x - bl.x) * 180 / M_PI;
            if (std::fabs(op.degrees) < 1e-4) op.degrees = 0;
            if (v[5].u > v[1].u) op.flip = SDL_FLIP_HORIZONTAL;
            op.color = {c.r, c.g, c.b, c.a};
            if (!bench::white(op.color)) {
                op.texture = bench::fadedCopy(sdl.sdlRenderer(), op.picture, op.color);
                if (op.texture != op.picture) made.push_back(op.texture);
            }
            auto* own = dynamic_cast<const eng::SdlTexture*>(call.texture);
            if (own && bandsAround(op, own->clearInterior(), ops)) continue;
        } else {
            for (int i = 0; i < call.count; ++i)
                op.geometry.push_back({px(v[i].pos), {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                                       {v[i].u, v[i].v}});
        }
        ops.push_back(std::move(op));
    }
    return ops;
}

// The game played by SCRIPT up to SHOT on a fresh headless engine, its frame there drawn.
struct Played {
    Headless h;
    fs::path folder;
    GameApplication app;
};

std::unique_ptr<Played> playUpTo(const std::string& script, const std::string& shot) {
    auto p = std::make_unique<Played>();
    p->h = headlessEngine();
    p->folder = prepare(*p->h.engine);
    launch(p->app);
    if (shot != "first") play(*p->h.engine, p->app, p->folder, playTo(script, shot));
    p->h.engine->drawNow();
    return p;
}

// The busiest frame on both sides: the engine records it from the scene and draws it, time standing
// still, as plain SDL draws its calls.
int benchTicks(const std::string& name, const std::string& script, const std::string& shot) {
    auto p = playUpTo(script, shot);
    eng::Engine& engine = *p->h.engine;
    std::vector<SDL_Texture*> made;
    auto ops = plainOpsOf(*p->h.tap, p->h.tap->real(), made);
    SDL_Renderer* renderer = p->h.tap->real().sdlRenderer();
    for (int i = 0; i < 3; ++i) engine.drawNow();
    auto [ours, plain] = sideBySide([&] { engine.drawNow(); }, [&] {
        bench::drawOps(renderer, ops);
        SDL_RenderFlush(renderer);
    });
    for (SDL_Texture* t : made) SDL_DestroyTexture(t);
    row("frame: " + name, ours, plain);
    removeDataFolder(engine, p->folder);
    return 0;
}

// Pictures made in memory (not read from a file) are saved beside OUT, so that every plain program can
// load the frame's pictures alike.
int writeFrame(const std::string& script, const std::string& shot, const std::string& out) {
    auto p = playUpTo(script, shot);
    Tap& tap = *p->h.tap;
    std::vector<SDL_Texture*> made;
    auto ops = plainOpsOf(tap, tap.real(), made);
    std::map<SDL_Texture*, std::string> saved;
    for (PlainOp& op : ops) {
        if (!op.picture || !op.path.empty()) continue;
        if (saved.count(op.picture)) {
            op.path = saved[op.picture];
            continue;
        }
        int w = 0, h = 0;
        SDL_QueryTexture(op.picture, nullptr, nullptr, &w, &h);
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(op.picture, nullptr, &pixels, &pitch) != 0) return 1;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
        op.path = saved[op.picture] = out + "." + std::to_string(saved.size()) + ".png";
        const bool ok = surface && IMG_SavePNG(surface, op.path.c_str()) == 0;
        SDL_FreeSurface(surface);
        SDL_UnlockTexture(op.picture);
        if (!ok) return 1;
    }
    for (SDL_Texture* t : made) SDL_DestroyTexture(t);
    removeDataFolder(*p->h.engine, p->folder);
    return bench::writeOps(ops, out) ? 0 : 1;
}

int benchWindow(const std::string& name, const std::string& script, const std::string& shot) {
    auto window = windowEngine();
    eng::Engine& engine = window->engine();
    fs::path folder = prepare(engine);
    GameApplication app;
    launch(app);
    play(engine, app, folder, playTo(script, shot));
    row("window frame: " + name, sideBySide(engineTick(engine, false), {}).first, 0);
    removeDataFolder(engine, folder);
    return 0;
}

// --- creation ---------------------------------------------------------------------------------------

struct Screen {
    std::string name;
    std::function<std::unique_ptr<eng::Scene>()> create;
};

std::vector<Screen> screens() {
    std::vector<Screen> out{{"title", [] { return MainMenu::createScene(); }},
                            {"selection", [] { return GamePlaySceneSelection::createScene(); }}};
    for (const LevelRow& row : levels::table())
        out.push_back({"level " + std::to_string(row.number),
                       [number = row.number] { return GameRoutes::game().level(number); }});
    return out;
}

// Seconds to create the scene and draw its first frame, on a fresh engine as the game makes it;
// *PICTURES gets the pictures it loaded, each once.
double createOnce(const Screen& screen, std::vector<std::string>* pictures) {
    auto h = headlessEngine();
    fs::path folder = prepare(*h.engine);
    auto start = Clock::now();
    h.engine->runWithScene(screen.create());
    h.engine->renderer().requestFrame();
    h.engine->tick();
    double t = seconds(start);
    pictures->clear();
    for (const std::string& path : h.tap->loaded)
        if (std::find(pictures->begin(), pictures->end(), path) == pictures->end()) pictures->push_back(path);
    removeDataFolder(*h.engine, folder);
    return t;
}

// The plain side of a creation: SDL's software renderer onto a surface of its own.
struct PlainTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~PlainTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// Every picture read and decoded by IMG_Load on every core, then made a texture.
double imgLoadOnce(eng::WorkerPool& pool, const std::vector<std::string>& pictures) {
    PlainTarget target;
    std::vector<SDL_Surface*> surfaces(pictures.size());
    std::vector<SDL_Texture*> textures;
    auto start = Clock::now();
    pool.run(pictures.size(), pool.size(), [&](size_t i) { surfaces[i] = IMG_Load(pictures[i].c_str()); });
    for (SDL_Surface* surface : surfaces) {
        textures.push_back(SDL_CreateTextureFromSurface(target.renderer, surface));
        SDL_FreeSurface(surface);
    }
    double t = seconds(start);
    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    return t;
}

// Every picture read, its texture made, and decoded straight into it by the engine's decoder on every core.
double ownDecoderOnce(eng::WorkerPool& pool, const std::vector<std::string>& pictures) {
    PlainTarget target;
    struct Picture {
        std::string bytes;
        int w = 0, h = 0, pitch = 0;
        SDL_Texture* texture = nullptr;
        void* pixels = nullptr;
    };
    std::vector<Picture> all(pictures.size());
    auto start = Clock::now();
    for (size_t i = 0; i < pictures.size(); ++i) {
        Picture& p = all[i];
        p.bytes = eng::readFile(pictures[i]).value_or("");
        auto size = eng::readImageSize(p.bytes).value_or(eng::PictureSize{});
        p.w = size.width;
        p.h = size.height;
        p.texture = SDL_CreateTexture(target.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, p.w, p.h);
        SDL_LockTexture(p.texture, nullptr, &p.pixels, &p.pitch);
    }
    pool.run(all.size(), pool.size(), [&](size_t i) {
        Picture& p = all[i];
        (void)eng::decodePicture(p.bytes, p.w, p.h, static_cast<uint8_t*>(p.pixels), p.pitch);
    });
    for (Picture& p : all) SDL_UnlockTexture(p.texture);
    double t = seconds(start);
    for (Picture& p : all) SDL_DestroyTexture(p.texture);
    return t;
}

int benchCreate() {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    eng::WorkerPool pool(eng::usableCores());
    for (const Screen& screen : screens()) {
        std::vector<std::string> pictures;
        std::vector<double> ours, img, own;
        // In turns, run after run, so that all three see the same machine.
        for (int r = 0; r < 7; ++r) {
            ours.push_back(createOnce(screen, &pictures));
            img.push_back(imgLoadOnce(pool, pictures));
            own.push_back(ownDecoderOnce(pool, pictures));
        }
        const std::string what = "create: " + screen.name + " (" + std::to_string(pictures.size()) + " pictures)";
        row(what + " vs IMG_Load", median(ours), median(img));
        row(what + " vs the same decoder", median(ours), median(own));
    }
    return 0;
}

// --- playthroughs -----------------------------------------------------------------------------------

// Ticks each scenario command takes (docs/scenarios.md).
long ticksOf(const std::string& lines) {
    std::istringstream in(lines);
    long ticks = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string verb;
        words >> verb;
        if (verb == "wait") {
            double s = 0;
            words >> s;
            ticks += std::lround(s * 30);
        } else if (verb == "down" || verb == "move" || verb == "up" || verb == "cancel" || verb == "key") {
            ticks += 1;
        } else if (verb == "tap") {
            ticks += 2;
        } else if (verb == "moves" || verb == "wiggle") {
            std::string a, b;
            long n = 0;
            words >> a >> b >> n;
            ticks += n;
        }
    }
    return ticks;
}

int writeCentres(const std::string& out) {
    std::ofstream file(out);
    for (eng::Vec2 c : centres()) file << c.x << " " << c.y << "\n";
    return file ? 0 : 1;
}

int writePictures(const std::string& script, const std::string& out) {
    auto h = headlessEngine();
    fs::path folder = prepare(*h.engine);
    GameApplication app;
    launch(app);
    play(*h.engine, app, folder, linesUpTo(script, ""));
    std::ofstream file(out);
    std::vector<std::string> seen;
    for (const std::string& path : h.tap->loaded)
        if (std::find(seen.begin(), seen.end(), path) == seen.end()) seen.push_back(path);
    for (const std::string& path : seen) file << path << "\n";
    removeDataFolder(*h.engine, folder);
    return file ? 0 : 1;
}

int benchPlay(const std::string& script, bool inWindow) {
    std::string lines = linesUpTo(script, "");
    std::unique_ptr<eng::Window> window;
    Headless h;
    if (inWindow)
        window = windowEngine();
    else
        h = headlessEngine();
    eng::Engine& engine = inWindow ? window->engine() : *h.engine;
    fs::path folder = prepare(engine);
    GameApplication app;
    launch(app);
    auto start = Clock::now();
    play(engine, app, folder, lines);
    double wall = seconds(start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "peak memory %ld KiB\n", usage.ru_maxrss);
    row("play: " + fs::path(script).parent_path().filename().string() + "/" + fs::path(script).filename().string(),
        wall, double(ticksOf(lines)) / 30.0);
    removeDataFolder(engine, folder);
    return 0;
}

// The slowest tick of the script with every frame drawn, and the virtual second it came at.
int benchSlowest(const std::string& script) {
    auto h = headlessEngine();
    fs::path folder = prepare(*h.engine);
    GameApplication app;
    launch(app);
    h.tap->everyTick = true;
    play(*h.engine, app, folder, linesUpTo(script, ""));
    row("slowest: " + fs::path(script).filename().string(), std::chrono::duration<double>(h.tap->slowest).count(),
        double(h.tap->slowestFrame) / 30.0);
    removeDataFolder(*h.engine, folder);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto usage = [] {
        std::fprintf(stderr, "usage: scene_bench sprites | ticks NAME SCRIPT SHOT | create | frame SCRIPT SHOT OUT"
                             " | window NAME SCRIPT SHOT | window-sprites | window-first | play SCRIPT [--window] | slowest SCRIPT"
                             " | length SCRIPT | pictures SCRIPT OUT | centres OUT\n");
        return 2;
    };
    if (args.empty()) return usage();
    const std::string& what = args[0];
    if (what == "sprites" && args.size() == 1) return benchSprites();
    if (what == "window-sprites" && args.size() == 1) return benchWindowSprites();
    if (what == "ticks" && args.size() == 4) return benchTicks(args[1], args[2], args[3]);
    if (what == "window" && args.size() == 4) return benchWindow(args[1], args[2], args[3]);
    if (what == "create" && args.size() == 1) return benchCreate();
    if (what == "pictures" && args.size() == 3) return writePictures(args[1], args[2]);
    if (what == "frame" && args.size() == 4) return writeFrame(args[1], args[2], args[3]);
    if (what == "slowest" && args.size() == 2) return benchSlowest(args[1]);
    if (what == "window-first" && args.size() == 1) return windowFirstFrame();
    if (what == "length" && args.size() == 2) {
        row("length", double(ticksOf(linesUpTo(args[1], ""))) / 30.0, 0);
        return 0;
    }
    if (what == "centres" && args.size() == 2) return writeCentres(args[1]);
    if (what == "play" && (args.size() == 2 || (args.size() == 3 && args[2] == "--window")))
        return benchPlay(args[1], args.size() == 3);
    return usage();
}
