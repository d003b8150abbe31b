#pragma once
// Touch and key dispatch.
//
// One-by-one touch listeners are asked first, in priority order: fixed priorities below zero, then
// scene-graph listeners from the topmost drawn node down, then fixed priorities above zero. A listener
// whose touch-down answers true claims the touch and gets its moves and its lift or cancel; if it also
// swallows, no listener after it sees that touch. All-at-once listeners then get every touch no
// one-by-one listener swallowed. While a touch is down every other finger is ignored.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;  // design space
    Vec2 start;     // where it went down
    Vec2 previous;  // location at the previous event
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };
enum class Key { Back, Other };

// Returned by every add; pass it to remove().
struct ListenerId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

struct TouchHandlers {
    std::function<bool(const Touch&)> began;  // true claims the touch
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;
    bool swallow = false;
};

struct MultiTouchHandlers {
    std::function<void(const std::vector<Touch>&)> began, moved, ended, cancelled;
};

struct KeyHandlers {
    std::function<void(Key)> pressed, released;
};

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // Scene-graph priority: ordered by where NODE is drawn; asked only while NODE is running.
    ListenerId addTouchListener(Node* node, TouchHandlers handlers);
    // Fixed priority (not 0): below zero before the scene graph, above zero after it.
    ListenerId addTouchListener(int fixedPriority, TouchHandlers handlers);
    ListenerId addMultiTouchListener(Node* node, MultiTouchHandlers handlers);
    ListenerId addKeyListener(Node* node, KeyHandlers handlers);
    ListenerId addKeyListener(int fixedPriority, KeyHandlers handlers);

    // Safe during dispatch: the listener is skipped from then on and freed after the dispatch.
    void remove(ListenerId id);
    // Every listener, menus' and keyboards' included.
    void removeAll();
    // Called when a node is destroyed.
    void removeForNode(const Node* node);

    // Off while a scene transition runs: events are dropped. Turning it off also forgets the finger
    // that is down, since its lift may be dropped; the next touch-down after that is delivered.
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    // Delivers one touch event at a design point to the running scene ROOT's listeners.
    void dispatchTouch(Node* root, TouchPhase phase, int id, Vec2 location);
    void dispatchKey(Node* root, Key key, bool pressed);
    // A touch currently down, if any.
    bool touchDown() const;

    size_t listenerCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool enabled_ = true;
};

}  // namespace eng
