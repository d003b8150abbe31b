/*
 * Runs the title screen on one busy flag and a set of armed flags that the touch handler reads
 * before it acts. Set-up loads the nodes and their timelines, entering adds the music, sound
 * button and sparkle, and the end of the transition starts a timed sequence that ends by arming
 * the title. Opening an overlay clears armed flags, and a key is polled until the overlay closes,
 * which arms the buttons again. Play removes the listeners and actions, waits, then switches to
 * the level selection.
 */
#include "front/MainMenu.h"

#include <vector>

#include "app/BuildSettings.h"
#include "app/Keys.h"
#include "app/ParentsGate.h"
#include "app/Screen.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Sprite.h"
#include "front/GamePlaySceneSelection.h"
#include "front/vorlinPolicy.h"
#include "promotion/GamePlay.h"
#include "promotion/Promotion.h"
#include "promotion/Root.h"
#include "promotion/exitMenu.h"

namespace {
const char* const kMainFile = "mainMenu.csb";
const char* const kRateUsFile = "rateusland.csb";
const char* const kSelectionSound = "sounds/selection.mp3";

// The entry sequence, from the end of the entering transition: the wait before each beat.
constexpr double kGreetingWait = 0.5;  // the greeting, and the puppies' idle cycle starts
// The waits add up because they stand in one sequence: the greeting comes at 0.5 s, the slide-in
// at 0.9 s and the idle loops at 2.9 s. Changing one shifts every later beat.
constexpr double kSlideInWait = 0.4;   // "inComing" on the buttons and the title
constexpr double kIdleWait = 2.0;      // their "ani" loops, and the title takes touches

// The puppies' idle cycle: the wait before each beat, and what each puppy plays then; then a rest.
const std::vector<double> kPuppyWaits{1.0, 3.5, 3.333};
// The beats fall at 1.0, 4.5 and 7.833 s, so with this rest a full cycle takes 10.713 s.
constexpr double kPuppyRest = 2.88;
// One list per puppy, matching the three waits beat for beat. The second swaps ani1 and ani2, so
// after breathing together the puppies play different clips.
const std::vector<const char*> kPuppyBeats[2] = {{"Breathing", "ani1", "ani2"}, {"Breathing", "ani2", "ani1"}};

constexpr double kLeaveWait = 1.5;     // from play to the switch to the level selection
constexpr double kGreetingRest = 2.0;  // from a greeting on the title to the next one it takes
constexpr double kRateUsBusy = 0.5;    // the rate-us popup opening or closing

using screen::attachPaused;
using screen::hits;
}  // namespace

std::unique_ptr<eng::Scene> MainMenu::createScene() { return screen::sceneWith(create()); }

std::unique_ptr<MainMenu> MainMenu::create() {
    auto layer = std::make_unique<MainMenu>();
    layer->init();
    return layer;
}

void MainMenu::init() {
    eng::engine().textures().removeAll();
    // The key is set before the request, so later visits to the title skip it for as long as the
    // key stays true.
    if (!keys::dDone.get()) {
        keys::dDone.set(true);
        Promotion::shared().callforMoreApps();
    }
    Root::shared().showAds(1);

    eng::engine().events.addTouchListener(this, screen::swallowingTouches(this));
    screen::addBlackFrame(*this);

    // Play takes touches from the start, while privacy and more-fun need cookiesShow. That key is
    // read once per set-up, so a later change counts only when the title is built again.
    privacyArmed = false;
    moreFunArmed = false;
    playArmed = true;
    if (keys::cookiesShow.get()) {
        moreFunArmed = true;
        privacyArmed = true;
    }
    busy = false;
    titleArmed = false;
    keys::internetoff.set(false);

    sparkleToAdd = screen::createSparkle();

    mainNode = addChild(eng::requireNode(kMainFile), 0);
    mainTimeline = attachPaused(*mainNode, kMainFile);
    // Looks its nodes up inside mainNode, so it must follow the load above. It also fills in the
    // puppies' timelines that the next line plays.
    attachChildTimelines();
    for (eng::Timeline* dog : dogTimeline) dog->play("Breathing", true);
    buildRateUsPopup();
    rateUsYesArmed = false;
    rateUsNoArmed = false;
}

