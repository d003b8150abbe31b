/*
 * Keeps the built-in settings in one table and answers questions about the values the running
 * engine holds. applyDefaults copies the table into the engine, names lists its keys, and get, on
 * and off read the engine, not the table, so an override is what they see.
 */
#include "app/BuildSettings.h"

#include <utility>

#include "engine/core/Engine.h"

namespace build {

namespace {
// The values a build ships with; CMake may replace them (see game/CMakeLists.txt).
const std::vector<std::pair<std::string, std::string>>& defaults() {
    static const std::vector<std::pair<std::string, std::string>> values = {
        {kBannerFeedUrl, PUPPY_BANNER_FEED_URL},   {kMoreAppsFeedUrl, PUPPY_MORE_APPS_FEED_URL},
        {kPrivacyUrl, PUPPY_PRIVACY_URL},          {kStorePackage, PUPPY_STORE_PACKAGE},
        {kActivityClass, PUPPY_ACTIVITY_CLASS},    {kParentsGate, PUPPY_PARENTS_GATE},
        {kNetwork, PUPPY_NETWORK},                  {kKiosk, "off"},
    };
    return values;
}
}  // namespace

eng::Product product() { return {"Puppy Salon", "puppy-salon", PUPPY_VERSION}; }

const std::vector<std::string>& names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> v;
        for (auto& [name, value] : defaults()) v.push_back(name);
        return v;
    }();
    return list;
}

void applyDefaults() {
    auto& settings = eng::engine().buildSettings;
    // emplace leaves an existing entry alone, so an override stored before this call survives it.
    for (auto& [name, value] : defaults()) settings.emplace(name, value);
}

std::string get(const char* name) { return eng::engine().buildSetting(name); }

bool isSwitch(const std::string& name) { return name == kParentsGate || name == kNetwork || name == kKiosk; }

bool on(const char* name) { return get(name) == "on"; }

// Not the opposite of on: both compare the exact text, so an unset or misspelt value fails both
// tests.
bool off(const char* name) { return get(name) == "off"; }

}  // namespace build
