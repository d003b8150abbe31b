/*
 * Puts a two-sum quiz between a request and the action it guards. The functions in parentsGate
 * either act at once or go through show, which hands the engine an overlay holding the action as a
 * callback. The engine's touches then lead from touch to press, which moves on to the next digit,
 * the next sum or pass, while a mistake leads to leave. Both endings go through close, and pass
 * alone runs the callback. The random generator lives in the engine's module state, so successive
 * gates continue one sequence, which seed restarts.
 */
#include "app/ParentsGate.h"

#include <algorithm>

#include "app/BuildSettings.h"
#include "app/Keys.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Sprite.h"

namespace {

using eng::Sprite;
using eng::Vec2;

constexpr Vec2 kCentre{480, 320};
constexpr Vec2 kLockPlace{226, 502};
constexpr Vec2 kClosePlace{756, 506};
// The sum's row: two digits, plus, two digits, equals, three answer boxes (x of each).
constexpr float kRowY = 440;
// x of the tens digit, then of the ones digit.
constexpr float kFirstNumber[] = {282, 314};
constexpr float kPlusX = 368;
constexpr float kSecondNumber[] = {422, 454};
constexpr float kEqualsX = 508;
constexpr float kBoxes[] = {568, 622, 676};
constexpr float kPipY = 378;
constexpr float kPipStep = 36;
// The keypad: two rows of five.
constexpr float kKeyStep = 104;
constexpr float kKeyRows[] = {282, 170};
constexpr const char* kVoice = "gate/askGrownUp.mp3";

// Two two-digit numbers whose sum has three digits, with a carry in the ones, so it takes working out.
// The first never ends in 0, so a second ending in 9 always carries and the draws end.
std::array<int, 2> makeSum(std::mt19937& random) {
    int a = 0, b = 0;
    do a = std::uniform_int_distribution<int>(23, 89)(random);
    while (a % 10 == 0);
    // The lower bound 101 - a keeps the sum above 100, and the loop insists on the carry. With a =
    // 23, b is drawn from 78 to 89 and only 78, 79, 87, 88 and 89 pass, giving sums from 101 to
    // 112. The largest possible sum is 89 + 89 = 178, so three answer boxes are enough.
    do b = std::uniform_int_distribution<int>(std::max(23, 101 - a), 89)(random);
    while (a % 10 + b % 10 < 10);
    return {a, b};
}

std::string digitImage(int digit) { return "gate/digit" + std::to_string(digit) + ".png"; }

Sprite* addPicture(eng::Node& parent, const std::string& file, Vec2 at, const std::string& name, int z) {
    auto sprite = Sprite::create(file);
    sprite->setPosition(at);
    sprite->setName(name);
    return parent.addChild(std::move(sprite), z);
}

// A picture the grown-up touches or reads: the gate cannot work without it.
Sprite* addRequired(eng::Node& parent, const std::string& file, Vec2 at, const std::string& name, int z) {
    Sprite* sprite = addPicture(parent, file, at, name, z);
    eng::requirePicture(*sprite);
    return sprite;
}

Sprite* addDigitOn(Sprite& holder, int digit) {
    eng::Size s = holder.contentSize();
    return addRequired(holder, digitImage(digit), {s.width / 2, s.height / 2}, "digit", 1);
}

bool inside(const eng::Node& node, Vec2 point) {
    return node.visibleOnScreen() && node.worldBoundingBox().contains(point);
}

struct GateState {
    std::mt19937 random{std::random_device{}()};
};

GateState& state() { return eng::engine().moduleState<GateState>(); }

// Anything but an exact "off" keeps the gate, an unset setting included.
bool gateOn() { return !build::off(build::kParentsGate); }

void show(eng::Trace::Json traced, std::function<void()> passed) {
    auto& engine = eng::engine();
    // This holds for an overlay of whatever kind. The dropped request's callback is discarded
    // without being run.
    if (engine.overlay()) {
        engine.log.debug("Gate", "a parents' gate is already up; dropping " + traced.dump());
        return;
    }
    engine.showOverlay(std::make_unique<ParentsGate>(std::move(traced), state().random, std::move(passed)));
}

}  // namespace

