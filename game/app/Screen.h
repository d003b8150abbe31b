#pragma once
// What every screen builds the same way: its scene, the dark rim, the finger's sparkle trail, its touch
// listener, and the hit test and paused timelines its content uses.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Events.h"

namespace eng {
class Layer;
class Node;
class ParticleSystem;
class Scene;
class Timeline;
}  // namespace eng

namespace keys {
struct BoolKey;
}

namespace screen {

// A plain scene holding LAYER; an empty scene when the layer's set-up failed (LAYER null).
std::unique_ptr<eng::Scene> sceneWith(std::unique_ptr<eng::Layer> layer);

// The dark rim laid over the screen: "black.png", anchor (0, 1) at (0, 640), local z-order 30.
void addBlackFrame(eng::Node& layer);

// Particles from FILE named NAME at the design centre, not emitting.
std::unique_ptr<eng::ParticleSystem> stoppedParticles(const std::string& file, const std::string& name);
// The finger's sparkle trail: "particles/moveParticle.plist".
std::unique_ptr<eng::ParticleSystem> createSparkle();

// Reads FLAG now and, while it is false, again every 2 s through actions on HOST (which end with it);
// runs THEN once it reads true. BEFORE_EACH_LOOK, when given, runs before every read. Screens wait so
// for an overlay to store its flag on closing.
void whenFlagSet(eng::Node& host, const keys::BoolKey& flag, std::function<void()> then,
                 std::function<void()> beforeEachLook = {});

// A touch at WORLD (design point) against NODE's bounding box, taken in world space so that a node
// under a parent at scale 0 is never hit either.
bool hits(const eng::Node& node, eng::Vec2 world);
// A button (null: none) answers a touch at WORLD only while it is shown, and only on its area.
bool pressed(const eng::Node* button, eng::Vec2 world);

// FILE's timeline run on NODE and paused at frame 0 (the pose before anything plays).
eng::Timeline* attachPaused(eng::Node& node, const std::string& file);

// The puppies' idle cycle, forever on HOST: before beat i a wait of WAITS[i], then every puppy plays its
// animation i (each puppy has one a beat), in order; the cycle ends with a further wait of REST.
struct IdlePuppy {
    eng::Timeline* timeline;
    std::vector<const char*> animations;
};
void startIdleCycle(eng::Node& host, const std::vector<double>& waits, double rest, std::vector<IdlePuppy> puppies);

// The screen's one-finger, swallowing touch handlers: down, move, and lift or cancel alike.
template <class Screen>
eng::TouchHandlers swallowingTouches(Screen* s) {
    return {.began = [s](const eng::Touch& t) { return s->onTouchBegan(t); },
            .moved = [s](const eng::Touch& t) { s->onTouchMoved(t); },
            .ended = [s](const eng::Touch& t) { s->onTouchEnded(t); },
            .cancelled = [s](const eng::Touch& t) { s->onTouchEnded(t); },
            .swallow = true};
}

}  // namespace screen
