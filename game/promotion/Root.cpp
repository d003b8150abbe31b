/*
 * Turns each ad request into a traced call of a static method on the app's Java activity, all
 * through one lazily created object.
 */
#include "promotion/Root.h"

#include "app/BuildSettings.h"
#include "engine/core/Engine.h"

Root* Root::RootObject = nullptr;

Root& Root::shared() {
    if (!RootObject) RootObject = new Root();
    return *RootObject;
}

void Root::loadAds(int32_t kind) { callActivity("loadAd", kind); }
void Root::showAds(int32_t kind) { callActivity("showAd", kind); }
void Root::hideAds(int32_t kind) { callActivity("hideAd", kind); }

bool Root::platformShowsAds() const { return eng::engine().java->reachesJava(); }

void Root::callActivity(const char* method, int32_t kind) {
    eng::Engine& engine = eng::engine();
    // Recorded before the call and without checking platformShowsAds, so the trace shows requests
    // even where Java is not reached.
    engine.trace.event("ad", {{"call", method}, {"kind", kind}});
    engine.java->callStaticVoidInt(build::get(build::kActivityClass), method, kind);
}
