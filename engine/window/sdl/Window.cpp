#include "engine/window/sdl/Window.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "engine/audio/LateAudio.h"
#include "engine/audio/sdl/MixerAudio.h"
#include "engine/base/Files.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/sdl/Pictures.h"
#include "engine/render/sdl/SdlMemory.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/web/sdl/TextPages.h"

namespace eng {

namespace {

// The single touch id used here, so that Began, Moved and Ended or Cancelled are matched as one
// touch.
constexpr int kFinger = 1;
// Atomic because it can be set outside the loop, even from a signal handler. Several requests
// before one step merge into a single raise.
std::atomic<bool> g_raise{false};

// Without a display SDL falls back to its invisible drivers; a window there would run unseen forever.
// They count only when asked for by name (SDL_VIDEODRIVER).
bool invisibleFallback(const char* driver) {
    // A driver named on purpose is accepted, even an invisible one.
    if (SDL_getenv("SDL_VIDEODRIVER")) return false;
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

void setIcon(SDL_Window* window, const std::string& path) {
    if (path.empty()) return;
    auto bytes = readFile(path);
    auto size = bytes ? readImageSize(*bytes) : std::nullopt;
    if (!size) return;
    int w = size->width, h = size->height;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon && decodePicture(*bytes, w, h, static_cast<uint8_t*>(icon->pixels), icon->pitch))
        SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

class SdlWindow : public Window {
public:
    SdlWindow(SDL_Window* window, SdlRenderer* renderer, LateAudio* audio, std::unique_ptr<Engine> engine)
        : window_(window), renderer_(renderer), audio_(audio), engine_(std::move(engine)) {}
    ~SdlWindow() override {
        engine_.reset();
        if (closingAudio_.joinable()) closingAudio_.join();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Engine& engine() override { return *engine_; }
    void setCallbacks(Callbacks callbacks) override { callbacks_ = std::move(callbacks); }
    void setMouseEnabled(bool enabled) override { mouse_ = enabled; }
    bool step() override;
    void finishOpening() override;
    bool hasSound() const override { return sound_; }
    int exitCode() const override { return engine_->quitRequested() ? engine_->exitCode() : 0; }

private:
    enum class Outcome { Continue, Close };
    Outcome handle(const SDL_Event& event);
    Outcome close();
    void handleMouse(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& key, bool pressed);
    void minimised();
    void restored();
    void toggleFullScreen();
    void raise();
    void logView();
    void openWebPages();
    void openSound();
    Vec2 toDesign(int x, int y) const;
    void waitForNextTick();

    SDL_Window* window_;
    SdlRenderer* renderer_;  // owned by the engine
    LateAudio* audio_;       // likewise
    std::unique_ptr<Engine> engine_;
    std::thread closingAudio_;
    bool sound_ = false;
    Callbacks callbacks_;
    uint64_t deadline_ = 0;
    bool started_ = false;
    bool restOpened_ = false;
    // Once set, further calls to step() return false without touching the engine.
    bool over_ = false;
    bool mouse_ = true;
    // True between Began and its Ended or Cancelled; moves and releases outside that span are
    // dropped.
    bool fingerDown_ = false;
    bool minimised_ = false;
};

bool SdlWindow::step() {
    if (over_) return false;
    if (!started_) {
        started_ = true;
        // Logged here rather than at open, once the caller has set up the trace and the log.
        logView();
        deadline_ = SDL_GetPerformanceCounter();
    }
    if (g_raise.exchange(false)) raise();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (handle(event) == Outcome::Close) {
            engine_->settings.flush();
            over_ = true;
            return false;
        }
    }
    engine_->tick();
    if (engine_->quitRequested()) {
        over_ = true;
        return false;
    }
    finishOpening();
    waitForNextTick();
    return true;
}

// What the first frame does not need opens once it is on screen, so that the window shows at once:
// finding the sound system can take a while (SDL_mixer's codecs load, ALSA reads its configuration).
// The wait for the next tick absorbs it.
void SdlWindow::finishOpening() {
    if (restOpened_) return;
    restOpened_ = true;
    openWebPages();
    openSound();
}

// Web views show the page's text; without the fonts they show a placeholder.
void SdlWindow::openWebPages() {
    Result<std::unique_ptr<TextPages>> pages = TextPages::create();
    if (pages)
        setWebBackend(*engine_, pages.take());
    else
        engine_->log.debug("Window", "web pages show a placeholder: " + pages.error());
}

// What the game asked for before plays now.
void SdlWindow::openSound() {
    if (callbacks_.beforeSound) callbacks_.beforeSound();
    auto mixer = MixerAudio::open();
    sound_ = mixer.ok();
    if (sound_) {
        audio_->arrive(mixer.take());
    } else {
        audio_->arrive(nullptr);
        closingAudio_ = std::thread(&MixerAudio::closeFailedOpen);
    }
    if (callbacks_.afterSound) callbacks_.afterSound(sound_);
    if (!sound_) engine_->log.debug("Window", "playing without sound: " + mixer.error());
}

// Paces ticks at the view's frame interval of real time. After a long stall (a dragged window, a
// debugger) the loop starts afresh instead of running the missed ticks in a burst.
void SdlWindow::waitForNextTick() {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    double seconds = engine_->view.frameInterval > 0 ? engine_->view.frameInterval : Engine::kTick;
    const uint64_t interval = uint64_t(seconds * double(frequency));
    // The deadline advances from the previous deadline, not from the present, so small oversleeps
    // do not add up. With a counter of 10,000,000 per second and an interval of 0.033333335 s it
    // moves 333,333 units; a tick that used 100,000 of them leaves a delay of 23 ms.
    deadline_ += interval;
    uint64_t now = SDL_GetPerformanceCounter();
    if (now >= deadline_) {
        // A lag of up to five intervals, about 167 ms at 30 ticks a second, is caught up by ticks
        // without a wait; a longer one is forgotten.
        if (now - deadline_ > 5 * interval) deadline_ = now;
        return;
    }
    // The return above guarantees deadline_ > now, so this unsigned difference cannot wrap.
    SDL_Delay(Uint32((deadline_ - now) * 1000 / frequency));
}

SdlWindow::Outcome SdlWindow::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // Only a signal (SIGTERM, Ctrl+C) sends this: the window's close button comes as a window event.
        return Outcome::Close;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return close();
        handleWindowEvent(event.window);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
        // Only the mouse is switched off here; keys and window events still get through.
        if (mouse_) handleMouse(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event.key, event.type == SDL_KEYDOWN);
        break;
    default:
        break;
    }
    return Outcome::Continue;
}

SdlWindow::Outcome SdlWindow::close() {
    // Told apart from a close the window manager never passed on.
    engine_->log.debug("Window", "asked to close");
    if (!callbacks_.onClose || callbacks_.onClose()) return Outcome::Close;
    return Outcome::Continue;
}

// Only the left button acts as the finger. A press while it is already down is ignored, so one
// touch never begins twice.
void SdlWindow::handleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT && !fingerDown_) {
        fingerDown_ = true;
        engine_->queueTouch(TouchPhase::Began, kFinger, toDesign(event.button.x, event.button.y));
    } else if (event.type == SDL_MOUSEMOTION && fingerDown_) {
        engine_->queueTouch(TouchPhase::Moved, kFinger, toDesign(event.motion.x, event.motion.y));
    } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT && fingerDown_) {
        fingerDown_ = false;
        engine_->queueTouch(TouchPhase::Ended, kFinger, toDesign(event.button.x, event.button.y));
    }
}

