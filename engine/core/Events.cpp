/*
 * Stores touch and key listeners and delivers each event to them in priority order. The add
 * methods put a Listener into Impl; the dispatch methods take an ordered snapshot of the matching
 * listeners and call their handlers. A touch-down sets the claimed flag, and the later moves and
 * lift find their one-by-one listeners by that flag. Handlers may add or remove listeners while
 * they run, so removal marks a listener dead and purge() frees it once dispatching is back at
 * zero.
 */
#include "engine/core/Events.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "engine/core/DrawList.h"
#include "engine/core/Node.h"

namespace eng {

namespace {

enum class Kind { OneByOne, AllAtOnce, Keys };

struct Listener {
    uint64_t id = 0;
    Kind kind = Kind::OneByOne;
    const Node* node = nullptr;  // scene-graph priority when set
    int fixed = 0;               // fixed priority otherwise
    TouchHandlers touch;
    MultiTouchHandlers multi;
    KeyHandlers keys;
    bool dead = false;     // removed; freed once no dispatch runs
    bool claimed = false;  // claimed the touch that is down
};

}  // namespace

struct EventDispatcher::Impl {
    // Held by pointer so that a Listener keeps its address when a handler adds another and the
    // vector grows; ordered() hands out raw pointers.
    std::vector<std::unique_ptr<Listener>> listeners;  // in registration order
    // Starts at 1, so a default ListenerId, whose value is 0, matches no listener in remove().
    uint64_t nextId = 1;
    // A depth rather than a flag: a handler may dispatch again, and the inner dispatch must not
    // free listeners the outer one still points to.
    int dispatching = 0;
    std::optional<Touch> down;  // the one finger followed

    ListenerId add(std::unique_ptr<Listener> l) {
        l->id = nextId++;
        ListenerId id{l->id};
        listeners.push_back(std::move(l));
        return id;
    }

    // Listeners removed during a dispatch stay allocated until the outermost dispatch ends.
    void purge() {
        if (dispatching > 0) return;
        std::erase_if(listeners, [](const std::unique_ptr<Listener>& l) { return l->dead; });
    }

    // The dead test comes first because a destroyed node's listeners are marked dead while their
    // node pointer dangles. The dispatch loops ask this just before each call, since an earlier
    // handler may have removed the listener or taken its node off the stage.
    bool askable(const Listener& l) const { return !l.dead && (!l.node || l.node->isRunning()); }

    // Live listeners of KIND in priority order: fixed below zero ascending, then the scene graph from
    // the topmost drawn node down, then fixed above zero ascending. Ties keep registration order.
    std::vector<Listener*> ordered(Kind kind, const Node* root) const {
        // Fixed priorities 3, -1 and -5 plus listeners on a back and a front node come out as -5,
        // -1, front, back, 3.
        std::vector<Listener*> negative, positive;
        std::unordered_map<const Node*, std::vector<Listener*>> byNode;
        for (auto& l : listeners) {
            if (l->dead || l->kind != kind) continue;
            if (l->node)
                byNode[l->node].push_back(l.get());
            else
                (l->fixed < 0 ? negative : positive).push_back(l.get());
        }
        auto byPriority = [](const Listener* a, const Listener* b) { return a->fixed < b->fixed; };
        std::stable_sort(negative.begin(), negative.end(), byPriority);
        std::stable_sort(positive.begin(), positive.end(), byPriority);

        std::vector<Listener*> out = std::move(negative);
        // Without a root, or for a node missing from the draw order, scene-graph listeners are
        // left out.
        if (root && !byNode.empty()) {
            std::vector<const Node*> drawOrder;
            collectDrawOrder(*root, drawOrder);
            for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
                auto found = byNode.find(*it);
                if (found != byNode.end()) out.insert(out.end(), found->second.begin(), found->second.end());
            }
        }
        out.insert(out.end(), positive.begin(), positive.end());
        return out;
    }

    // Clears the claims of the previous touch, then asks the one-by-one listeners until a
    // swallowing one claims. A claim without swallowing lets the asking go on, so one touch can
    // have several claimers.
    void began(const Node* root, const Touch& touch) {
        for (auto& l : listeners) l->claimed = false;
        bool swallowed = false;
        for (Listener* l : ordered(Kind::OneByOne, root)) {
            if (!askable(*l) || !l->touch.began) continue;
            if (!l->touch.began(touch)) continue;
            l->claimed = true;
            if (l->touch.swallow) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) deliverAll(root, TouchPhase::Began, touch);
    }

    // Moves, lifts and cancels go to the claimers only; a swallowing claimer hides the touch from the rest.
    void follow(const Node* root, TouchPhase phase, const Touch& touch) {
        bool swallowed = false;
        for (Listener* l : ordered(Kind::OneByOne, root)) {
            if (!l->claimed || !askable(*l)) continue;
            auto& handler = phase == TouchPhase::Moved ? l->touch.moved
                            : phase == TouchPhase::Ended ? l->touch.ended
                                                         : l->touch.cancelled;
            if (handler) handler(touch);
            if (l->touch.swallow) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) deliverAll(root, phase, touch);
    }

