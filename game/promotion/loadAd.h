#pragma once
// The ad loading overlay shown when the level selection or a level is entered: a loading picture
// with a bar that fills in one second, a load request for the interstitial at once and a show
// request two seconds in; the overlay goes 0.2 s after the bar is full.
//
// It adds operations only: the overlay's state is in the fields Music carries for it. A screen that
// shows the overlay holds a loadAd as its Music member and calls loadInterAd on it.
#include "app/Music.h"

class loadAd : public Music {
public:
    // Covers LAYER (the screen's layer) with the overlay; MENU, if given, is disabled while it is up.
    // Where the platform shows no ads, nothing is shown or asked for and play starts at once.
    void loadInterAd(eng::Node* layer, eng::Menu* menu);
    // Builds the overlay on overlayHost and schedules its course as actions on the screen's nodes, so
    // it goes with the screen if the screen is left first.
    void showImage();

private:
    void scheduleFillAndRemoval(int fillSeconds);
    void scheduleShowRequest(int showSeconds);
    // BACKGROUND is the overlay this course built, so a later overlay on the same object is left alone.
    void removeOverlay(eng::Sprite* background);
};

static_assert(sizeof(loadAd) == sizeof(Music), "loadAd keeps its state in Music's fields");
