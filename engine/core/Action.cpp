/*
 * Supplies the clock of an action and the actions behind the act functions other than the easings.
 * step() adds up time and turns it into a fraction for update(), which works on the target node;
 * start() has to come first, since it binds that node and captures the start values. Sequence,
 * RepeatForever and Deferred override step() to pass unused seconds on between the actions they
 * own. An easing drives update() directly, so Sequence handles both ways of being run.
 */
#include "engine/core/Action.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/Node.h"
#include "engine/core/ProgressBar.h"

namespace eng {

void Action::start(Node& target) {
    target_ = &target;
    elapsed_ = 0;
    done_ = false;
}

double Action::step(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    double d = duration();
    // For DT of 0 or more, a length of 0 ends here on the first step, so the division below does
    // not meet a zero. With a length of 0.5, a step of 0.7 applies the full change and returns
    // 0.2.
    if (elapsed_ >= d - kTimeEpsilon) {
        update(1);
        done_ = true;
        // The tolerance can end the action up to 1e-6 s early, which would make the remainder
        // negative.
        return std::max(0.0, elapsed_ - d);
    }
    update(elapsed_ / d);
    return 0;
}

namespace {

double lerp(double from, double to, double t) { return from + (to - from) * t; }

// Base of the actions that take time: they keep their duration.
class Timed : public Action {
public:
    // A negative length becomes 0, which makes the action finish on its first step.
    explicit Timed(double seconds) : seconds_(std::max(0.0, seconds)) {}
    double duration() const override { return seconds_; }

protected:
    double seconds_;
};

class Delay : public Timed {
public:
    using Timed::Timed;
    void update(double) override {}
    std::unique_ptr<Action> clone() const override { return std::make_unique<Delay>(seconds_); }
};

// Instant actions run once, at the step they are reached, and use no time.
class Instant : public Action {
public:
    double duration() const override { return 0; }
};

class Call : public Instant {
public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    void update(double) override {
        if (fn_) fn_();
    }
    std::unique_ptr<Action> clone() const override { return std::make_unique<Call>(fn_); }

private:
    std::function<void()> fn_;
};

class SetVisible : public Instant {
public:
    explicit SetVisible(bool visible) : visible_(visible) {}
    void update(double) override { target_->setVisible(visible_); }
    std::unique_ptr<Action> clone() const override { return std::make_unique<SetVisible>(visible_); }

private:
    bool visible_;
};

class RemoveSelf : public Instant {
public:
    void update(double) override { target_->removeFromParent(); }
    std::unique_ptr<Action> clone() const override { return std::make_unique<RemoveSelf>(); }
};

class Move : public Timed {
public:
    // With RELATIVE, TO is a delta from where the node stands when the action starts. A relative move
    // adds only its own progress, so a node placed elsewhere meanwhile (a swaying hint hand moved to
    // the next target) goes on moving from its new place.
    Move(double seconds, Vec2 to, bool relative) : Timed(seconds), to_(to), relative_(relative) {}
    void start(Node& target) override {
        Timed::start(target);
        from_ = target.position();
        delta_ = relative_ ? to_ : to_ - from_;
        // A rerun has to count from zero again: with the old total left here, the first update of
        // a second round would pull the node back by almost the whole delta.
        applied_ = {};
    }
    void update(double t) override {
        // For a relative move of 10 units, T = 0.3 adds 3 and T = 0.5 then adds 2; if an easing
        // goes back to 0.4, the node moves by -1.
        Vec2 progress = delta_ * float(t);
        if (relative_)
            target_->setPosition(target_->position() + (progress - applied_));
        else
            target_->setPosition(from_ + progress);
        applied_ = progress;
    }
    std::unique_ptr<Action> clone() const override { return std::make_unique<Move>(seconds_, to_, relative_); }

private:
    Vec2 to_, from_, delta_, applied_;
    bool relative_;
};

class Scale : public Timed {
public:
    Scale(double seconds, float sx, float sy) : Timed(seconds), toX_(sx), toY_(sy) {}
    void start(Node& target) override {
        Timed::start(target);
        fromX_ = target.scaleX();
        fromY_ = target.scaleY();
    }
    void update(double t) override {
        target_->setScale(float(lerp(fromX_, toX_, t)), float(lerp(fromY_, toY_, t)));
    }
    std::unique_ptr<Action> clone() const override { return std::make_unique<Scale>(seconds_, toX_, toY_); }

private:
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

class Fade : public Timed {
public:
    Fade(double seconds, int to) : Timed(seconds), to_(to) {}
    void start(Node& target) override {
        Timed::start(target);
        from_ = target.opacity();
    }
    // Computed from the start value each time, so rounding does not add up over the steps. From
    // 255 to 0, T = 0.5 gives 127.5, which rounds to 128.
    void update(double t) override { target_->setOpacity(int(std::lround(lerp(from_, to_, t)))); }
    std::unique_ptr<Action> clone() const override { return std::make_unique<Fade>(seconds_, to_); }

private:
    int to_, from_ = 255;
};

class Progress : public Timed {
public:
    // Without FROM the bar starts from its current percentage.
    Progress(double seconds, std::optional<float> from, float to) : Timed(seconds), fromArg_(from), to_(to) {}
    void start(Node& target) override {
        // The check comes before the base start(), so a node of another type throws without being
        // bound. Later in a sequence, that happens when the chain gets here, not when it is built.
        bar_ = dynamic_cast<ProgressBar*>(&target);
        if (!bar_) throw std::logic_error("progressTo/fromTo run on an eng::ProgressBar; '" + target.name() +
                                          "' is a " + target.typeName());
        Timed::start(target);
        from_ = fromArg_.value_or(bar_->percentage());
    }
    void update(double t) override { bar_->setPercentage(float(lerp(from_, to_, t))); }
    std::unique_ptr<Action> clone() const override { return std::make_unique<Progress>(seconds_, fromArg_, to_); }

private:
    std::optional<float> fromArg_;
    float to_, from_ = 0;
    ProgressBar* bar_ = nullptr;
};

// Runs its children one after another. Stepped, each child hands its unused time to the next; updated
// (under an easing), the fraction is mapped onto the children, finished ones applied fully.
class Sequence : public Action {
public:
    explicit Sequence(std::vector<act::Ptr> children) : children_(std::move(children)) {
        for (auto& c : children_)
            if (!c) throw std::invalid_argument("act::sequence: a child action is null");
    }
    double duration() const override {
        double total = 0;
        for (auto& c : children_) total += c->duration();
        return total;
    }
    void start(Node& target) override {
        Action::start(target);
        current_ = 0;
        // Forgetting which children ran lets a repeated sequence start them anew, with fresh start
        // values and cleared done flags.
        started_ = 0;
        if (!children_.empty()) startChild(0);
    }
    double step(double dt) override {
        if (done_) return dt;
        while (current_ < children_.size()) {
            // With children of 0.3 s and 0.5 s, a step of 0.4 leaves 0.1 after the first, which
            // the second then uses. An instant hands on the whole DT.
            dt = children_[current_]->step(dt);
            // A child may stop the whole chain (stopAllActions from a call).
            if (done_ || !children_[current_]->done()) return 0;
            if (++current_ < children_.size()) startChild(current_);
        }
        done_ = true;
        return dt;
    }
    // Moves the chain to a fraction, forwards or backwards. Take a move of 0.4 s, a call and a
    // move of 0.6 s: T = 0.5 completes the first move, fires the call and puts the last move at
    // 0.1 / 0.6. Going back to T = 0.3 resets the last move to its start, leaves the call alone
    // and puts the first at 0.75.
    void update(double t) override {
        double at = t * duration();
        size_t reached = childAt(at);
        if (reached < current_) {
            // CURRENT_ equals the child count once the end was reached, hence the min. Later
            // children are undone before earlier ones, so where two change the same value, the
            // earlier one has the last word.
            for (size_t i = std::min(current_, children_.size() - 1); i > reached; --i) rewind(i);
        } else {
            for (size_t i = current_; i < reached; ++i) finish(i);
        }
        current_ = reached;
        // A child still in progress takes time: instants are complete as soon as they are reached.
        if (reached < children_.size()) {
            startChild(reached);
            double begin = beginOf(reached);
            // The child found here has a length above 0, so the division holds; AT may lie a
            // tolerance before BEGIN, which the clamp turns into 0.
            children_[reached]->update(std::clamp((at - begin) / children_[reached]->duration(), 0.0, 1.0));
        }
    }
    std::unique_ptr<Action> clone() const override {
        std::vector<act::Ptr> copies;
        for (auto& c : children_) copies.push_back(c->clone());
        return std::make_unique<Sequence>(std::move(copies));
    }

private:
    // Children start when they are reached, so that they read the values their predecessors left.
    void startChild(size_t i) {
        while (started_ <= i) children_[started_++]->start(*target_);
    }
    double beginOf(size_t i) const {
        double begin = 0;
        for (size_t k = 0; k < i; ++k) begin += children_[k]->duration();
        return begin;
    }
    // Index of the first child not yet complete at time AT, or the child count.
    size_t childAt(double at) const {
        double end = 0;
        for (size_t i = 0; i < children_.size(); ++i) {
            end += children_[i]->duration();
            // An instant adds nothing to END, so it is passed together with the child before it.
            if (at < end - kTimeEpsilon) return i;
        }
        return children_.size();
    }
    // Instants fire once per run; timed children are applied fully each time the fraction passes them.
    void finish(size_t i) {
        startChild(i);
        Action& c = *children_[i];
        if (c.duration() > 0) {
            c.update(1);
        } else if (!c.done()) {
            c.update(1);
            // update() does not set the done flag, so it is set here to keep the instant from
            // firing when the fraction passes it again.
            c.stop();
        }
    }
    void rewind(size_t i) {
        if (i < started_ && children_[i]->duration() > 0) children_[i]->update(0);
    }

