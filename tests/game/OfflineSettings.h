#pragma once
// Build settings for game tests: the built-in values, with every address the game would fetch pointed
// at a loopback port where nothing listens, so no test reaches off this machine, and the parents' gate
// off, so a screen's own tests see its addresses handed on (the gate's tests turn it on).
#include "app/BuildSettings.h"
#include "engine/core/Engine.h"

namespace game_test {

inline void useOfflineBuildSettings() {
    auto& settings = eng::engine().buildSettings;
    settings[build::kBannerFeedUrl] = "http://127.0.0.1:9/mobileGameAd.xml";
    settings[build::kMoreAppsFeedUrl] = "http://127.0.0.1:9/mobileGameAd2.xml";
    settings[build::kPrivacyUrl] = "http://127.0.0.1:9/privacy.html";
    settings[build::kParentsGate] = "off";
    build::applyDefaults();
}

}  // namespace game_test