    void deliverAll(const Node* root, TouchPhase phase, const Touch& touch) {
        // The handlers take a list, but with one finger followed it holds exactly one touch.
        std::vector<Touch> touches{touch};
        for (Listener* l : ordered(Kind::AllAtOnce, root)) {
            if (!askable(*l)) continue;
            auto& handler = phase == TouchPhase::Began   ? l->multi.began
                            : phase == TouchPhase::Moved ? l->multi.moved
                            : phase == TouchPhase::Ended ? l->multi.ended
                                                         : l->multi.cancelled;
            if (handler) handler(touches);
        }
    }
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}
EventDispatcher::~EventDispatcher() = default;

ListenerId EventDispatcher::addTouchListener(Node* node, TouchHandlers handlers) {
    auto l = std::make_unique<Listener>();
    l->node = node;
    l->touch = std::move(handlers);
    return impl_->add(std::move(l));
}

ListenerId EventDispatcher::addTouchListener(int fixedPriority, TouchHandlers handlers) {
    auto l = std::make_unique<Listener>();
    l->fixed = fixedPriority;
    l->touch = std::move(handlers);
    return impl_->add(std::move(l));
}

ListenerId EventDispatcher::addMultiTouchListener(Node* node, MultiTouchHandlers handlers) {
    auto l = std::make_unique<Listener>();
    l->kind = Kind::AllAtOnce;
    l->node = node;
    l->multi = std::move(handlers);
    return impl_->add(std::move(l));
}

ListenerId EventDispatcher::addKeyListener(Node* node, KeyHandlers handlers) {
    auto l = std::make_unique<Listener>();
    l->kind = Kind::Keys;
    l->node = node;
    l->keys = std::move(handlers);
    return impl_->add(std::move(l));
}

ListenerId EventDispatcher::addKeyListener(int fixedPriority, KeyHandlers handlers) {
    auto l = std::make_unique<Listener>();
    l->kind = Kind::Keys;
    l->fixed = fixedPriority;
    l->keys = std::move(handlers);
    return impl_->add(std::move(l));
}

void EventDispatcher::remove(ListenerId id) {
    for (auto& l : impl_->listeners)
        if (l->id == id.value) l->dead = true;
    impl_->purge();
}

void EventDispatcher::removeAll() {
    for (auto& l : impl_->listeners) l->dead = true;
    impl_->purge();
}

void EventDispatcher::removeForNode(const Node* node) {
    // Fixed-priority listeners have a null node, so a null argument would otherwise remove all of
    // them.
    if (!node) return;
    for (auto& l : impl_->listeners)
        if (l->node == node) l->dead = true;
    impl_->purge();
}

void EventDispatcher::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) impl_->down.reset();
}

void EventDispatcher::dispatchTouch(Node* root, TouchPhase phase, int id, Vec2 location) {
    if (!enabled_) return;
    Impl& d = *impl_;
    if (phase == TouchPhase::Began) {
        // One finger at a time: while one is down every other finger is ignored.
        if (d.down) return;
        // Location, start and previous begin at the same point. A finger down at (10, 10) that
        // moves to (15, 10) then has previous (10, 10), location (15, 10) and start still (10,
        // 10).
        d.down = Touch{id, location, location, location};
    } else {
        if (!d.down || d.down->id != id) return;
        d.down->previous = d.down->location;
        d.down->location = location;
    }
    // A copy, since down may be cleared before or during delivery, here or by a handler calling
    // setEnabled(false). Clearing it first also means touchDown() is already false inside lift and
    // cancel handlers.
    Touch touch = *d.down;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) d.down.reset();

    ++d.dispatching;
    if (phase == TouchPhase::Began)
        d.began(root, touch);
    else
        d.follow(root, phase, touch);
    --d.dispatching;
    d.purge();
}

void EventDispatcher::dispatchKey(Node* root, Key key, bool pressed) {
    if (!enabled_) return;
    Impl& d = *impl_;
    ++d.dispatching;
    // No key handler can stop the event, so each askable listener in the snapshot gets it.
    for (Listener* l : d.ordered(Kind::Keys, root)) {
        if (!d.askable(*l)) continue;
        auto& handler = pressed ? l->keys.pressed : l->keys.released;
        if (handler) handler(key);
    }
    --d.dispatching;
    d.purge();
}

bool EventDispatcher::touchDown() const { return impl_->down.has_value(); }

// Listeners removed during a dispatch are still stored but no longer counted.
size_t EventDispatcher::listenerCount() const {
    return size_t(std::count_if(impl_->listeners.begin(), impl_->listeners.end(),
                                [](const std::unique_ptr<Listener>& l) { return !l->dead; }));
}

}  // namespace eng
