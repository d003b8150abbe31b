// scene_bench: the engine's side of bench/compare, each against the best plain path for the same work. One
// line of output a measure: NAME, the engine's seconds, the plain path's seconds (tab-separated).
//
//   scene_bench sprites                 300 sprites, unrotated (half at a steady opacity) and rotated over
//                                       a background: an engine tick against SDL copies of the same quads
//   scene_bench ticks NAME SCRIPT SHOT  the game played by SCRIPT up to the line "snapshot SHOT" (title and
//                                       selection: SCRIPT "-", SHOT the screen), then an engine tick against
//                                       the same frame drawn by plain SDL copies, rotated copies, geometry
//   scene_bench create                  every scene's creation and first frame against decoding its
//                                       pictures with IMG_Load, on one thread and on every core
//   scene_bench window NAME SCRIPT SHOT as ticks, in a window: the engine's frame only
//   scene_bench window-sprites          the sprite scene's frame in a window
//   scene_bench play SCRIPT [--window]  the whole script, snapshots and dumps left out: wall seconds
//                                       against the virtual seconds played; peak memory on stderr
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
#include "engine/render/sdl/SdlRenderer.h"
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
    std::shared_ptr<eng::Texture> loadTexture(const std::string& path, std::string* error) override {
        loaded.push_back(path);
        return real_->loadTexture(path, error);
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
    }
    bool savePng(const std::string& path, std::string* error) override { return real_->savePng(path, error); }
    bool wantsFrame() const override { return real_->wantsFrame(); }
    void requestFrame() override { real_->requestFrame(); }
    eng::SdlRenderer& real() { return *real_; }

    std::vector<std::string> loaded;
    eng::Frame last;

private:
    std::unique_ptr<eng::SdlRenderer> real_;
};

struct Headless {
    std::unique_ptr<eng::Engine> engine;
    Tap* tap;
};

Headless headlessEngine() {
    std::string error;
    auto sdl = eng::SdlRenderer::offscreen(960, 640, &error);
    if (!sdl) {
        std::fprintf(stderr, "scene_bench: %s\n", error.c_str());
        std::exit(1);
    }
    auto tap = std::make_unique<Tap>(std::move(sdl));
    Tap* raw = tap.get();
    return {std::make_unique<eng::Engine>(std::move(tap), std::make_unique<eng::RecordingAudio>(),
                                          std::make_unique<eng::RecordingPlatform>()),
            raw};
}

std::unique_ptr<eng::Window> windowEngine() {
    std::string error;
    auto window = eng::Window::open({"Puppy Salon bench", "", {0, 0, 0, 255}}, std::make_unique<eng::RecordingPlatform>(), &error);
    if (!window) {
        std::fprintf(stderr, "scene_bench: no window: %s\n", error.c_str());
        std::exit(1);
    }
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
        std::string error;
        owner_ = eng::SdlRenderer::offscreen(960, 640, &error);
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

// One plain SDL operation of a recorded frame.
struct PlainOp {
    SDL_Texture* texture = nullptr;
    bool copy = false;
    SDL_Rect source{};
    SDL_FRect target{};
    double degrees = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    std::vector<SDL_Vertex> geometry;
};

SDL_Texture* fadedCopy(SDL_Renderer* renderer, SDL_Texture* from, SDL_Color c, std::vector<SDL_Texture*>& made) {
    int w = 0, h = 0;
    SDL_QueryTexture(from, nullptr, nullptr, &w, &h);
    void *in = nullptr, *out = nullptr;
    int inPitch = 0, outPitch = 0;
    SDL_Texture* faded = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    SDL_LockTexture(from, nullptr, &in, &inPitch);
    SDL_LockTexture(faded, nullptr, &out, &outPitch);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; x += 4) {
            auto* s = static_cast<uint8_t*>(in) + y * inPitch + x;
            auto* d = static_cast<uint8_t*>(out) + y * outPitch + x;
            d[0] = uint8_t(s[0] * c.b / 255), d[1] = uint8_t(s[1] * c.g / 255), d[2] = uint8_t(s[2] * c.r / 255);
            d[3] = uint8_t(s[3] * c.a / 255);
        }
    SDL_UnlockTexture(faded);
    SDL_UnlockTexture(from);
    SDL_SetTextureBlendMode(faded, SDL_BLENDMODE_BLEND);
    made.push_back(faded);
    return faded;
}

