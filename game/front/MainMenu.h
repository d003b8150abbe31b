#pragma once
// The title screen: two idle puppies, the title, the play and rate-us buttons sliding in, the music,
// a greeting on the title, the rate-us popup, the sound button and the exit dialog. Play leads to the
// level selection.
#include <memory>

#include "app/Keys.h"
#include "app/Music.h"
#include "engine/core/Events.h"
#include "engine/core/Scene.h"

namespace eng {
class ParticleSystem;
class Timeline;
}  // namespace eng

class MainMenu : public eng::Layer {
public:
    static std::unique_ptr<eng::Scene> createScene();
    static std::unique_ptr<MainMenu> create();

    // Starts the puppies' idle cycle on the layer, forever.
    void charAni();
    // Keeps the screen busy while the privacy popup is open, reading "privacyload" every 2 s; once it
    // is true the touch gate opens and the buttons are armed again.
    void privacyload();
    // Keeps the screen busy while the more-apps page is open, reading "MoreAppClick" every 2 s; once
    // it is true the touch gate opens and the buttons are armed again.
    void morefunload();

    // Music, sound button, sparkle and exit dialog.
    void onEnter() override;
    // Clears busy and starts the entry sequence: the greeting and the puppies' idle cycle, the slide-in
    // of the buttons and the title, then their idle loops and a touchable title.
    void onEnterTransitionDidFinish() override;

    // One-finger touch handlers (lift and cancel alike).
    bool onTouchBegan(const eng::Touch& touch);
    void onTouchMoved(const eng::Touch& touch);
    void onTouchEnded(const eng::Touch& touch);

private:
    // Busy until an overlay stores FLAG true on closing (read now and every 2 s); then the touch gate
    // opens and the buttons are armed again.
    void rearmWhenClosed(const keys::BoolKey& flag);
    void init();
    void attachChildTimelines();
    void buildRateUsPopup();

    void openPrivacy();
    void openMoreApps();
    void leaveForLevelSelection();
    void greet();
    void showRateUs();
    void rateUsYes();
    void rateUsNo();
    // Plays "rateusout" and keeps the screen busy for 0.5 s.
    void closeRateUs();

    Music music;

    eng::Node* mainNode = nullptr;
    eng::Timeline* mainTimeline = nullptr;
    eng::Node* playBtn = nullptr;
    eng::Timeline* playTimeline = nullptr;
    eng::ParticleSystem* playexp = nullptr;
    eng::Node* moreFun = nullptr;
    eng::Node* privacyBtn = nullptr;
    eng::Timeline* moreFunTimeline = nullptr;
    eng::Node* title = nullptr;
    eng::Timeline* titleTimeline = nullptr;
    eng::Node* rateUs = nullptr;
    eng::Timeline* rateUsTimeline = nullptr;
    eng::Timeline* dogTimeline[2] = {};
    eng::Node* rateUsPopup = nullptr;
    eng::Timeline* rateUsPopupTimeline = nullptr;
    eng::Node* rateUsYesBtn = nullptr;
    eng::Node* rateUsNoBtn = nullptr;
    // Made at set-up, added to the layer when it enters.
    std::unique_ptr<eng::ParticleSystem> sparkleToAdd;
    eng::ParticleSystem* sparkle = nullptr;

    bool busy = false;
    bool titleArmed = false;
    bool playArmed = false;
    // Whether the more-fun and privacy buttons may open their pages; set when "cookiesShow" is true.
    bool moreFunArmed = false;
    bool privacyArmed = false;
    bool rateUsYesArmed = false;
    bool rateUsNoArmed = false;
};
