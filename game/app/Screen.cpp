/*
 * Gives the screens their shared building blocks: scene wrapping, the rim, particles, hit tests
 * and timed waiting. The two waiting helpers, whenFlagSet and startIdleCycle, run as actions on a
 * host node, so stopping the host's actions ends them. Whatever they refer to must stay alive
 * until then.
 */
#include "app/Screen.h"

#include "app/Keys.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/core/Action.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

namespace screen {

std::unique_ptr<eng::Scene> sceneWith(std::unique_ptr<eng::Layer> layer) {
    auto scene = eng::Scene::create();
    if (layer) scene->addChild(std::move(layer));
    return scene;
}

void addBlackFrame(eng::Node& layer) {
    auto frame = eng::Sprite::create("black.png");
    frame->setName("blackFrame");
    frame->setAnchor({0, 1});
    frame->setPosition(0, 640);
    frame->setScale(1);
    layer.addChild(std::move(frame), 30);
}

std::unique_ptr<eng::ParticleSystem> stoppedParticles(const std::string& file, const std::string& name) {
    auto particles = eng::ParticleSystem::create(file);
    particles->setName(name);
    particles->setPosition(eng::kDesignCentre);
    particles->stopSystem();
    return particles;
}

std::unique_ptr<eng::ParticleSystem> createSparkle() {
    return stoppedParticles("particles/moveParticle.plist", "sparkle");
}

void whenFlagSet(eng::Node& host, const keys::BoolKey& flag, std::function<void()> then,
                 std::function<void()> beforeEachLook) {
    if (beforeEachLook) beforeEachLook();
    if (flag.get()) {
        then();
        return;
    }
    using namespace eng::act;
    // Holds HOST and FLAG by reference, so FLAG must outlive the wait, as the constants in Keys.h
    // do. The lambda is mutable so that both callbacks can be moved on to the next look.
    auto lookAgain = [&host, &flag, then = std::move(then), look = std::move(beforeEachLook)]() mutable {
        whenFlagSet(host, flag, std::move(then), std::move(look));
    };
    host.runAction(seq(delay(2.0), call(std::move(lookAgain))));
}

bool hits(const eng::Node& node, eng::Vec2 world) { return node.worldBoundingBox().contains(world); }

// The null test comes first, as the later ones dereference the button.
bool pressed(const eng::Node* button, eng::Vec2 world) { return button && button->visible() && hits(*button, world); }

eng::Timeline* attachPaused(eng::Node& node, const std::string& file) {
    eng::Timeline* timeline = eng::requireTimeline(node, file);
    timeline->pauseAt(0);
    return timeline;
}

void startIdleCycle(eng::Node& host, const std::vector<double>& waits, double rest, std::vector<IdlePuppy> puppies) {
    using namespace eng::act;
    std::vector<Ptr> cycle;
    // Waits add up from beat to beat: waits of 0.5, 3.5 and 3.5 with a rest of 3 play at 0.5, 4
    // and 7.5 s, and the cycle restarts after 10.5 s.
    for (size_t beat = 0; beat < waits.size(); ++beat) {
        cycle.push_back(delay(waits[beat]));
        cycle.push_back(call([puppies, beat] {
            // at throws when a puppy has fewer animations than there are waits. Each beat keeps
            // its own copy of the list, but the timelines are plain pointers.
            for (const IdlePuppy& puppy : puppies) puppy.timeline->play(puppy.animations.at(beat), false);
        }));
    }
    cycle.push_back(delay(rest));
    host.runAction(repeatForever(sequence(std::move(cycle))));
}

}  // namespace screen
