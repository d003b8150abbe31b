#pragma once
// The ad bridge: one-way requests to the app's Java activity (the build setting activityClass) to
// load, show or hide an ad. Kinds: 1 the banner ad, 2 the interstitial. Nothing comes back.
#include <cstdint>

class Root {
public:
    // The shared instance, created by the first caller that finds it empty and never destroyed.
    static Root* RootObject;
    // RootObject, created first if it is empty.
    static Root& shared();

    // Each calls the activity's static method of the same name ("loadAd", "showAd", "hideAd",
    // signature "(I)V") with KIND, traced as "ad"; a missing class or method does nothing.
    void loadAds(int32_t kind);
    void showAds(int32_t kind);
    void hideAds(int32_t kind);
    // Whether the platform can show an ad: only with a Java side to ask (Android), not on the desktop.
    bool platformShowsAds() const;

private:
    void callActivity(const char* method, int32_t kind);
};
