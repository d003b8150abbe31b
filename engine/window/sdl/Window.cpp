#include "engine/window/sdl/Window.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/sdl/MixerAudio.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/system/DesktopPlatform.h"
#include "engine/web/sdl/TextPages.h"

namespace eng {

namespace {

constexpr int kFinger = 1;

// Without a display SDL falls back to its invisible drivers; a window there would run unseen forever.
// They count only when asked for by name (SDL_VIDEODRIVER).
bool invisibleFallback(const char* driver) {
    if (SDL_getenv("SDL_VIDEODRIVER")) return false;
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// Stands in when no audio device can be opened: the game runs on, silently.
class SilentAudio : public AudioDevice {
public:
    void playMusic(const std::string&, bool) override {}
    void setMusicVolume(float) override {}
    void stopMusic() override {}
    bool playEffect(unsigned, const std::string&, bool, float, float, float) override { return true; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
};

class SdlWindow : public Window {
public:
    SdlWindow(SDL_Window* window, std::unique_ptr<Engine> engine, std::string startNote)
        : window_(window), engine_(std::move(engine)), startNote_(std::move(startNote)) {}
    ~SdlWindow() override {
        engine_.reset();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Engine& engine() override { return *engine_; }
    int run(std::function<void()> onBackground, std::function<void()> onForeground) override;

private:
    enum class Outcome { Continue, Close };
    Outcome handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& key, bool pressed);
    Vec2 toDesign(int x, int y) const;
    void waitForNextTick(uint64_t& deadline);

    SDL_Window* window_;
    std::unique_ptr<Engine> engine_;
    std::string startNote_;
    std::function<void()> onBackground_, onForeground_;
    bool fingerDown_ = false;
    bool minimised_ = false;
};

int SdlWindow::run(std::function<void()> onBackground, std::function<void()> onForeground) {
    onBackground_ = std::move(onBackground);
    onForeground_ = std::move(onForeground);
    // Logged here rather than at open, once the caller has set up the trace and the log.
    if (!startNote_.empty()) engine_->log.debug("Window", startNote_);
    startNote_.clear();

    uint64_t deadline = SDL_GetPerformanceCounter();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (handle(event) == Outcome::Close) {
                engine_->settings.flush();
                return 0;
            }
        }
        engine_->tick();
        if (engine_->quitRequested()) return engine_->exitCode();
        waitForNextTick(deadline);
    }
}

// Paces ticks at the view's frame interval of real time. After a long stall (a dragged window, a
// debugger) the loop starts afresh instead of running the missed ticks in a burst.
void SdlWindow::waitForNextTick(uint64_t& deadline) {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    double seconds = engine_->view.frameInterval > 0 ? engine_->view.frameInterval : Engine::kTick;
    const uint64_t interval = uint64_t(seconds * double(frequency));
    deadline += interval;
    uint64_t now = SDL_GetPerformanceCounter();
    if (now >= deadline) {
        if (now - deadline > 5 * interval) deadline = now;
        return;
    }
    SDL_Delay(Uint32((deadline - now) * 1000 / frequency));
}

SdlWindow::Outcome SdlWindow::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return Outcome::Close;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return Outcome::Close;
        handleWindowEvent(event.window);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !fingerDown_) {
            fingerDown_ = true;
            engine_->queueTouch(TouchPhase::Began, kFinger, toDesign(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (fingerDown_) engine_->queueTouch(TouchPhase::Moved, kFinger, toDesign(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && fingerDown_) {
            fingerDown_ = false;
            engine_->queueTouch(TouchPhase::Ended, kFinger, toDesign(event.button.x, event.button.y));
        }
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

void SdlWindow::handleWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
        minimised_ = true;
        if (fingerDown_) {
            fingerDown_ = false;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            engine_->queueTouch(TouchPhase::Cancelled, kFinger, toDesign(x, y));
        }
        if (onBackground_) onBackground_();
    } else if (event.event == SDL_WINDOWEVENT_RESTORED && minimised_) {
        minimised_ = false;
        if (onForeground_) onForeground_();
    }
}

void SdlWindow::handleKey(const SDL_KeyboardEvent& key, bool pressed) {
    if (key.repeat) return;
    SDL_Keycode code = key.keysym.sym;
    if (code == SDLK_ESCAPE || code == SDLK_BACKSPACE || code == SDLK_AC_BACK) engine_->queueKey(Key::Back, pressed);
}

// Exact fit: the window's pixels cover the whole design area, y flipped to point up.
Vec2 SdlWindow::toDesign(int x, int y) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    Size design = engine_->designSize();
    return {float(x) / float(std::max(w, 1)) * design.width,
            design.height - float(y) / float(std::max(h, 1)) * design.height};
}

}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, std::string* error) {
    auto fail = [error](const std::string& what) -> std::unique_ptr<Window> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
    if (const char* driver = SDL_GetCurrentVideoDriver(); invisibleFallback(driver)) {
        if (error) *error = std::string("only SDL's invisible \"") + (driver ? driver : "") + "\" video driver is there";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) {
        auto out = fail("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return out;
    }
    SDL_Renderer* renderer = SdlRenderer::createWindowRenderer(window);
    if (!renderer) {
        auto out = fail("cannot draw into the window");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return out;
    }

    std::string audioError, note;
    std::unique_ptr<AudioDevice> audio = MixerAudio::open(&audioError);
    if (!audio) {
        audio = std::make_unique<SilentAudio>();
        note = "playing without sound: " + audioError;
    }
    auto engine = std::make_unique<Engine>(std::make_unique<SdlRenderer>(renderer), std::move(audio),
                                           std::make_unique<DesktopPlatform>());
    // Web views show the page's text; without the fonts they show a placeholder.
    std::string pagesError;
    engine->web = TextPages::create(&pagesError);
    if (!engine->web) note += (note.empty() ? "" : "; ") + ("web pages show a placeholder: " + pagesError);
    return std::make_unique<SdlWindow>(window, std::move(engine), std::move(note));
}

}  // namespace eng
