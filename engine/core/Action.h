#pragma once
// Actions: timed changes run on a node. An action hands the time it did not use to the next one in its
// chain, so one step of 1.0 s gives the same result as a hundred steps of 0.01 s.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

class Node;

class Action {
public:
    virtual ~Action() = default;

    // Seconds the action lasts: 0 for instant actions, infinity for endless ones.
    virtual double duration() const = 0;
    // Binds the action to TARGET and resets its progress; reads start values from the target.
    virtual void start(Node& target);
    // Applies the progress fraction T in [0, 1]. Under an easing T may move back and forth.
    virtual void update(double t) = 0;
    // Advances by DT seconds. Returns the seconds it did not use: 0 while it still runs, the
    // remainder once it has finished.
    virtual double step(double dt);
    virtual std::unique_ptr<Action> clone() const = 0;

    bool done() const { return done_; }
    // Marks the action finished without applying anything more.
    void stop() { done_ = true; }
    Node* target() const { return target_; }

protected:
    friend class Node;  // stamps the frame it was run in
    Node* target_ = nullptr;
    // The engine frame in which the action was run; it is stepped from the next tick on, so a chain
    // started at time T (between ticks or inside one) ends at T plus its duration.
    uint64_t startFrame_ = 0;
    double elapsed_ = 0;
    bool done_ = false;
};

// Durations and elapsed times are compared with this tolerance, so that thirty steps of 1/30 s finish a
// 1 s action on the thirtieth step.
inline constexpr double kTimeEpsilon = 1e-6;
inline constexpr double kForever = std::numeric_limits<double>::infinity();

namespace act {

using Ptr = std::unique_ptr<Action>;

Ptr delay(double seconds);
Ptr call(std::function<void()> fn);
Ptr moveTo(double seconds, Vec2 to);
Ptr moveBy(double seconds, Vec2 delta);
Ptr scaleTo(double seconds, float scale);
Ptr scaleTo(double seconds, float sx, float sy);
Ptr fadeIn(double seconds);
Ptr fadeOut(double seconds);
Ptr fadeTo(double seconds, int opacity);
// For progress bars: percentage 0..100.
Ptr progressTo(double seconds, float percent);
Ptr fromTo(double seconds, float fromPercent, float toPercent);
Ptr show();
Ptr hide();
Ptr removeSelf();
Ptr sequence(std::vector<Ptr> actions);
template <class... A>
Ptr seq(A&&... a) {
    std::vector<Ptr> v;
    (v.push_back(std::forward<A>(a)), ...);
    return sequence(std::move(v));
}
Ptr repeatForever(Ptr action);
// An action made by MAKE when the chain reaches it, so what a chain does next may depend on what
// happened meanwhile; it then runs like any other, time carried over. Its length is unknown before,
// so it cannot be eased.
Ptr defer(std::function<Ptr()> make);
// Easings wrap a finite action (a sequence included) and reshape its progress.
Ptr easeExponentialInOut(Ptr action);
Ptr easeBounceInOut(Ptr action);
Ptr easeCubicInOut(Ptr action);

}  // namespace act

// Easing curves on [0, 1].
namespace ease {
double exponentialInOut(double t);
double bounceOut(double t);
double bounceInOut(double t);
double cubicInOut(double t);
}  // namespace ease

}  // namespace eng
