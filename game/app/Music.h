#pragma once
// The sound-and-effects object every screen holds by value: music and effects, the screen's sound
// button, the shared touch gate, scene switching with the standard fade, and three node animations.
// It also carries the fields of the ad loading overlay (see promotion/loadAd.h).
#include <memory>
#include <string>

#include "engine/base/Math.h"

namespace eng {
class Menu;
class MenuItem;
class MenuItemImage;
class Node;
class ProgressBar;
class Scene;
class Sprite;
}  // namespace eng

class Music {
public:
    // Reads "soundState" and sets the music volume to 1 (on) or 0 (off).
    Music();

    // Starts FILE as looping background music, only while the sound is on.
    void playbackGroundMusic(const std::string& file);
    // Effects always play, whatever the sound button shows. Returns the effect's id.
    unsigned playEffect(const std::string& file, bool loop);
    void stopEffect(unsigned id);
    void stopAllEffect();

    // The sound button: an image item at POSITION (design points) alone in a menu at (0, 0), added to
    // LAYER at local z-order 1.
    void addSoundButton(eng::Vec2 position, eng::Node* layer);
    void addSoundButton(float x, float y, eng::Node* layer);
    void menuSoundCallback(eng::MenuItem* item);
    // Press bounce always; switches the music only while the touch gate is open.
    void toggleSound();
    void showSoundBtn();
    void hideSoundBtn();

    // The shared touch gate ("touchState").
    void enableSceneTouch();
    void disableSceneTouch();
    bool isSceneTouchEnable();

    // Both replace the running scene with a 0.5 s fade through black.
    void runScene(std::unique_ptr<eng::Scene> next);
    void runWithInterScene(std::unique_ptr<eng::Scene> next);

    // Endless node animations; none stops what already runs on the node.
    void shakeNodeEase(eng::Node* node, float dx, float dy, float t);
    void shakeNode(eng::Node* node, float dx, float dy, float t);
    void scaleUpDown(eng::Node* node, float t, float s1, float s2);

    bool soundIsOn() const { return soundOn; }
    eng::MenuItemImage* soundButton() const { return soundItem; }

protected:
    bool soundOn = true;
    eng::MenuItemImage* soundItem = nullptr;  // owned by soundMenu
    eng::Menu* soundMenu = nullptr;           // owned by the screen's layer

    // The ad loading overlay's state; nodes belong to the screen's tree.
    eng::Node* overlayHost = nullptr;
    eng::Menu* overlayMenu = nullptr;
    eng::Sprite* overlayBackground = nullptr;
    eng::Sprite* overlayStrip = nullptr;
    eng::ProgressBar* overlayBar = nullptr;
    eng::Vec2 overlayBarPosition;
};
