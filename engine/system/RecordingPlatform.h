#pragma once
#include <string>
#include <vector>

#include "engine/core/Platform.h"

namespace eng {

// Headless platform: remembers the addresses it was asked to open and the photos it was handed, and
// opens and keeps none.
class RecordingPlatform : public Platform {
public:
    void openUrl(const std::string& url) override { opened.push_back(url); }
    void keepPhoto(const std::string& path) override { photos.push_back(path); }
    std::vector<std::string> opened;
    std::vector<std::string> photos;
};

}  // namespace eng