    std::vector<act::Ptr> children_;
    size_t current_ = 0;
    // Children below this index have been started in the current run.
    size_t started_ = 0;
};

class RepeatForever : public Action {
public:
    explicit RepeatForever(act::Ptr inner) : inner_(std::move(inner)) {
        if (!inner_) throw std::invalid_argument("act::repeatForever: the action is null");
    }
    // Infinity keeps it, and a sequence that holds it, from being accepted by an easing.
    double duration() const override { return kForever; }
    void start(Node& target) override {
        Action::start(target);
        inner_->start(target);
    }
    // Each finished round hands its leftover to the next; an action that takes no time runs once a step.
    double step(double dt) override {
        if (done_) return dt;
        double left = inner_->step(dt);
        // A round of 0.3 s under a step of 1.0 leaves 0.7, 0.4 and 0.1, and the fourth round
        // begins with that 0.1. Without the length check, an inner action of no time would return
        // the same remainder forever and the loop would not end.
        while (inner_->done() && !done_) {
            inner_->start(*target_);
            if (left <= 0 || inner_->duration() <= kTimeEpsilon) break;
            left = inner_->step(left);
        }
        return 0;
    }
    void update(double) override {}
    std::unique_ptr<Action> clone() const override { return std::make_unique<RepeatForever>(inner_->clone()); }

private:
    act::Ptr inner_;
};

class Deferred : public Action {
public:
    explicit Deferred(std::function<act::Ptr()> make) : make_(std::move(make)) {}
    double duration() const override { return made_ ? made_->duration() : kForever; }
    void start(Node& target) override {
        Action::start(target);
        // Runs on each start, so under repeatForever every round can get a different action. An
        // empty MAKE or a null result becomes a zero delay, which lets the chain go on.
        made_ = make_ ? make_() : nullptr;
        if (!made_) made_ = act::delay(0);
        made_->start(target);
    }
    double step(double dt) override {
        if (done_) return dt;
        double left = made_->step(dt);
        if (made_->done()) done_ = true;
        return left;
    }
    void update(double t) override { made_->update(t); }
    // Copies the maker, not the action it made, so the clone decides anew.
    std::unique_ptr<Action> clone() const override { return std::make_unique<Deferred>(make_); }

private:
    std::function<act::Ptr()> make_;
    act::Ptr made_;
};

}  // namespace

namespace act {

Ptr delay(double seconds) { return std::make_unique<Delay>(seconds); }
Ptr call(std::function<void()> fn) { return std::make_unique<Call>(std::move(fn)); }
Ptr moveTo(double seconds, Vec2 to) { return std::make_unique<Move>(seconds, to, false); }
Ptr moveBy(double seconds, Vec2 delta) { return std::make_unique<Move>(seconds, delta, true); }
Ptr scaleTo(double seconds, float scale) { return std::make_unique<Scale>(seconds, scale, scale); }
Ptr scaleTo(double seconds, float sx, float sy) { return std::make_unique<Scale>(seconds, sx, sy); }
// Starts from the opacity the node has by then, not from 0.
Ptr fadeIn(double seconds) { return std::make_unique<Fade>(seconds, 255); }
Ptr fadeOut(double seconds) { return std::make_unique<Fade>(seconds, 0); }
Ptr fadeTo(double seconds, int opacity) { return std::make_unique<Fade>(seconds, std::clamp(opacity, 0, 255)); }
Ptr progressTo(double seconds, float percent) { return std::make_unique<Progress>(seconds, std::nullopt, percent); }
Ptr fromTo(double seconds, float fromPercent, float toPercent) {
    return std::make_unique<Progress>(seconds, fromPercent, toPercent);
}
Ptr show() { return std::make_unique<SetVisible>(true); }
Ptr hide() { return std::make_unique<SetVisible>(false); }
Ptr removeSelf() { return std::make_unique<RemoveSelf>(); }
Ptr sequence(std::vector<Ptr> actions) { return std::make_unique<Sequence>(std::move(actions)); }
Ptr repeatForever(Ptr action) { return std::make_unique<RepeatForever>(std::move(action)); }
Ptr defer(std::function<Ptr()> make) { return std::make_unique<Deferred>(std::move(make)); }

}  // namespace act

}  // namespace eng
