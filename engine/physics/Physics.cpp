/*
 * Moves dynamic bodies under gravity and tells listeners which pairs of bodies began, kept or
 * stopped overlapping. A step integrates first, then tests pairs and sorts them against touching_,
 * the pairs left by the previous step. Handlers run in the middle of that, so removal only marks a
 * body or listener dead while stepping_ is set, and purge() erases it once the step is over.
 * PhysicsScene drives the steps through an animator.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

namespace eng::phys {

Rect Body::worldShape(const Rect& shape) const {
    return {position_.x + shape.minX(), position_.y + shape.minY(), shape.size.width, shape.size.height};
}

// Tries every box of one body against every box of the other and stops at the first hit. A body
// without shapes overlaps nothing.
bool Body::overlaps(const Body& other) const {
    for (auto& mine : shapes_)
        for (auto& theirs : other.shapes_)
            if (worldShape(mine).intersects(other.worldShape(theirs))) return true;
    return false;
}

Body* World::addBody(Body::Type type, Vec2 position) {
    bodies_.push_back(std::make_unique<Body>(type, position));
    return bodies_.back().get();
}

Body* World::addEdgeBox(Vec2 centre, Size size, float border) {
    Body* box = addBody(Body::Type::Static, centre);
    float w = size.width, h = size.height, half = border / 2;
    // Each edge is centred on its side and runs half a border past both corners, so the corners
    // are filled. With width 100 and border 2, this one spans x from -51 to 51.
    box->addShape({-w / 2 - half, -h / 2 - half, w + border, border});  // bottom
    box->addShape({-w / 2 - half, h / 2 - half, w + border, border});   // top
    box->addShape({-w / 2 - half, -h / 2 - half, border, h + border});  // left
    box->addShape({w / 2 - half, -h / 2 - half, border, h + border});   // right
    return box;
}

// Outside a step the body is freed before this returns, so the caller's pointer dangles. A pointer
// not in the list changes nothing.
void World::removeBody(Body* body) {
    for (auto& b : bodies_)
        if (b.get() == body) b->dead_ = true;
    purge();
}

std::vector<Body*> World::bodies() const {
    std::vector<Body*> out;
    for (auto& b : bodies_)
        if (!b->dead_) out.push_back(b.get());
    return out;
}

uint64_t World::addContactListener(ContactListener listener) {
    listeners_.push_back(std::make_unique<Entry>(Entry{nextListener_, std::move(listener)}));
    return nextListener_++;
}

void World::removeContactListener(uint64_t id) {
    for (auto& e : listeners_)
        if (e->id == id) e->dead = true;
    purge();
}

void World::step(double dt) {
    stepping_ = true;
    float s = float(dt);
    for (auto& b : bodies_) {
        if (b->dead_ || b->type_ != Body::Type::Dynamic) continue;
        // Velocity changes first and the new value moves the body: from rest, gravity -98 and dt
        // 0.5 give velocity -49 and a move of -24.5 in this same step.
        b->velocity_ = b->velocity_ + gravity_ * s;
        b->position_ = b->position_ + b->velocity_ * s;
    }
    reportContacts();
    // Must be cleared before purge(), which returns at once while it is set.
    stepping_ = false;
    purge();
}

// Pairs are kept in the order of the body list, so a pair is found again by its two pointers.
void World::reportContacts() {
    std::vector<std::unique_ptr<Pair>> now;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        for (size_t j = i + 1; j < bodies_.size(); ++j) {
            Body* a = bodies_[i].get();
            Body* b = bodies_[j].get();
            if (a->dead_ || b->dead_) continue;
            if (a->type_ == Body::Type::Static && b->type_ == Body::Type::Static) continue;
            if (!a->overlaps(*b)) continue;
            auto was = std::find_if(touching_.begin(), touching_.end(),
                                    [&](const std::unique_ptr<Pair>& p) { return p && p->a == a && p->b == b; });
            if (was == touching_.end()) {
                now.push_back(std::make_unique<Pair>(Pair{a, b, begin({a, b})}));
            } else {
                if ((*was)->accepted) persist({a, b});
                // Moving the pair out leaves a null in touching_, which is why the search above
                // and the loop below test p first.
                now.push_back(std::move(*was));
            }
        }
    }
    // What remains was touching last step and no longer overlaps. Pairs with a removed body are
    // dropped without a separate call.
    for (auto& p : touching_)
        if (p && !p->a->dead_ && !p->b->dead_) separate({p->a, p->b});
    touching_ = std::move(now);
}

// Handlers may add or remove listeners; indices stay valid and entries stay where they are.
bool World::begin(const Contact& c) {
    bool accepted = true;
    for (size_t i = 0; i < listeners_.size(); ++i) {
        Entry& e = *listeners_[i];
        // A refusal does not end the loop: later listeners still hear of the contact, and one
        // false rejects it for all of them.
        if (!e.dead && e.handlers.begin && !e.handlers.begin(c)) accepted = false;
    }
    return accepted;
}

void World::persist(const Contact& c) {
    for (size_t i = 0; i < listeners_.size(); ++i) {
        Entry& e = *listeners_[i];
        if (e.dead) continue;
        bool solve = !e.handlers.preSolve || e.handlers.preSolve(c);
        // The dead flag is read again because preSolve may have removed this very listener.
        if (solve && !e.dead && e.handlers.postSolve) e.handlers.postSolve(c);
    }
}

void World::separate(const Contact& c) {
    for (size_t i = 0; i < listeners_.size(); ++i) {
        Entry& e = *listeners_[i];
        if (!e.dead && e.handlers.separate) e.handlers.separate(c);
    }
}

// Bodies and listeners removed during a step are freed after it.
void World::purge() {
    if (stepping_) return;
    // Pairs go first, since the test reads their bodies, which the next line frees.
    std::erase_if(touching_, [](const std::unique_ptr<Pair>& p) { return p->a->dead_ || p->b->dead_; });
    std::erase_if(bodies_, [](const std::unique_ptr<Body>& b) { return b->dead_; });
    std::erase_if(listeners_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

namespace {

// Steps the world with the scheduler. The world belongs to the scene, so stopping the scene's actions
// leaves it running.
class WorldStepper : public Animator {
public:
    explicit WorldStepper(World& world) : world_(world) {}
    void update(double dt) override { world_.step(dt); }
    void stop() override {}

private:
    World& world_;
};

}  // namespace

PhysicsScene::PhysicsScene(Vec2 gravity) : world_(std::make_unique<World>(gravity)) {
    addAnimator(std::make_unique<WorldStepper>(*world_));
}

}  // namespace eng::phys
