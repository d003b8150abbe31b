/*
 * Plays music and effects, runs the sound button, switches scenes and starts endless node
 * animations, all through the running engine. The sound state lives both in soundOn and in a
 * stored key: the constructor reads the key, and toggleSound() changes the two together. The touch
 * gate is read from the store each time, so all screens see the same value.
 */
#include "app/Music.h"

#include "app/Keys.h"
#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Menu.h"

namespace {
const char* const kSoundOnImage = "soundOn.png";
const char* const kSoundOffImage = "soundOff.png";
const char* const kMusicFile = "bg.mp3";

eng::Log& log() { return eng::engine().log; }
eng::Audio& audio() { return eng::engine().audio(); }
}  // namespace

Music::Music() : soundOn(keys::soundState.get()) { audio().setMusicVolume(soundOn ? 1.0f : 0.0f); }

void Music::playbackGroundMusic(const std::string& file) {
    log().debugf("Music", "sound is on?? %d", soundOn ? 1 : 0);
    // Nothing is queued while the sound is off, which is why toggleSound() starts the music
    // itself.
    if (soundOn) audio().playMusic(file, true);
}

unsigned Music::playEffect(const std::string& file, bool loop) { return audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f); }

void Music::stopEffect(unsigned id) { audio().stopEffect(id); }

void Music::stopAllEffect() { audio().stopAllEffects(); }

void Music::addSoundButton(eng::Vec2 position, eng::Node* layer) {
    const char* image = soundOn ? kSoundOnImage : kSoundOffImage;
    // The callback captures this, so the object must stay at its address for as long as the button
    // can be pressed. Both states use the same picture because the bounce shows the press.
    auto item = eng::MenuItemImage::create(image, image, [this](eng::MenuItem* it) { menuSoundCallback(it); });
    item->setPosition(position);
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    // addChild hands ownership to the parent and returns a plain pointer, kept for later changes
    // to the button.
    soundItem = menu->addChild(std::move(item));
    soundMenu = layer->addChild(std::move(menu), 1);
}

void Music::addSoundButton(float x, float y, eng::Node* layer) { addSoundButton(eng::Vec2{x, y}, layer); }

void Music::menuSoundCallback(eng::MenuItem* item) {
    if (item != nullptr && item == soundItem) toggleSound();
}

void Music::toggleSound() {
    bool gate = keys::touchState.get();
    // The bounce shrinks to 0.8 and returns to 1.0 in 0.4 s, before the gate is checked. It needs
    // soundItem, so addSoundButton() must have run.
    soundItem->runAction(eng::act::seq(eng::act::easeCubicInOut(eng::act::scaleTo(0.2, 0.8f)),
                                       eng::act::easeCubicInOut(eng::act::scaleTo(0.2, 1.0f))));
    log().debugf("Music", "is touch :: %d", gate ? 1 : 0);
    if (!gate) return;
    const char* image;
    if (soundOn) {
        keys::soundState.set(false);
        soundOn = false;
        // Switching off only mutes; the music is not stopped.
        audio().setMusicVolume(0.0f);
        log().debug("Music", "sound off call");
        image = kSoundOffImage;
    } else {
        keys::soundState.set(true);
        soundOn = true;
        audio().setMusicVolume(1.0f);
        log().debug("Music", "sound on call");
        log().debugf("Music", "sound is on?? %d", 1);
        // A screen entered with the sound off never started its music, so raising the volume alone
        // might leave silence.
        audio().playMusic(kMusicFile, true);
        image = kSoundOnImage;
    }
    soundItem->setNormalImage(image);
    soundItem->setPressedImage(image);
}

void Music::showSoundBtn() {
    if (!soundMenu) return;
    soundMenu->setVisible(true);
    // The menu is disabled along with being hidden, and both must be undone together.
    soundMenu->setEnabled(true);
}

void Music::hideSoundBtn() {
    if (!soundMenu) return;
    soundMenu->setVisible(false);
    soundMenu->setEnabled(false);
}

void Music::enableSceneTouch() { keys::touchState.set(true); }
void Music::disableSceneTouch() { keys::touchState.set(false); }
bool Music::isSceneTouchEnable() { return keys::touchState.get(); }

void Music::runScene(std::unique_ptr<eng::Scene> next) { eng::engine().replaceScene(std::move(next)); }
void Music::runWithInterScene(std::unique_ptr<eng::Scene> next) { eng::engine().replaceScene(std::move(next)); }

void Music::shakeNodeEase(eng::Node* node, float dx, float dy, float t) {
    using namespace eng::act;
    // The second move cancels the first, so the node does not drift. The easing spans both moves:
    // with t = 0.5 one eased cycle lasts 1 s.
    node->runAction(repeatForever(easeExponentialInOut(seq(moveBy(t, {dx, dy}), moveBy(t, {-dx, -dy})))));
}

void Music::shakeNode(eng::Node* node, float dx, float dy, float t) {
    using namespace eng::act;
    // The same path without easing, at constant speed.
    node->runAction(repeatForever(seq(moveBy(t, {dx, dy}), moveBy(t, {-dx, -dy}))));
}

void Music::scaleUpDown(eng::Node* node, float t, float s1, float s2) {
    using namespace eng::act;
    // One cycle lasts 4t, and the easing covers all of it, waits included, so the pauses are not
    // plain pauses of t.
    node->runAction(repeatForever(easeBounceInOut(seq(delay(t), scaleTo(t, s1), delay(t), scaleTo(t, s2)))));
}