// The order matters: build reads places_ to lay out the keys, and ask changes sprites that build
// has made. The sums are drawn before the shuffle from the same generator, so swapping the two
// would change what a fixed seed shows.
ParentsGate::ParentsGate(eng::Trace::Json traced, std::mt19937& random, std::function<void()> passed)
    : traced_(std::move(traced)), passed_(std::move(passed)), root_(eng::Node::create()) {
    for (auto& sum : sums_) sum = makeSum(random);
    for (int i = 0; i < kKeys; ++i) places_[size_t(i)] = i;
    std::shuffle(places_.begin(), places_.end(), random);
    build();
    ask();
    traceStep("shown");
    // With the sound off voice_ stays 0, which close takes to mean that there is nothing to stop.
    if (keys::soundState.get()) voice_ = eng::engine().audio().playEffect(kVoice, false);
}

ParentsGate::~ParentsGate() = default;

void ParentsGate::build() {
    root_->setName("parentsGate");
    auto* shade = addPicture(*root_, "gate/shade.png", kCentre, "gateShade", 0);
    eng::Size s = shade->contentSize();
    // Stretches the shade over the whole design area, each axis by its own factor. The test avoids
    // a division by zero when the picture has no size.
    if (s.width > 0 && s.height > 0) shade->setScale(eng::kDesignSize.width / s.width, eng::kDesignSize.height / s.height);
    panel_ = addRequired(*root_, "gate/panel.png", kCentre, "gatePanel", 1);
    addPicture(*root_, "gate/lock.png", kLockPlace, "gateLock", 2);

    // question_ holds tens and ones of the first number at 0 and 1, and of the second at 2 and 3.
    // ask fills it in that order. The zeros set here are placeholders until then.
    for (int i = 0; i < 2; ++i) {
        std::string n = std::to_string(i + 1);
        question_[size_t(i)] = addRequired(*root_, digitImage(0), {kFirstNumber[i], kRowY}, "gateA" + n, 2);
        question_[size_t(i + 2)] = addRequired(*root_, digitImage(0), {kSecondNumber[i], kRowY}, "gateB" + n, 2);
    }
    addRequired(*root_, "gate/plus.png", {kPlusX, kRowY}, "gatePlus", 2);
    addRequired(*root_, "gate/equals.png", {kEqualsX, kRowY}, "gateEquals", 2);
    for (int i = 0; i < kAnswerDigits; ++i) {
        auto* box = addRequired(*root_, "gate/box.png", {kBoxes[i], kRowY}, "gateBox" + std::to_string(i + 1), 2);
        typed_[size_t(i)] = addDigitOn(*box, 0);
    }
    for (int i = 0; i < kSums; ++i) {
        // Centres the row of pips on the panel: with two sums they stand at x = 480 - 18 = 462 and
        // 480 + 18 = 498.
        Vec2 at{kCentre.x + kPipStep * (float(i) - float(kSums - 1) / 2), kPipY};
        pips_[size_t(i)] = addPicture(*root_, "gate/pip.png", at, "gatePip" + std::to_string(i + 1), 2);
    }
    for (int place = 0; place < kKeys; ++place) {
        int digit = places_[size_t(place)];
        // Places 0 to 4 fill the first row and 5 to 9 the second. Place 0 is at x = 480 - 208 =
        // 272, y = 282, and place 7 at x = 480, y = 170.
        Vec2 at{kCentre.x + kKeyStep * float(place % 5 - 2), kKeyRows[place / 5]};
        auto* key = addRequired(*root_, "gate/key.png", at, "gateKey" + std::to_string(digit), 2);
        addDigitOn(*key, digit);
        // Stored by digit, not by place, so that touch can turn a key's index straight into the
        // digit pressed.
        keys_[size_t(digit)] = key;
    }
    close_ = addRequired(*root_, "gate/close.png", kClosePlace, "gateClose", 3);
}

// Shows the sum of this round, its answer boxes empty, and how far the grown-up has come.
void ParentsGate::ask() {
    // round_ must be below kSums here. For 47 + 68 the pictures become 4, 7, 6 and 8.
    auto [a, b] = sums_[size_t(round_)];
    const int digits[] = {a / 10, a % 10, b / 10, b % 10};
    for (size_t i = 0; i < question_.size(); ++i) question_[i]->setImage(digitImage(digits[i]));
    for (auto* typed : typed_) typed->setVisible(false);
    typedCount_ = 0;
    for (int i = 0; i < kSums; ++i) pips_[size_t(i)]->setImage(i < round_ ? "gate/pipDone.png" : "gate/pip.png");
}

