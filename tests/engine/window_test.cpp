/*
 * Drives a real window offscreen with events pushed into SDL's queue, and checks what the engine
 * and the window's callbacks make of them: touches in design points, back keys, pausing, closing
 * and the late opening of the sound. Events are queued first and handled when run() is called, so
 * each of those tests needs something that ends the loop, either quit() from a handler or a close
 * that is agreed to. The last test checks the letterbox arithmetic by itself, without a window.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "tests/support/OffscreenWindowTest.h"

namespace {

class WindowTest : public OffscreenWindowTest {
protected:
    WindowTest() : OffscreenWindowTest({1, 2, 3, 255}) {}
    void SetUp() override {
        OffscreenWindowTest::SetUp();
        // An empty scene is enough, as the tests listen through the engine's event listeners.
        if (!IsSkipped()) window->engine().runWithScene(eng::Scene::create());
    }

    // SDL copies the event into its queue, so the callers' local events may go out of scope. The
    // cast is there because the function takes a pointer to non-const.
    static void push(const SDL_Event& e) { SDL_PushEvent(const_cast<SDL_Event*>(&e)); }
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            // The motion reports the left button as held even when no press was pushed before it,
            // so a motion without a preceding press is told apart by the missing press, not by
            // this mask.
            e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        push(e);
    }
    static void key(SDL_Keycode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        push(e);
    }
    static void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
};

// A touch as a listener saw it: b, m, e or c for began, moved, ended or cancelled, the finger's id
// and the place in design points.
struct Seen {
    char phase;
    int id;
    eng::Vec2 at;
};

TEST_F(WindowTest, TheMouseIsFingerOneInDesignPointsAndEscapeAndBackspaceAreBack) {
    eng::Engine& engine = window->engine();
    std::vector<Seen> touches;
    std::vector<std::pair<bool, eng::Key>> keys;
    auto record = [&touches](char phase) {
        return [&touches, phase](const eng::Touch& t) { touches.push_back({phase, t.id, t.location}); };
    };
    eng::TouchHandlers handlers;
    // The comma expression records the touch and then returns true, which claims it, so the move
    // and the end that follow come to this listener as well.
    handlers.began = [&touches](const eng::Touch& t) { return touches.push_back({'b', t.id, t.location}), true; };
    handlers.moved = record('m');
    handlers.ended = record('e');
    handlers.cancelled = record('c');
    engine.events.addTouchListener(-1, handlers);
    eng::KeyHandlers keyHandlers;
    keyHandlers.pressed = [&keys](eng::Key k) { keys.push_back({true, k}); };
    keyHandlers.released = [&](eng::Key k) {
        keys.push_back({false, k});
        // Escape and Backspace each add a press and a release, so the fourth entry is the last one
        // expected. The letter key adds nothing. Quitting here is what makes run() return, with 7
        // to show that the value is passed through.
        if (keys.size() == 4) engine.quit(7);
    };
    engine.events.addKeyListener(-1, keyHandlers);

    mouse(SDL_MOUSEMOTION, 10, 10);  // no button down: not a touch
    mouse(SDL_MOUSEBUTTONDOWN, 240, 160);
    mouse(SDL_MOUSEMOTION, 480, 320);
    mouse(SDL_MOUSEBUTTONUP, 720, 480);
    key(SDLK_a, true);
    key(SDLK_ESCAPE, true);
    key(SDLK_ESCAPE, false);
    key(SDLK_BACKSPACE, true);
    key(SDLK_BACKSPACE, false);
    EXPECT_EQ(window->run(), 7);

    ASSERT_EQ(touches.size(), 3u);
    // Window y counts down and design y counts up, in a window of the design's own size: 160
    // becomes 640 - 160 = 480, 480 becomes 160, and 320 stays in the middle.
    const Seen want[] = {{'b', 1, {240, 480}}, {'m', 1, {480, 320}}, {'e', 1, {720, 160}}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(touches[i].phase, want[i].phase);
        EXPECT_EQ(touches[i].id, 1);
        EXPECT_NEAR(touches[i].at.x, want[i].at.x, 0.01);
        EXPECT_NEAR(touches[i].at.y, want[i].at.y, 0.01);
    }
    using K = std::pair<bool, eng::Key>;
    EXPECT_EQ(keys, (std::vector<K>{{true, eng::Key::Back}, {false, eng::Key::Back}, {true, eng::Key::Back},
                                     {false, eng::Key::Back}}));
}

TEST_F(WindowTest, MinimisingPausesTheSoundAndSendsTheAppToTheBackgroundAndCloseAsksFirst) {
    int background = 0, foreground = 0, closes = 0;
    std::vector<std::string> lines;
    window->engine().trace.setObserver([&lines](const eng::Trace::Json& e) {
        // Other parts of the engine log too, so only lines with the window's tag are kept.
        if (e["ev"] == "log" && e["tag"] == "Window") lines.push_back(e["text"]);
    });
    eng::Window::Callbacks callbacks;
    callbacks.onBackground = [&] { ++background; };
    callbacks.onForeground = [&] { ++foreground; };
    // False keeps the window open and the loop running; true on the second request ends run() with
    // 0.
    callbacks.onClose = [&] { return ++closes == 2; };
    window->setCallbacks(std::move(callbacks));
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Minimising and restoring are each sent twice, and the callbacks must still run once: what
    // counts is the change of state, not the event.
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(window->run(), 0);
    EXPECT_EQ(background, 1);
    EXPECT_EQ(foreground, 1);
    EXPECT_EQ(closes, 2) << "the first close is only a question";
    auto seen = [&lines](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
    EXPECT_TRUE(seen("minimised: sound paused"));
    EXPECT_TRUE(seen("restored: sound resumed"));
}

TEST_F(WindowTest, TheSoundOpensOnceTheFirstFrameIsOnScreenAndTakesWhatWasAskedBefore) {
    eng::Engine& engine = window->engine();
    // Asked for before there is an open sound device, so the volume has to be remembered and
    // applied when it opens.
    engine.audio().setMusicVolume(0.5f);
    EXPECT_FALSE(window->hasSound());
    std::vector<uint64_t> openedAtFrame;
    std::vector<bool> opened;
    eng::Window::Callbacks callbacks;
    callbacks.beforeSound = [&] { openedAtFrame.push_back(engine.frame()); };
    callbacks.afterSound = [&](bool sound) { opened.push_back(sound); };
    window->setCallbacks(std::move(callbacks));
    window->step();
    // The second step would show up as a second entry in both lists if the sound were opened
    // again.
    window->step();
    EXPECT_EQ(openedAtFrame, std::vector<uint64_t>{1}) << "once, after the first frame";
    EXPECT_EQ(opened, std::vector<bool>{true});
    EXPECT_TRUE(window->hasSound());
    // -1 asks for the volume without changing it. Half of SDL_mixer's range of 128 is 64.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
}

TEST_F(WindowTest, TheMouseMeetsTheLetterboxedDesignArea) {
    eng::Engine& engine = window->engine();
    SDL_Window* sdl = nullptr;
    // The window is looked up by trying ids upwards from 1 and stopping at the first that exists.
    for (Uint32 id = 1; id < 1000 && !sdl; ++id) sdl = SDL_GetWindowFromID(id);
    ASSERT_NE(sdl, nullptr);
    SDL_SetWindowSize(sdl, 1200, 600);  // 3:2 inside is 900 x 600 from x = 150
    std::vector<eng::Vec2> at;
    engine.events.addTouchListener(-1, {[&](const eng::Touch& t) {
                                             at.push_back(t.location);
                                             // Quitting on the touch ends run() below.
                                             engine.quit(0);
                                             return true;
                                         },
                                         nullptr, nullptr, nullptr, false});
    engine.tick();
    // The middle of the area: with a scale of 600 / 640 = 0.9375, 450 / 0.9375 gives 480 and 300 /
    // 0.9375 gives 320.
    mouse(SDL_MOUSEBUTTONDOWN, 150 + 450, 300);
    window->run();
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0].x, 480, 0.5);
    EXPECT_NEAR(at[0].y, 320, 0.5);
}

TEST(Letterbox, TheDesignAreaKeepsItsShapeCentredInAnyOutput) {
    struct Case {
        int w, h;
        eng::SdlRenderer::Area want;
    } cases[] = {
        {960, 640, {0, 0, 960, 640}},   {1920, 1080, {150, 0, 1620, 1080}}, {1200, 600, {150, 0, 900, 600}},
        {600, 1000, {0, 300, 600, 400}}, {1, 1, {0, 0, 1, 1}},
    };
    for (auto& c : cases) {
        // The smaller of the two ratios sets the scale and the rest is split evenly. For 1920 x
        // 1080, 1080 / 640 = 1.6875 makes the area 1620 wide with 150 on either side; for 600 x
        // 1000, 600 / 960 = 0.625 makes it 400 high with 300 above and below. A 1 x 1 output must
        // still give an area one pixel high, not an empty one.
        auto a = eng::SdlRenderer::fit(c.w, c.h, {960, 640});
        EXPECT_EQ(a.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(a.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(a.w, c.want.w) << c.w << "x" << c.h;
        EXPECT_EQ(a.h, c.want.h) << c.w << "x" << c.h;
    }
}

}  // namespace