// The recorded frame as plain SDL calls: every sprite quad a copy (turned where it is at an angle) of
// its picture, faded once where its colour is not white; anything else geometry.
std::vector<PlainOp> plainOpsOf(const eng::Frame& frame, eng::SdlRenderer& sdl, std::vector<SDL_Texture*>& made) {
    std::vector<PlainOp> ops;
    for (const eng::Frame::Call& call : frame.calls) {
        const eng::Vertex* v = frame.vertices.data() + call.first;
        PlainOp op;
        op.texture = call.texture ? sdl.sdlTexture(*call.texture) : nullptr;
        if (call.texture && !op.texture) continue;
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
            op.degrees = std::atan2(br.y - bl.y, br.x - bl.x) * 180 / M_PI;
            if (v[5].u > v[1].u) op.flip = SDL_FLIP_HORIZONTAL;
            if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255)
                op.texture = fadedCopy(sdl.sdlRenderer(), op.texture, {c.r, c.g, c.b, c.a}, made);
        } else {
            for (int i = 0; i < call.count; ++i)
                op.geometry.push_back({px(v[i].pos), {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                                       {v[i].u, v[i].v}});
        }
        ops.push_back(std::move(op));
    }
    return ops;
}

void plainFrame(SDL_Renderer* renderer, const std::vector<PlainOp>& ops) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const PlainOp& op : ops) {
            if (op.copy)
                SDL_RenderCopyExF(renderer, op.texture, &op.source, &op.target, op.degrees, nullptr, op.flip);
            else
                SDL_RenderGeometry(renderer, op.texture, op.geometry.data(), int(op.geometry.size()), nullptr, 0);
        }
        SDL_RenderFlush(renderer);
}

int benchTicks(const std::string& name, const std::string& script, const std::string& shot) {
    auto h = headlessEngine();
    fs::path folder = prepare(*h.engine);
    GameApplication app;
    launch(app);
    play(*h.engine, app, folder, playTo(script, shot));
    // The plain side draws the frame the engine drew at the step, over and over; the engine plays on.
    auto tick = engineTick(*h.engine);
    std::vector<SDL_Texture*> made;
    auto ops = plainOpsOf(h.tap->last, h.tap->real(), made);
    SDL_Renderer* renderer = h.tap->real().sdlRenderer();
    auto [engine, plain] = sideBySide(tick, [&] { plainFrame(renderer, ops); });
    for (SDL_Texture* t : made) SDL_DestroyTexture(t);
    row("tick: " + name, engine, plain);
    removeDataFolder(*h.engine, folder);
    return 0;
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

// Seconds to create the scene and draw its first frame, on a fresh engine, decoding on THREADS threads;
// *PICTURES gets the pictures it loaded.
double createOnce(const Screen& screen, unsigned threads, std::vector<std::string>* pictures) {
    auto h = headlessEngine();
    fs::path folder = prepare(*h.engine);
    h.tap->real().setDecodeThreads(threads);
    auto start = Clock::now();
    h.engine->runWithScene(screen.create());
    h.engine->renderer().requestFrame();
    h.engine->tick();
    double t = seconds(start);
    *pictures = h.tap->loaded;
    removeDataFolder(*h.engine, folder);
    return t;
}

double decodeOnce(eng::WorkerPool& pool, const std::vector<std::string>& pictures, unsigned threads) {
    auto start = Clock::now();
    pool.run(pictures.size(), threads, [&](size_t i) { SDL_FreeSurface(IMG_Load(pictures[i].c_str())); });
    return seconds(start);
}

int benchCreate() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    eng::WorkerPool pool(cores);
    for (const Screen& screen : screens()) {
        std::vector<std::string> pictures;
        std::vector<double> one, all, decodeOne, decodeAll;
        // Side by side, run after run, so that both see the same machine.
        for (int r = 0; r < 5; ++r) {
            one.push_back(createOnce(screen, 1, &pictures));
            decodeOne.push_back(decodeOnce(pool, pictures, 1));
            all.push_back(createOnce(screen, cores, &pictures));
            decodeAll.push_back(decodeOnce(pool, pictures, cores));
        }
        row("create: " + screen.name + " (" + std::to_string(pictures.size()) + " pictures), one thread", median(one),
            median(decodeOne));
        row("create: " + screen.name + ", worker threads vs IMG_Load on one", median(all), median(decodeOne));
        row("create: " + screen.name + ", worker threads vs IMG_Load on every core", median(all), median(decodeAll));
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

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto usage = [] {
        std::fprintf(stderr, "usage: scene_bench sprites | ticks NAME SCRIPT SHOT | create | window NAME SCRIPT SHOT"
                             " | window-sprites | play SCRIPT [--window] | pictures SCRIPT OUT | centres OUT\n");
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
    if (what == "centres" && args.size() == 2) return writeCentres(args[1]);
    if (what == "play" && (args.size() == 2 || (args.size() == 3 && args[2] == "--window")))
        return benchPlay(args[1], args.size() == 3);
    return usage();
}