void MainMenu::attachChildTimelines() {
    playBtn = &eng::requireChild(*mainNode, "playBtn");
    playTimeline = attachPaused(*playBtn, "MainplayBtn.csb");
    playexp = &eng::requireParticles(*playBtn, "play/playexp");
    // Keeps the burst quiet until play is pressed, when leaveForLevelSelection restarts it.
    playexp->stopSystem();

    moreFun = &eng::requireChild(*mainNode, "moreFun");
    moreFun->setPosition(615, 5);
    moreFun->setScale(0);
    moreFun->setVisible(false);
    moreFunTimeline = attachPaused(*moreFun, "MainmoreFun.csb");

    privacyBtn = &eng::requireChild(*mainNode, "privacybtn");
    privacyBtn->setScale(0);
    privacyBtn->setVisible(false);

    title = &eng::requireChild(*mainNode, "title");
    titleTimeline = attachPaused(*title, "Maintitle.csb");

    rateUs = &eng::requireChild(*mainNode, "rateUs");
    rateUs->setPosition(530, 5);
    rateUsTimeline = attachPaused(*rateUs, "Mainrateus.csb");

    // Names count from 1 and the array from 0: i = 0 pairs Dog1 with MainDog1.csb.
    for (int i = 0; i < 2; ++i) {
        std::string digit = std::to_string(i + 1);
        eng::Node& dog = eng::requireChild(*mainNode, "Dog" + digit, eng::Use::shown);
        dogTimeline[i] = eng::requireTimeline(dog, "MainDog" + digit + ".csb");
    }
}

void MainMenu::buildRateUsPopup() {
    auto popup = eng::requireNode(kRateUsFile);
    popup->setPosition(eng::kDesignCentre);
    popup->setAnchor({0.5f, 0.5f});
    rateUsPopup = addChild(std::move(popup), 2);
    rateUsPopupTimeline = attachPaused(*rateUsPopup, kRateUsFile);
    rateUsYesBtn = &eng::requireChild(*rateUsPopup, "yes");
    rateUsNoBtn = &eng::requireChild(*rateUsPopup, "no");
}

void MainMenu::onEnter() {
    eng::Layer::onEnter();
    music.playbackGroundMusic("bg.mp3");
    music.addSoundButton(760, 35, this);
    // Ownership passes to the layer here and sparkle keeps a plain pointer to the child. The touch
    // handlers use it without a null check, so it must be in place before a touch arrives.
    sparkle = addChild(std::move(sparkleToAdd), 6);
    exitMenu::addTo(*this);
}

void MainMenu::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    busy = false;
    using namespace eng::act;
    runAction(seq(delay(kGreetingWait), call([this] {
                      music.playEffect("sounds/welcome.mp3", false);
                      charAni();
                  }),
                  delay(kSlideInWait), call([this] {
                      for (eng::Timeline* t : {moreFunTimeline, rateUsTimeline, titleTimeline, playTimeline})
                          t->play("inComing", false);
                      mainTimeline->play("ani", true);
                  }),
                  delay(kIdleWait), call([this] {
                      for (eng::Timeline* t : {playTimeline, moreFunTimeline, rateUsTimeline, titleTimeline})
                          t->play("ani", true);
                      // Armed only after the loops have started, so the "ani" loop above cannot
                      // replace a greeting's "touchani".
                      titleArmed = true;
                  })));
}

void MainMenu::charAni() {
    screen::startIdleCycle(*this, kPuppyWaits, kPuppyRest,
                           {{dogTimeline[0], kPuppyBeats[0]}, {dogTimeline[1], kPuppyBeats[1]}});
}

bool MainMenu::onTouchBegan(const eng::Touch& touch) {
    eng::engine().log.debugf("MainMenu", " __ %d  __ e = %d", keys::touchState.get() ? 1 : 0, busy ? 1 : 0);
    // Comes before the sparkle, so a touch refused while busy leaves no effect on screen either.
    if (busy) return false;
    sparkle->setPosition(toNodeSpace(touch.location));
    sparkle->resetSystem();

    const eng::Vec2 at = touch.location;
    // One touch is tested against each button in turn, not just the first that matches. Opening
    // privacy or more apps clears playArmed, so where hit areas overlap the same touch cannot
    // start play as well.
    if (privacyArmed && hits(*privacyBtn, at)) openPrivacy();
    if (moreFunArmed && hits(*moreFun, at)) openMoreApps();
    if (playArmed && hits(*playBtn, at)) {
        leaveForLevelSelection();
        // The listeners and actions are already gone, so none of the later tests may run for this
        // touch.
        return false;
    }
    if (titleArmed && hits(*title, at)) greet();
    if (hits(*rateUs, at)) showRateUs();
    if (rateUsYesArmed && hits(*rateUsYesBtn, at)) rateUsYes();
    if (rateUsNoArmed && hits(*rateUsNoBtn, at)) rateUsNo();
    return true;
}

