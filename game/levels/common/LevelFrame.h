#pragma once
// What the four level scenes share around their play: the buttons at the screen edge (home, next,
// camera, sound), the hint hand, the touch trail and the step-end burst, the black cover, the hidden
// more-apps button, the touch gate, the exit dialog and the ad overlay, the physics edge box, the
// screenshot, and the hand-over to the level-complete popup. Each level derives from LevelFrame and
// differs from the others only by the layout of its row in the table of levels.
//
// A level: constructs LevelFrame(routes, row) from its row of the table of levels (levels/Levels.cpp),
// whose layout says how its frame differs; its init(world) loads its scene and calls initFrame with the
// physics world (levels 1 to 3) and its "apppromotionbtn"; its row's scene is physicsSceneWith<Level>
// or sceneWith<Level>; it implements the level* touch parts and calls finishLevel() after its last step.
// docs/adding-a-level.md says it all in order.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Events.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "promotion/loadAd.h"

class Routes;
struct LevelRow;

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
    // When the frame builds a part of itself: with the level's set-up, or when the layer enters.
    enum class Built { AtSetUp, OnEntering };
    // What the next button does besides leaving: close the touch gate, or stop the layer's actions.
    enum class OnNext { CloseGate, StopLayerActions };
    // One level's frame, in design points.
    struct Layout {
        eng::Vec2 home;
        std::optional<eng::Vec2> next;     // none: the level has no next button
        std::optional<eng::Vec2> camera;   // none: the level has no camera button
        eng::Vec2 soundButton;
        eng::Vec2 hand;                    // where the hint hand starts (the level moves it)
        int handZ;
        Sway handSway;
        Built handBuilt;
        Built buttonsBuilt;                // the buttons and the touch trail
        const char* trailFile;
        bool trailOnHomeAndNext;           // a touch on home or next restarts the trail too
        bool homeClosesGate;               // home closes the touch gate before leaving
        std::optional<int> homeStoresHand; // home stores this under "HandPointerPosition"
        OnNext onNext;
        bool cameraTouchReachesLevel;      // the level's own handling sees the touch that took the photo
    };

    // A dragged tool or picture this high (its y in its parent's space) goes back where it came from.
    static constexpr float kHeightLimit = 544;
    static bool tooHigh(const eng::Node& dragged) { return dragged.position().y >= kHeightLimit; }

    // The screenshot's file in the writable folder.
    static constexpr const char* kScreenShotFile = "GalleryImageName.png";

    // A scene with a physics world holding one layer of LEVEL, made as LEVEL(routes, row) and set up
    // with the world (levels 1 to 3).
    template <class Level>
    static std::unique_ptr<eng::Scene> physicsSceneWith(const Routes& routes, const LevelRow& row) {
        auto scene = std::make_unique<eng::phys::PhysicsScene>();
        auto layer = std::make_unique<Level>(routes, row);
        layer->init(&scene->world());
        scene->addChild(std::move(layer));
        return scene;
    }
    // A plain scene holding one layer of LEVEL, set up without a physics world.
    template <class Level>
    static std::unique_ptr<eng::Scene> sceneWith(const Routes& routes, const LevelRow& row) {
        auto scene = eng::Scene::create();
        auto layer = std::make_unique<Level>(routes, row);
        layer->init(nullptr);
        scene->addChild(std::move(layer));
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
    unsigned levelNumber() const { return number; }
    const Layout& frameLayout() const { return layout; }
    // The frame's buttons a child can press (home, next, camera, sound), those this level has.
    std::vector<const eng::Node*> buttons() const;

protected:
    // The frame of the level ROW describes, leaving for other screens through ROUTES.
    LevelFrame(const Routes& routes, const LevelRow& row);

    // The frame's set-up: texture cache emptied, the touch listener, physics when WORLD is given (levels
    // 1 to 3), the black cover, the step-end burst, and the buttons, trail and hand of a level that
    // builds them at set-up. MORE_APPS is the level's "apppromotionbtn", hidden at scale 0 here.
    void initFrame(eng::phys::World* world, eng::Node& moreApps);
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
    void startIdleLoop(const std::vector<eng::Timeline*>& puppies);

    // The closing callback of the last step (levels 1 to 3): the reward sounds, the popup at local
    // z-order 20, home and next at scale 0, the sound button hidden.
    void finishLevel();

    // One of LINES voice lines of FOLDER, numbered from FIRST, picked with rand().
    void playVoiceLine(const std::string& folder, int lines = 9, int first = 0);

    const Routes& routes;
    const unsigned number;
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