// Any of three events may announce the return, but an exposure alone does not prove the window is
// visible, so its flags are checked too. minimised_ makes each change count once, even if several
// of these events arrive.
void SdlWindow::handleWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
        minimised();
    } else if ((event.event == SDL_WINDOWEVENT_RESTORED || event.event == SDL_WINDOWEVENT_SHOWN ||
                event.event == SDL_WINDOWEVENT_EXPOSED) &&
               minimised_ && !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) {
        restored();
    } else if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        logView();
    }
}

// Out of sight, as the Android activity does it: the sound holds still and the game goes to the
// background.
void SdlWindow::minimised() {
    minimised_ = true;
    // The button's release may never reach a window that is out of sight, so the touch is
    // cancelled now. Clearing fingerDown_ makes a late release harmless.
    if (fingerDown_) {
        fingerDown_ = false;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        engine_->queueTouch(TouchPhase::Cancelled, kFinger, toDesign(x, y));
    }
    // Only the audio device is paused here. step() keeps ticking the engine, so pausing the game
    // itself is up to onBackground.
    engine_->audio().device().pause();
    engine_->log.debug("Window", "minimised: sound paused");
    if (callbacks_.onBackground) callbacks_.onBackground();
}

void SdlWindow::restored() {
    minimised_ = false;
    engine_->audio().device().resume();
    engine_->log.debug("Window", "restored: sound resumed");
    if (callbacks_.onForeground) callbacks_.onForeground();
}

