#pragma once
// Desktop window: 960 x 640 to start with, resizable; the design area keeps its 3:2 shape, letterboxed
// in the game's colour. The mouse is the finger; Escape and Backspace are the back key; F11 toggles
// full screen. Minimising pauses every sound and sends the app to the background. The sound and the web
// views' pages open after the first frame is on screen: what the game asks to play before plays then.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Result.h"
#include "engine/core/Engine.h"

namespace eng {

class Window {
public:
    struct Look {
        std::string title;
        std::string icon;  // PNG path; empty or unreadable: the system's default icon
        Color bars;        // around the design area when the window is not 3:2
        bool fullScreen = false;  // opens covering the screen (F11 still toggles)
    };
    struct Callbacks {
        std::function<void()> onBackground, onForeground;
        // The window's close button: true ends the run now, false keeps it going.
        std::function<bool()> onClose;
        // Around opening the audio device, at the first step once the first frame is on screen (the
        // system's sound libraries may print while they look for a device); SOUND as hasSound().
        std::function<void()> beforeSound;
        std::function<void(bool sound)> afterSound;
    };

    // A window whose engine asks PLATFORM for what the system does; NETWORK makes the engine's network
    // (see Engine). An error when there is no display or the window cannot be made.
    static Result<std::unique_ptr<Window>> open(const Look& look, std::unique_ptr<Platform> platform,
                                                const NetworkFactory& network = {});
    virtual ~Window() = default;
    virtual Engine& engine() = 0;
    virtual void setCallbacks(Callbacks callbacks) = 0;
    // While off, the mouse does not reach the game (the demo plays by itself).
    virtual void setMouseEnabled(bool enabled) = 0;
    // One tick paced at the view's frame interval of real time, after the window's events. False once
    // the run is over: the engine quit or the window was closed.
    virtual bool step() = 0;
    // Opens what the first frame does not need (the sound, the web views' pages); step() does it once
    // the first frame is on screen. A caller that ticks the engine itself calls it once.
    virtual void finishOpening() = 0;
    // Steps until the run is over; returns the exit code.
    int run();
    // False until the audio device is open (at the first step, once the first frame is on screen), and
    // for the whole run when none could be opened and the game plays silently.
    virtual bool hasSound() const = 0;
    // The engine's exit code if it quit, else 0.
    virtual int exitCode() const = 0;

    // Asks the open window to come to the front (restored if minimised) at its next step. Safe from a
    // signal handler.
    static void requestRaise();
};

}  // namespace eng