void MainMenu::onTouchMoved(const eng::Touch& touch) { sparkle->setPosition(toNodeSpace(touch.location)); }

void MainMenu::onTouchEnded(const eng::Touch&) { sparkle->stopSystem(); }

void MainMenu::openPrivacy() {
    // Earlier effects are stopped before the selection sound starts; the other way round would cut
    // that sound off too.
    music.stopAllEffect();
    busy = true;
    music.disableSceneTouch();
    moreFunArmed = false;
    playArmed = false;
    music.playEffect(kSelectionSound, false);
    // Must be false before the popup is shown and the polling starts. A true left from an earlier
    // closing would keep the popup from making its web view and would arm the buttons again at
    // once.
    keys::privacyload.set(false);
    // There is no menu to hide, hence the null. At z-order 3 the popup lies over the rate-us popup
    // at 2 and under the sparkle at 6.
    addChild(vorlinPolicy::createvorlinPolicy(nullptr, this), 3)->showpolicyBg();
    privacyArmed = false;
    privacyload();
}

void MainMenu::privacyload() { rearmWhenClosed(keys::privacyload); }

void MainMenu::rearmWhenClosed(const keys::BoolKey& flag) {
    // The first callback runs once the flag is true, the second while it is still false. The
    // second sets busy, which is why openMoreApps need not do so. All three buttons are armed
    // without reading cookiesShow again, since a touch gets here only through a button that was
    // already armed.
    screen::whenFlagSet(
        *this, flag,
        [this] {
            busy = false;
            music.enableSceneTouch();
            moreFunArmed = true;
            playArmed = true;
            privacyArmed = true;
        },
        [this] { busy = true; });
}

void MainMenu::openMoreApps() {
    music.stopAllEffect();
    music.playEffect(kSelectionSound, false);
    moreFunArmed = false;
    playArmed = false;
    privacyArmed = false;
    // The polling is handed over as a callback, so it begins when openOver calls it and not on
    // this line.
    GamePlay::openOver(*this, [this] { morefunload(); });
}

void MainMenu::morefunload() { rearmWhenClosed(keys::MoreAppClick); }

void MainMenu::leaveForLevelSelection() {
    music.stopAllEffect();
    music.playEffect(kSelectionSound, false);
    playexp->resetSystem();
    busy = true;
    playTimeline->play("outGoing", false);
    keys::firstLoad.set(false);
    // Nothing may react during the wait and the fade.
    eng::engine().events.removeAll();
    // Ends the entry sequence and the puppies' cycle, which run on this layer. It has to come
    // before the runAction below, or it would drop the switch too and leave a title that no longer
    // takes touches.
    stopAllActions();
    music.stopAllEffect();
    using namespace eng::act;
    runAction(seq(delay(kLeaveWait), call([this] {
                      music.playEffect(kSelectionSound, false);
                      music.runScene(GamePlaySceneSelection::createScene());
                  })));
}

void MainMenu::greet() {
    // Disarmed for 2 s so that repeated touches do not restart the greeting; they still move the
    // sparkle.
    titleArmed = false;
    music.playEffect("welcome.mp3", false);
    titleTimeline->play("touchani", false);
    using namespace eng::act;
    runAction(seq(delay(kGreetingRest), call([this] { titleArmed = true; })));
}

void MainMenu::showRateUs() {
    rateUsPopupTimeline->play("rateusShow", false);
    busy = true;
    using namespace eng::act;
    // The answers are armed only when busy clears, so the touch that opens the popup cannot also
    // press yes or no, and neither can one made during the opening clip.
    runAction(seq(delay(kRateUsBusy), call([this] {
                      busy = false;
                      rateUsYesArmed = true;
                      rateUsNoArmed = true;
                  })));
}

void MainMenu::rateUsYes() {
    // The store link is built from the package setting and goes through parentsGate. The popup is
    // closed right after the call, whatever comes of it.
    parentsGate::openUrl("market://details?id=" + build::get(build::kStorePackage));
    closeRateUs();
    rateUsYesArmed = false;
}

void MainMenu::rateUsNo() {
    closeRateUs();
    rateUsNoArmed = false;
}

void MainMenu::closeRateUs() {
    rateUsPopupTimeline->play("rateusout", false);
    busy = true;
    using namespace eng::act;
    runAction(seq(delay(kRateUsBusy), call([this] { busy = false; })));
}
