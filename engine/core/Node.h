#pragma once
// The scene graph. A parent owns its children; removing a node destroys it and everything under it,
// with its actions, timelines and event listeners. Screens keep plain pointers to nodes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Renderer.h"

namespace eng {

class Action;
class Renderer;

// Something the scheduler advances every tick while its node is running (timelines, particle emitters).
class Animator {
public:
    virtual ~Animator() = default;
    virtual void update(double dt) = 0;
    // Stops playing; the animator stays attached and can be played again.
    virtual void stop() = 0;
};

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

    // --- tree -------------------------------------------------------------------------------
    // Hands ownership of CHILD to this node at local z-order Z; returns the child.
    template <class T>
    T* addChild(std::unique_ptr<T> child, int z = 0) {
        T* raw = child.get();
        attach(std::unique_ptr<Node>(std::move(child)), z);
        return raw;
    }
    // Detaches this node and destroys it (and its subtree) at the next safe point, so a callback may
    // remove its own node. Does nothing for a node without a parent.
    void removeFromParent();
    void removeAllChildren();
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // First direct child named NAME, or null.
    Node* child(std::string_view name) const;
    // First node named NAME below this one, depth-first in child order, or null.
    Node* find(std::string_view name) const;
    // The scene this node is in (walking up), or null.
    class Scene* scene() const;
    // Changes whenever any node joins or leaves a parent, is renamed or reordered: a node looked up by
    // a path of names is still the one that path names while this is unchanged.
    static uint64_t treeRevision();

    // --- properties -------------------------------------------------------------------------
    const std::string& name() const { return name_; }
    void setName(std::string name);

    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    // Anchor in fractions of the content size: (0,0) bottom-left, (0.5,0.5) centre.
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a) { anchor_ = a; }
    Size contentSize() const { return size_; }
    void setContentSize(Size s) { size_ = s; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // Degrees, clockwise on screen.
    float rotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // 0..255; the drawn alpha is the product of this and every ancestor's opacity.
    int opacity() const { return opacity_; }
    void setOpacity(int o);
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    // Order among siblings; children below 0 are drawn before their parent. Ties keep insertion order.
    int localZ() const { return localZ_; }
    void setLocalZ(int z);
    // Draw order across the whole scene; higher is drawn later (on top). Default 0.
    float globalZ() const { return globalZ_; }
    void setGlobalZ(float z) { globalZ_ = z; }
    // Every ancestor and this node visible.
    bool visibleOnScreen() const;
    // Product of own and ancestors' opacity, 0..1.
    float displayedAlpha() const;

    // --- transforms -------------------------------------------------------------------------
    Affine nodeToParent() const;
    Affine nodeToWorld() const;
    Vec2 toNodeSpace(Vec2 world) const;
    Vec2 toWorldSpace(Vec2 local) const;
    // Content rectangle through the node's transform, in its parent's space. Empty at scale 0.
    Rect boundingBox() const;
    // The same in world (design) space.
    Rect worldBoundingBox() const;

    // --- actions ----------------------------------------------------------------------------
    // Starts ACTION on this node; it advances only while the node is running. Returns it.
    Action* runAction(std::unique_ptr<Action> action);
    // Stops every action and every animator (timelines stop playing and stay attached).
    void stopAllActions();
    void stopAction(Action* action);
    // Stops every action of this node and of every node below it; timelines and emitters go on.
    void stopActionsInSubtree();
    size_t runningActionCount() const;
    // Attaches an animator advanced with the actions; returns it. It lives as long as the node.
    template <class T>
    T* addAnimator(std::unique_ptr<T> a) {
        T* raw = a.get();
        animators_.push_back(std::move(a));
        registerWithScheduler();
        return raw;
    }

    // --- lifecycle --------------------------------------------------------------------------
    // In a scene on stage (the running scene or either scene of a running fade).
    bool isRunning() const { return running_; }
    // The node joined a scene on stage (also when added to a running parent).
    virtual void onEnter();
    // The entering transition of its scene has finished (at once when there is none).
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();

    // --- drawing ----------------------------------------------------------------------------
    // Draws this node alone (not its children) with WORLD transform and cascaded ALPHA (0..1).
    virtual void draw(Renderer& renderer, const Affine& world, float alpha) const;
    // Class name without namespace, for the trace and dumps ("Sprite", "MainMenu").
    std::string typeName() const;

    // Used by the scheduler: advance actions and animators by DT seconds.
    void stepActions(double dt);
    // Children sorted by local z (stable); kept sorted by the setters.
    void sortChildren();

private:
    friend class Engine;  // starts and ends scenes
    void attach(std::unique_ptr<Node> child, int z);
    std::unique_ptr<Node> detach(Node* child);
    void setTransitionFinishedRecursive();
    void registerWithScheduler();
    void setRunningRecursive(bool running);

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool visible_ = true;
    int opacity_ = 255;
    Color color_;
    int localZ_ = 0;
    float globalZ_ = 0;
    unsigned order_ = 0;  // insertion order among siblings
    bool running_ = false;
    bool transitionFinished_ = false;
    bool stepping_ = false;
    bool registered_ = false;
    std::vector<std::unique_ptr<Action>> actions_;
    std::vector<std::unique_ptr<Animator>> animators_;
};

}  // namespace eng
