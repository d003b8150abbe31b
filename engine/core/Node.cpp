/*
 * Keeps the scene tree: ownership, sibling order, transforms, and the enter and exit calls as
 * nodes go on and off stage. Joining and leaving go through attach and detach, which bump the
 * shared tree revision and pass the running state down the subtree. Removed nodes are handed to
 * the engine to destroy later. Running an action or adding an animator registers the node with the
 * scheduler; stepActions then advances both, and actions stopped meanwhile are erased after its
 * loops.
 */
#include "engine/core/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <typeinfo>

#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace eng {

namespace {
// One counter serves all parents, since only the relative order of siblings matters. A child
// attached again gets a new number and so goes last among equals.
unsigned nextOrder() {
    static unsigned counter = 0;
    return ++counter;
}

uint64_t g_treeRevision = 0;

bool drawnBefore(const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
    return a->localZ() < b->localZ();
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children go first so that every listener and scheduler entry below is gone before ours.
    children_.clear();
    // Nodes can exist without an engine. The scheduler entry outlives leaving the stage, so it is
    // taken out here.
    if (hasEngine()) {
        engine().events.removeForNode(this);
        if (registered_) engine().scheduler.remove(this);
    }
}

uint64_t Node::treeRevision() { return g_treeRevision; }

void Node::setName(std::string name) {
    name_ = std::move(name);
    ++g_treeRevision;
}

void Node::attach(std::unique_ptr<Node> child, int z) {
    ++g_treeRevision;
    Node* raw = child.get();
    raw->parent_ = this;
    raw->localZ_ = z;
    raw->order_ = nextOrder();
    // The binary search needs children_ already sorted. Landing after equals keeps insertion
    // order: a new z 0 among 0, 0, 5 goes in at index 2.
    auto at = std::upper_bound(children_.begin(), children_.end(), child, drawnBefore);
    children_.insert(at, std::move(child));
    // Entering comes after insertion, so handlers already see the parent. If the parent's
    // transition is over, the late child gets that call now too.
    if (running_) {
        raw->setRunningRecursive(true);
        if (transitionFinished_) raw->setTransitionFinishedRecursive();
    }
}

std::unique_ptr<Node> Node::detach(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    ++g_treeRevision;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    // The exit handlers run while parent_ is still set, so they can still walk up to the scene,
    // though the child has already left children_.
    if (owned->running_) owned->setRunningRecursive(false);
    owned->parent_ = nullptr;
    return owned;
}

void Node::removeFromParent() {
    if (!parent_) return;
    auto owned = parent_->detach(this);
    if (owned) engine().retire(std::move(owned));
}

void Node::removeAllChildren() {
    // Rereads the list each round, so a child added by an exit handler is removed as well.
    while (!children_.empty()) {
        auto owned = detach(children_.back().get());
        engine().retire(std::move(owned));
    }
}

Node* Node::child(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::find(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* below = c->find(name)) return below;
    }
    return nullptr;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setOpacity(int o) { opacity_ = std::clamp(o, 0, 255); }

void Node::setLocalZ(int z) {
    localZ_ = z;
    if (parent_) parent_->sortChildren();
}

void Node::sortChildren() {
    ++g_treeRevision;
    // order_ survives a change of z: raise the first of two equal siblings to 1 and it goes last;
    // set it back to 0 and it is first again.
    std::stable_sort(children_.begin(), children_.end(), [](auto& a, auto& b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->order_ < b->order_;
    });
}

bool Node::visibleOnScreen() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

float Node::displayedAlpha() const {
    float alpha = 1;
    for (const Node* n = this; n; n = n->parent_) alpha *= float(n->opacity_) / 255.0f;
    return alpha;
}

Affine Node::nodeToParent() const {
    // Rotation is clockwise on screen with y up, so the math angle is its negative.
    double radians = -double(rotation_) * std::numbers::pi / 180.0;
    float cs = float(std::cos(radians)), sn = float(std::sin(radians));
    Affine m;
    m.a = cs * scaleX_;
    m.b = sn * scaleX_;
    m.c = -sn * scaleY_;
    m.d = cs * scaleY_;
    float ax = anchor_.x * size_.width, ay = anchor_.y * size_.height;
    // Chosen so the anchor point lands on position_. Size 100x50, centre anchor, scale 2, no
    // rotation, position (300, 200): the offset is (200, 150), and the local point (50, 25) maps
    // to (300, 200).
    m.tx = position_.x - (m.a * ax + m.c * ay);
    m.ty = position_.y - (m.b * ax + m.d * ay);
    return m;
}

Affine Node::nodeToWorld() const { return parent_ ? parent_->nodeToWorld() * nodeToParent() : nodeToParent(); }

Vec2 Node::toNodeSpace(Vec2 world) const { return nodeToWorld().inverse().apply(world); }

Vec2 Node::toWorldSpace(Vec2 local) const { return nodeToWorld().apply(local); }

Rect Node::boundingBox() const { return nodeToParent().applyRect({0, 0, size_.width, size_.height}); }

Rect Node::worldBoundingBox() const { return nodeToWorld().applyRect({0, 0, size_.width, size_.height}); }

// The returned pointer dangles once the action is done and erased, which can happen at the end of
// a step.
Action* Node::runAction(std::unique_ptr<Action> action) {
    Action* raw = action.get();
    raw->start(*this);
    raw->startFrame_ = hasEngine() ? engine().frame() : 0;
    actions_.push_back(std::move(action));
    registerWithScheduler();
    return raw;
}

void Node::stopAllActions() {
    for (auto& a : actions_) a->stop();
    for (auto& a : animators_) a->stop();
    // While stepping, the loop in stepActions still holds these; it drops them when it ends.
    if (!stepping_) actions_.clear();
}

void Node::stopAction(Action* action) {
    for (auto& a : actions_)
        if (a.get() == action) a->stop();
    // Also drops other actions that have finished; during a step the erase is left to stepActions.
    if (!stepping_) std::erase_if(actions_, [](auto& a) { return a->done(); });
}

void Node::stopActionsInSubtree() {
    for (auto& a : actions_) a->stop();
    if (!stepping_) actions_.clear();
    for (auto& child : children_) child->stopActionsInSubtree();
}

size_t Node::runningActionCount() const {
    return size_t(std::count_if(actions_.begin(), actions_.end(), [](auto& a) { return !a->done(); }));
}

void Node::stepActions(double dt) {
    stepping_ = true;
    // Actions run during this tick wait for the next one.
    const uint64_t frame = hasEngine() ? engine().frame() : 0;
    // Handlers may append actions and reallocate the vector, so the count is fixed first and
    // elements are reached by index.
    const size_t actionCount = actions_.size();
    for (size_t i = 0; i < actionCount; ++i) {
        Action* a = actions_[i].get();
        if (!a->done() && a->startFrame_ != frame) a->step(dt);
    }
    const size_t animatorCount = animators_.size();
    for (size_t i = 0; i < animatorCount; ++i) animators_[i]->update(dt);
    stepping_ = false;
    std::erase_if(actions_, [](auto& a) { return a->done(); });
}

void Node::registerWithScheduler() {
    if (registered_ || !hasEngine()) return;
    engine().scheduler.add(this);
    registered_ = true;
}

// Parents enter before their children and exit after them. running_ is set before onEnter so that
// a child added there enters through attach; the check in the loop then keeps it from entering
// twice.
void Node::setRunningRecursive(bool running) {
    if (running) {
        running_ = true;
        onEnter();
        // By index: an enter handler may add children, which enter through attach().
        for (size_t i = 0; i < children_.size(); ++i)
            if (!children_[i]->running_) children_[i]->setRunningRecursive(true);
    } else {
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i]->running_) children_[i]->setRunningRecursive(false);
        running_ = false;
        // Cleared so that the finish call comes again the next time the node goes on stage.
        transitionFinished_ = false;
        onExit();
    }
}

void Node::setTransitionFinishedRecursive() {
    // Set before the handler so that a child added there is told through attach, and the loop
    // skips it.
    transitionFinished_ = true;
    onEnterTransitionDidFinish();
    for (size_t i = 0; i < children_.size(); ++i)
        if (!children_[i]->transitionFinished_) children_[i]->setTransitionFinishedRecursive();
}

void Node::onEnter() {}
void Node::onEnterTransitionDidFinish() {}
void Node::onExit() {}

void Node::draw(Renderer&, const Affine&, float) const {}

std::string Node::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangled buffer is malloc'd and ours to free; null is harmless here. With the namespace
    // cut, eng::Sprite gives Sprite.
    std::free(demangled);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace eng
