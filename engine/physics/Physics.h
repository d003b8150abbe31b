#pragma once
// A minimal physics world: gravity, bodies made of axis-aligned boxes, and contact listeners told when
// two bodies' boxes start and stop overlapping. Contacts are reported, never resolved: bodies pass
// through each other. Positions in design points, velocities in points per second, gravity in points
// per second squared.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Scene.h"

namespace eng::phys {

class Body {
public:
    enum class Type { Static, Dynamic };

    Body(Type type, Vec2 position) : type_(type), position_(position) {}
    Type type() const { return type_; }
    // The body's origin in world (design) space; shapes are placed relative to it.
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    // Points per second; gravity changes it every step for dynamic bodies.
    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    // Adds a box given relative to the body's origin.
    void addShape(Rect box) { shapes_.push_back(box); }
    const std::vector<Rect>& shapes() const { return shapes_; }
    // A shape in world space.
    Rect worldShape(const Rect& shape) const;
    bool overlaps(const Body& other) const;

private:
    friend class World;
    Type type_;
    Vec2 position_;
    Vec2 velocity_;
    std::vector<Rect> shapes_;
    bool dead_ = false;
};

struct Contact {
    Body* a;
    Body* b;
};

// Any handler may be left empty. BEGIN runs once when two bodies start to overlap (at least one of them
// dynamic); answering false rejects the contact, so PRESOLVE and POSTSOLVE are not called for it until
// the bodies part and touch again. PRESOLVE runs every later step while they overlap (false skips that
// step's POSTSOLVE); SEPARATE runs when they part, rejected or not.
struct ContactListener {
    std::function<bool(const Contact&)> begin;
    std::function<bool(const Contact&)> preSolve;
    std::function<void(const Contact&)> postSolve;
    std::function<void(const Contact&)> separate;
};

class World {
public:
    static constexpr Vec2 kDefaultGravity{0, -98};

    explicit World(Vec2 gravity = kDefaultGravity) : gravity_(gravity) {}
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Vec2 gravity() const { return gravity_; }
    void setGravity(Vec2 g) { gravity_ = g; }

    // A body with no shapes yet.
    Body* addBody(Body::Type type, Vec2 position);
    // A static body of four edges along the sides of a SIZE rectangle centred on CENTRE, each BORDER
    // points thick and straddling its side.
    Body* addEdgeBox(Vec2 centre, Size size, float border = 1);
    // Safe during a step (from a contact handler): the body is skipped from then on.
    void removeBody(Body* body);
    // Live bodies, in the order they were added.
    std::vector<Body*> bodies() const;

    // Returns an id for removeContactListener; safe to remove during a step.
    uint64_t addContactListener(ContactListener listener);
    void removeContactListener(uint64_t id);

    // Moves dynamic bodies by DT seconds under gravity, then reports contacts.
    void step(double dt);

private:
    struct Pair {
        Body* a;
        Body* b;
        bool accepted;  // what contact-begin answered
    };
    struct Entry {
        uint64_t id;
        ContactListener handlers;
        bool dead = false;
    };
    void reportContacts();
    bool begin(const Contact& c);
    void persist(const Contact& c);
    void separate(const Contact& c);
    void purge();

    Vec2 gravity_;
    std::vector<std::unique_ptr<Body>> bodies_;
    std::vector<std::unique_ptr<Entry>> listeners_;
    std::vector<std::unique_ptr<Pair>> touching_;
    uint64_t nextListener_ = 1;
    bool stepping_ = false;
};

// A scene with a physics world that steps with the scene's scheduler tick while the scene is running.
class PhysicsScene : public Scene {
public:
    explicit PhysicsScene(Vec2 gravity = World::kDefaultGravity);
    static std::unique_ptr<PhysicsScene> create() { return std::make_unique<PhysicsScene>(); }
    World& world() { return *world_; }

private:
    std::unique_ptr<World> world_;
};

}  // namespace eng::phys
