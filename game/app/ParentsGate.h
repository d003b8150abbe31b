#pragma once
// The parents' gate: before an address leaves the game (and, in kiosk mode, before it quits), a
// wordless task that needs a grown-up. Two sums of two two-digit numbers, one after the other, each
// answered (three digits) on a keypad of ten keys drawn alike, laid out anew each showing. A touch that
// does not lift on the key it went down on, a wrong digit, a touch beside the panel, the cross or the
// back key closes it, and the game goes on as it was. A spoken line asks the child to fetch a grown-up.
// Traced as "gate" with the address (or what it guards) and the step: "shown", "passed", "left".
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Engine.h"

namespace eng {
class Sprite;
}

class ParentsGate : public eng::Overlay {
public:
    static constexpr int kSums = 2;
    static constexpr int kAnswerDigits = 3;
    static constexpr int kKeys = 10;

    // Questions and places come from RANDOM; TRACED is the "gate" event's fields besides the step.
    ParentsGate(eng::Trace::Json traced, std::mt19937& random, std::function<void()> passed);
    ~ParentsGate() override;

    eng::Node& root() override { return *root_; }
    void touch(eng::TouchPhase phase, eng::Vec2 point) override;
    void backKey() override { leave(); }

    // The two numbers of the sum being asked, and its answer's digits (for tests and the measuring tool).
    std::array<int, 2> sum() const { return sums_[size_t(round_)]; }
    std::array<int, kAnswerDigits> answerDigits() const;

private:
    void build();
    void ask();
    void press(int digit);
    void pass();
    void leave();
    void close(const char* step);
    void traceStep(const char* step) const;
    eng::Sprite* keyAt(eng::Vec2 point) const;

    eng::Trace::Json traced_;
    std::function<void()> passed_;
    std::unique_ptr<eng::Node> root_;
    std::array<std::array<int, 2>, kSums> sums_{};
    std::array<int, kKeys> places_{};  // the digit on each keypad place
    eng::Node* panel_ = nullptr;
    eng::Sprite* close_ = nullptr;
    std::array<eng::Sprite*, kKeys> keys_{};  // by digit
    std::array<eng::Sprite*, 4> question_{};  // the two numbers' digits
    std::array<eng::Sprite*, kAnswerDigits> typed_{};
    std::array<eng::Sprite*, kSums> pips_{};
    eng::Sprite* held_ = nullptr;  // the key the touch went down on
    bool touchDown_ = false;
    int round_ = 0;
    int typedCount_ = 0;
    unsigned voice_ = 0;
    bool over_ = false;
};

namespace parentsGate {

// The seed of the engine's gate questions (headless runs fix it, so scripts repeat).
void seed(uint32_t seed);
// Opens URL once a grown-up passes the gate, or at once when the build setting "parentsGate" is off.
// An address the engine would not open shows no gate; while a gate is up a further one is dropped.
void openUrl(const std::string& url);
// Runs PASSED once a grown-up passes the gate (traced with "for": WHAT), or at once when it is off.
void ask(const std::string& what, std::function<void()> passed);

}  // namespace parentsGate
