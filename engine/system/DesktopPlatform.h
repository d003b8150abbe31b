#pragma once
// Desktop platform: addresses go to the system's opener (xdg-open), started directly with an argument
// vector, never through a shell, and not waited for. Photos are also kept in the user's album.
#include <string>
#include <sys/types.h>
#include <vector>

#include "engine/core/Platform.h"

namespace eng {

// No desktop opens store (market:) addresses: the store's web page for the same app or search, or
// empty for a store address of another kind. Any other address comes back as it is.
std::string storeWebPage(const std::string& url);

class DesktopPlatform : public Platform {
public:
    DesktopPlatform() = default;
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Starts `xdg-open URL` (a store address as its web page). If it cannot be started, one log line
    // says so.
    void openUrl(const std::string& url) override;
    // Copies the photo into the pictures folder under a dated name (PhotoAlbum.h) and logs where.
    void keepPhoto(const std::string& path) override;

private:
    // Collects openers that have ended, so none is left as a zombie for long.
    void reapFinished();
    std::vector<pid_t> children_;
};

}  // namespace eng
