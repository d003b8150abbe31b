#pragma once
// Settings fixed when the app is built. A run may override them (the desktop's --set NAME=VALUE).
#include <string>
#include <vector>

#include "engine/base/Product.h"

namespace build {

// The game's name and version, as the engine is told them (eng::setProduct).
eng::Product product();

inline constexpr const char* kBannerFeedUrl = "bannerFeedUrl";
inline constexpr const char* kMoreAppsFeedUrl = "moreAppsFeedUrl";
inline constexpr const char* kPrivacyUrl = "privacyUrl";
inline constexpr const char* kStorePackage = "storePackage";
inline constexpr const char* kActivityClass = "activityClass";

// Every name a run may override.
const std::vector<std::string>& names();
// Puts the built-in values into the engine's build settings (values already there are kept).
void applyDefaults();
// The value of one setting from the running engine.
std::string get(const char* name);

}  // namespace build
