#pragma once
#include <string>
#include <vector>

#include "engine/core/Platform.h"

namespace eng {

// Headless platform: remembers the addresses it was asked to open and opens none.
class RecordingPlatform : public Platform {
public:
    void openUrl(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

}  // namespace eng
