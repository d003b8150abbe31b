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
// "on" or "off": every address (and, in kiosk mode, quitting) passes the parents' gate first.
inline constexpr const char* kParentsGate = "parentsGate";
// "on" or "off": off, the game asks nothing of the network (no feed, picture or page).
inline constexpr const char* kNetwork = "network";
// "on" or "off": on, quitting (the exit dialog's quit, the window's close) passes the parents' gate.
inline constexpr const char* kKiosk = "kiosk";

// Every name a run may override.
const std::vector<std::string>& names();
// The names whose values are "on" or "off".
bool isSwitch(const std::string& name);
// Whether the switch NAME is set on (off) in the running engine; unset is neither.
bool on(const char* name);
bool off(const char* name);
// Puts the built-in values into the engine's build settings (values already there are kept).
void applyDefaults();
// The value of one setting from the running engine.
std::string get(const char* name);

}  // namespace build
