#pragma once
// What the system's libraries print on stderr while the window and the sound start (ALSA's missing
// cards, a missing XDG_RUNTIME_DIR, ...): caught while they start, so the player reads one calm line.
#include <string>

namespace desktop {

class StartupChatter {
public:
    // Sends stderr to a scratch file until stop().
    StartupChatter();
    ~StartupChatter();
    StartupChatter(const StartupChatter&) = delete;
    StartupChatter& operator=(const StartupChatter&) = delete;

    // Puts stderr back and returns what was printed meanwhile.
    std::string stop();

private:
    int saved_ = -1;
    int scratch_ = -1;
};

// The one line to show for CAUGHT chatter (empty when there was none).
std::string calmLine(const std::string& caught, bool withSound);

}  // namespace desktop
