#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/system/RecordingPlatform.h"
#include "engine/window/sdl/Window.h"

// The desktop window on SDL's offscreen video driver and dummy audio: real SDL events, no display. No
// GL, so SDL's software renderer draws, as on a machine whose only GL is Mesa's software one (and the
// system's EGL library leaks when loaded, which sanitizer runs would report).
class OffscreenWindowTest : public ::testing::Test {
protected:
    explicit OffscreenWindowTest(eng::Color bars) : bars_(bars) {}

    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("SDL_VIDEO_EGL_DRIVER", "none", 1);
        auto opened = eng::Window::open({"test", "", bars_}, std::make_unique<eng::RecordingPlatform>());
        if (!opened) GTEST_SKIP() << opened.error();
        window = opened.take();
    }
    void TearDown() override {
        window.reset();
        for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_VIDEO_EGL_DRIVER"}) ::unsetenv(name);
    }

    std::unique_ptr<eng::Window> window;

private:
    eng::Color bars_;
};