std::array<int, ParentsGate::kAnswerDigits> ParentsGate::answerDigits() const {
    int answer = sum()[0] + sum()[1];
    // Hundreds, tens, ones: 47 + 68 = 115 gives 1, 1, 5. This relies on makeSum's three-digit
    // sums.
    return {answer / 100, answer / 10 % 10, answer % 10};
}

eng::Sprite* ParentsGate::keyAt(Vec2 point) const {
    for (auto* key : keys_)
        if (inside(*key, point)) return key;
    return nullptr;
}

// A key counts when the touch lifts on the key it went down on; every other touch closes the gate.
void ParentsGate::touch(eng::TouchPhase phase, Vec2 point) {
    // A gate that has ended ignores further touches, so it can't pass or leave a second time.
    if (over_) return;
    switch (phase) {
    case eng::TouchPhase::Began:
        touchDown_ = true;
        held_ = keyAt(point);
        if (!held_) leave();
        break;
    case eng::TouchPhase::Moved:
        break;
    case eng::TouchPhase::Ended:
        // A lift without a touch that began here is ignored. Otherwise a finger already down when
        // the gate appeared would close it on lifting, since held_ is still null.
        if (!touchDown_) break;
        touchDown_ = false;
        if (held_ && keyAt(point) == held_)
            press(int(std::find(keys_.begin(), keys_.end(), held_) - keys_.begin()));
        else
            leave();
        break;
    case eng::TouchPhase::Cancelled:
        // A cancelled touch is forgotten without closing the gate or typing anything.
        touchDown_ = false;
        held_ = nullptr;
        break;
    }
}

// Digits are checked one at a time from the left, so a wrong one ends the gate at once and there
// is no correcting. For 115, typing 1 and then 5 closes it at the second key.
void ParentsGate::press(int digit) {
    if (digit != answerDigits()[size_t(typedCount_)]) {
        leave();
        return;
    }
    auto* typed = typed_[size_t(typedCount_)];
    typed->setImage(digitImage(digit));
    typed->setVisible(true);
    if (++typedCount_ < kAnswerDigits) return;
    // After the third digit the round is complete. The first time round_ becomes 1 and the next
    // sum is asked; the second time it reaches 2, past the last sum, and the gate is passed.
    if (++round_ < kSums) {
        ask();
        return;
    }
    pass();
}

void ParentsGate::traceStep(const char* step) const {
    // Works on a copy, because traced_ is needed again for the closing step.
    auto fields = traced_;
    fields["step"] = step;
    eng::engine().trace.event("gate", std::move(fields));
}

void ParentsGate::close(const char* step) {
    // Set before anything else, so that a touch or back key arriving during the closing has no
    // effect.
    over_ = true;
    traceStep(step);
    if (voice_) eng::engine().audio().stopEffect(voice_);
    eng::engine().closeOverlay();
}

void ParentsGate::pass() {
    // The callback is moved to a local first, so running it after close does not depend on the
    // gate still existing. It comes last because it may itself ask for a gate, which show would
    // refuse with an overlay up.
    auto passed = std::move(passed_);
    close("passed");
    if (passed) passed();
}

void ParentsGate::leave() {
    // The back key comes here without passing touch's check, so the test is repeated.
    if (!over_) close("left");
}

namespace parentsGate {

void seed(uint32_t seed) { state().random.seed(seed); }

void openUrl(const std::string& url) {
    auto& engine = eng::engine();
    if (!gateOn() || !eng::Engine::opensUrl(url)) {
        engine.openUrl(url);
        return;
    }
    // The address is captured by value, since the caller's string may be gone by the time the sums
    // are solved.
    show({{"url", url}}, [url] { eng::engine().openUrl(url); });
}

void ask(const std::string& what, std::function<void()> passed) {
    if (!gateOn()) {
        // Here PASSED runs before ask returns, and it must not be empty: calling an empty
        // std::function throws.
        passed();
        return;
    }
    show({{"for", what}}, std::move(passed));
}

}  // namespace parentsGate
