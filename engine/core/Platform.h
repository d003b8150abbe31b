#pragma once
#include <string>

namespace eng {

// What the host system does for the engine: desktop starts the system's opener, headless records.
class Platform {
public:
    virtual ~Platform() = default;
    // Hands an already checked http, https or market address to the system.
    virtual void openUrl(const std::string& url) = 0;
    // A screen capture has been written to PATH; a desktop keeps a copy in the user's pictures.
    virtual void keepPhoto(const std::string& /*path*/) {}
};

}  // namespace eng
