#pragma once
// Desktop window: 960 x 640, resizable, exact fit; the mouse is the finger; Escape and Backspace are the
// back key; minimising sends the app to the background.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace eng {

class Window {
public:
    // Null (with *error set) when there is no display or the window cannot be made. NETWORK makes the
    // engine's network (see Engine).
    static std::unique_ptr<Window> open(const std::string& title, std::string* error,
                                        const NetworkFactory& network = {});
    virtual ~Window() = default;
    virtual Engine& engine() = 0;
    // Ticks at 30 Hz of real time until the engine quits or the window is closed. ON_BACKGROUND and
    // ON_FOREGROUND are called when the window is minimised and restored. Returns the exit code.
    virtual int run(std::function<void()> onBackground, std::function<void()> onForeground) = 0;
};

}  // namespace eng
