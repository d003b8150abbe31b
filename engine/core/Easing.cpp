/*
 * Holds the easing curves and the action that applies them. Eased keeps the step() of its base, so
 * the plain fraction of elapsed time goes through the curve and into the inner action's update();
 * the inner step() is not used.
 */
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/Action.h"

namespace eng {

namespace ease {

double exponentialInOut(double t) {
    // The curve only approaches its ends, so they are pinned.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (t < 0.5) return 0.5 * std::pow(2.0, 20 * t - 10);
    return 1 - 0.5 * std::pow(2.0, -20 * t + 10);
}

double bounceOut(double t) {
    // With these constants the first arc reaches 1 at T = 1 / 2.75, and the last arc ends at
    // 0.015625 + 0.984375 = 1.
    constexpr double k = 7.5625, w = 2.75;
    if (t < 1 / w) return k * t * t;
    if (t < 2 / w) {
        t -= 1.5 / w;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / w) {
        t -= 2.25 / w;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / w;
    return k * t * t + 0.984375;
}

double bounceInOut(double t) {
    // The bounce mirrored and halved: T = 0.25 gives (1 - 0.765625) / 2, about 0.117. Both halves
    // meet at 0.5.
    if (t < 0.5) return (1 - bounceOut(1 - 2 * t)) * 0.5;
    return bounceOut(2 * t - 1) * 0.5 + 0.5;
}

double cubicInOut(double t) {
    if (t < 0.5) return 4 * t * t * t;
    double u = 2 - 2 * t;
    return 1 - u * u * u / 2;
}

}  // namespace ease

namespace {

// Runs a finite action with its progress passed through CURVE.
class Eased : public Action {
public:
    using Curve = double (*)(double);
    Eased(act::Ptr inner, Curve curve) : inner_(std::move(inner)), curve_(curve) {
        if (!inner_) throw std::invalid_argument("act::ease*: the action is null");
        // Checked once, here: the base step() divides by the length, and an infinite one would
        // hold the fraction at 0.
        if (!std::isfinite(inner_->duration()))
            throw std::invalid_argument("act::ease*: wrap a finite action, not a repeatForever");
    }
    double duration() const override { return inner_->duration(); }
    void start(Node& target) override {
        Action::start(target);
        inner_->start(target);
    }
    void update(double t) override { inner_->update(curve_(t)); }
    std::unique_ptr<Action> clone() const override { return std::make_unique<Eased>(inner_->clone(), curve_); }

private:
    act::Ptr inner_;
    Curve curve_;
};

}  // namespace

namespace act {

Ptr easeExponentialInOut(Ptr action) { return std::make_unique<Eased>(std::move(action), ease::exponentialInOut); }
Ptr easeBounceInOut(Ptr action) { return std::make_unique<Eased>(std::move(action), ease::bounceInOut); }
Ptr easeCubicInOut(Ptr action) { return std::make_unique<Eased>(std::move(action), ease::cubicInOut); }

}  // namespace act

}  // namespace eng