void SdlWindow::handleKey(const SDL_KeyboardEvent& key, bool pressed) {
    // Dropping auto-repeat gives a held key one press and one release.
    if (key.repeat) return;
    SDL_Keycode code = key.keysym.sym;
    if (code == SDLK_F11) {
        if (pressed) toggleFullScreen();
        // F11 is consumed on release as well as on press.
        return;
    }
    if (code == SDLK_ESCAPE || code == SDLK_BACKSPACE || code == SDLK_AC_BACK) engine_->queueKey(Key::Back, pressed);
}

void SdlWindow::toggleFullScreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The desktop variant covers the screen without changing the display mode; 0 returns to a
    // normal window.
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    engine_->log.debug("Window", full ? "full screen off" : "full screen on");
}

void SdlWindow::raise() {
    // Restoring comes first, since raising alone does not bring back a minimised window.
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
    engine_->log.debug("Window", "brought to the front by a second start");
}

void SdlWindow::logView() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_->sdlRenderer(), &w, &h);
    // The area as the next frame will place it.
    SdlRenderer::Area a = SdlRenderer::fit(w, h, kDesignSize);
    auto text = [](int n) { return std::to_string(n); };
    engine_->log.debug("Window", "window " + text(w) + "x" + text(h) + ", game " + text(a.w) + "x" + text(a.h) +
                                     " at (" + text(a.x) + "," + text(a.y) + ")");
}

// Window coordinates to design points through the letterboxed area, y flipped to point up.
Vec2 SdlWindow::toDesign(int x, int y) const {
    // Mouse events use window units while the drawn area is in pixels. If a 960 x 640 window has
    // 1920 x 1280 pixels and the area fills it, the mouse at (480, 160) is pixel (960, 320) and
    // design point (480, 480).
    int w = 1, h = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetRendererOutputSize(renderer_->sdlRenderer(), &pw, &ph);
    // Pixels per window unit (more than 1 on a high-density screen).
    const float px = float(pw) / float(std::max(w, 1)), py = float(ph) / float(std::max(h, 1));
    // The area last drawn is used, so a click matches what is on screen even just after a resize.
    SdlRenderer::Area a = renderer_->drawnArea();
    Size design = kDesignSize;
    // Nothing is clamped: a point on the bars gives coordinates outside the design area. The lower
    // bound of 1 avoids dividing by zero when the area is empty.
    return {(float(x) * px - float(a.x)) / float(std::max(a.w, 1)) * design.width,
            design.height - (float(y) * py - float(a.y)) / float(std::max(a.h, 1)) * design.height};
}

}  // namespace

int Window::run() {
    while (step()) {
    }
    return exitCode();
}

void Window::requestRaise() { g_raise = true; }

Result<std::unique_ptr<Window>> Window::open(const Look& look, std::unique_ptr<Platform> platform,
                                             const NetworkFactory& network) {
    using Opened = Result<std::unique_ptr<Window>>;
    auto fail = [](const std::string& what) { return Opened::failure(what + ": " + SDL_GetError()); };
    useBigBlocksInSdl();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
    if (const char* driver = SDL_GetCurrentVideoDriver(); invisibleFallback(driver)) {
        auto out = Opened::failure(std::string("only SDL's invisible \"") + (driver ? driver : "") +
                                   "\" video driver is there");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return out;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The click that brings the window forward is a child's tap too, not only a focus change.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_Window* window = SDL_CreateWindow(look.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          int(kDesignSize.width), int(kDesignSize.height),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                              (look.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window) {
        auto out = fail("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return out;
    }
    SDL_SetWindowMinimumSize(window, 240, 160);
    setIcon(window, look.icon);
    SDL_Renderer* renderer = SdlRenderer::createWindowRenderer(window);
    if (!renderer) {
        auto out = fail("cannot draw into the window");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return out;
    }

    auto sdlRenderer = std::make_unique<SdlRenderer>(renderer);
    sdlRenderer->setLetterbox(look.bars);
    SdlRenderer* raw = sdlRenderer.get();
    auto audio = std::make_unique<LateAudio>();
    LateAudio* late = audio.get();
    auto engine = std::make_unique<Engine>(std::move(sdlRenderer), std::move(audio), std::move(platform), network);
    return Opened::success(std::make_unique<SdlWindow>(window, raw, late, std::move(engine)));
}

}  // namespace eng
