#pragma once
// What the four level scenes share around their play: the buttons at the screen edge (home, next,
// camera, sound), the hint hand, the touch trail and the step-end burst, the black cover, the hidden
// more-apps button, the touch gate, the exit dialog and the ad overlay, the physics edge box, the
// screenshot, and the hand-over to the level-complete popup. Each level derives from LevelFrame and
// differs from the others only by its row of the layout table.
//
// A level: constructs LevelFrame(its LevelNumber); its set-up loads its scene and calls initFrame with
// the physics world (levels 1 to 3) and its "apppromotionbtn"; createScene() is physicsSceneWith<Level>()
// (levels 1 to 3); it implements the level* touch parts, calls finishLevel() after its last step, and
// joins the chain in LevelUp.cpp.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Events.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "promotion/loadAd.h"

namespace eng {
class ParticleSystem;
class Sprite;
class Timeline;
}  // namespace eng

class LevelFrame : public eng::Layer {
public:
    // How a node sways forever: Music::shakeNode, or Music::shakeNodeEase when EASED.
    struct Sway {
        bool eased;
        float dx, dy, seconds;
    };
    // One level's frame, in design points.
    struct Layout {
        int level;                         // the LevelNumber
        eng::Vec2 home;
        std::optional<eng::Vec2> next;     // levels 1 to 3
        std::optional<eng::Vec2> camera;   // levels 2 and 4
        eng::Vec2 soundButton;
        eng::Vec2 hand;                    // where the hint hand starts (the level moves it)
        int handZ;
        Sway handSway;
        bool handAtEntering;               // else at set-up
        bool frameAtEntering;              // buttons and touch trail; else at set-up
        const char* trailFile;
        bool trailBeforeButtons;           // the trail bursts before the buttons are tested
        bool homeClosesGate;
        std::optional<int> homeStores;     // stored under "HandPointerPosition"
        bool nextClosesGate;               // level 1; the others stop the layer's actions instead
        bool photoEndsTouch;               // after the camera, the level's own handling does not follow
    };
    // The row of LEVEL (1 to 4).
    static const Layout& layoutOf(int level);

    // A dragged tool or picture this high (its y in its parent's space) goes back where it came from.
    static constexpr float kHeightLimit = 544;

    // The screenshot's file in the writable folder.
    static constexpr const char* kScreenShotFile = "GalleryImageName.png";

    // A scene with a physics world holding one layer of LEVEL made by LEVEL::create(world) (levels 1
    // to 3); an empty scene if the set-up fails.
    template <class Level>
    static std::unique_ptr<eng::Scene> physicsSceneWith() {
        auto scene = std::make_unique<eng::phys::PhysicsScene>();
        if (auto layer = Level::create(&scene->world())) scene->addChild(std::move(layer));
        return scene;
    }

    // The ad overlay and the exit dialog; the hint hand and the frame of the levels that build them
    // here.
    void onEnter() override;

    // The level's touch callbacks. Down runs the frame's part first (gate, more-apps, home, next,
    // trail, camera) and then the level's own part.
    bool onTouchBegan(const eng::Touch& touch);
    void onTouchMoved(const eng::Touch& touch);
    void onTouchEnded(const eng::Touch& touch);

    // The more-apps poll: clears popupOpen once "MoreAppClick" reads true, else asks again in 2 s.
    void moreappCheck();
    // Completion of the screenshot: shows what the shot hid and opens the touch gate, whatever
    // SUCCESS says. PATH is ignored.
    void onScreenShot(bool success, const std::string& path);

    // Keeps WORLD and adds the static edge box the size of the visible area (border 3) on a node at
    // its centre.
    void setPhyWorld(eng::phys::World* world);

    bool isPopupOpen() const { return popupOpen; }
    eng::phys::World* physicsWorld() const { return world; }

protected:
    explicit LevelFrame(int level);

    // The frame's set-up: texture cache emptied, the touch listener, physics when WORLD is given (levels
    // 1 to 3), the black cover, the step-end burst, and the buttons, trail and hand of a level that
    // builds them at set-up. MORE_APPS is the level's "apppromotionbtn", hidden at scale 0 here.
    bool initFrame(eng::phys::World* world, eng::Node& moreApps);
    // Home, next, camera and sound button, and the touch trail (and the hint hand of level 1).
    void LoadButton();

    // The level's own touch handling, after the frame's part. POINT is in the layer's space.
    virtual bool levelTouchBegan(const eng::Touch& touch, eng::Vec2 point) = 0;
    virtual void levelTouchMoved(const eng::Touch& touch, eng::Vec2 point) = 0;
    virtual void levelTouchEnded(const eng::Touch& touch, eng::Vec2 point) = 0;
    // What a level hides for its screenshot beyond the frame buttons, and shows again after.
    virtual void hideForScreenShot() {}
    virtual void showAfterScreenShot() {}

    // The puppies' idle loop, forever on the layer: "ani1" 0.5 s in, "Breathing" 3.5 s later, "ani2"
    // 3.5 s after that, and a rest of 3 s; 10.5 s a pass. Every timeline of PUPPIES plays each.
    void startIdleLoop(std::vector<eng::Timeline*> puppies);

    // The closing callback of the last step (levels 1 to 3): the reward sounds, the popup at local
    // z-order 20, home and next at scale 0, the sound button hidden.
    void finishLevel();

    const Layout& layout;
    loadAd music;
    eng::phys::World* world = nullptr;
    eng::Node* edgeBox = nullptr;
    eng::Sprite* homeButton = nullptr;
    eng::Sprite* nextButton = nullptr;
    eng::Sprite* cameraButton = nullptr;
    eng::Sprite* hintHand = nullptr;
    eng::ParticleSystem* touchTrail = nullptr;
    eng::ParticleSystem* celebrationBurst = nullptr;  // the step-end burst, restarted by the levels
    eng::Node* moreAppsButton = nullptr;
    bool popupOpen = false;

private:
    friend class StepRunner;  // plays a level's steps with its hand, trail, burst, sounds and end

    enum class FramePart { Ignored, Left, Photo, Level };
    // WORLD is the touch in design space (what buttons are hit-tested with), POINT in the layer's.
    FramePart frameTouchBegan(eng::Vec2 world, eng::Vec2 point);
    void restartTrail(eng::Vec2 point);
    void openMoreApps();
    void goHome();
    void goNext();
    void endChains();
    void takeScreenShot();
    void addHintHand();
    void addFrameButtons();
    // NAME + ".png" at POSITION, named NAME.
    eng::Sprite* addButton(const char* name, eng::Vec2 position);

    // Lets a capture completing after the layer is gone find that out.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
