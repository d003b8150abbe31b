/*
 * Puts a small puzzle between a request and its action: three pictured digits must be touched in
 * the shown order among five dots. build draws the order and the layout, touch turns finger
 * movement into presses, and press advances done_ or starts again. The gate ends once, through
 * pass, which runs the callback, or leave, which does not; over_ then blocks further touches.
 * GatedPlatform raises such a gate as the engine's overlay before passing an address to the
 * platform it wraps.
 */
#include "engine/system/ParentsGate.h"

#include <algorithm>
#include <array>

#include "engine/core/Action.h"
#include "engine/core/Sprite.h"

namespace eng {

namespace {

// Must not exceed kDots, or some steps would have no dot. The row's layout in build also counts on
// three steps.
constexpr int kSteps = 3;
constexpr int kDots = 5;
constexpr Vec2 kCentre{480, 320};
// Where the five dots lie, and the row that shows the order, in design points.
constexpr std::array<Vec2, kDots> kDotPlaces{{{300, 235}, {390, 290}, {480, 215}, {570, 290}, {660, 235}}};
constexpr float kRowY = 440;
constexpr float kRowStep = 100;
constexpr float kRowScale = 0.6f;
constexpr Vec2 kClosePlace{742, 498};

std::string dotImage(int digit) { return "gate/dot" + std::to_string(digit) + ".png"; }

std::unique_ptr<Sprite> picture(const std::string& file, Vec2 at, const std::string& name) {
    auto sprite = Sprite::create(file);
    sprite->setPosition(at);
    sprite->setName(name);
    return sprite;
}

bool inside(const Node& node, Vec2 point) {
    // A hidden node is never hit, even with the point in its box.
    return node.visibleOnScreen() && node.worldBoundingBox().contains(point);
}

void traceStep(const std::string& url, const char* step) {
    engine().trace.event("gate", {{"url", url}, {"step", step}});
}

}  // namespace

ParentsGate::ParentsGate(std::string url, std::mt19937& random, std::function<void()> passed)
    : url_(std::move(url)), passed_(std::move(passed)), root_(Node::create()) {
    root_->setName("parentsGate");
    build(random);
    traceStep(url_, "shown");
}

ParentsGate::~ParentsGate() = default;

void ParentsGate::build(std::mt19937& random) {
    std::array<int, 9> digits{1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::shuffle(digits.begin(), digits.end(), random);
    // The first three shuffled digits are the order, the first five the dots, so two are decoys:
    // 7, 2, 9, 4, 1 asks for 7, 2, 9 among all five. The second shuffle keeps positions from
    // giving the order away. As digits are distinct, a digit identifies its dot.
    order_.assign(digits.begin(), digits.begin() + kSteps);
    std::array<int, kDots> placed{};
    std::copy(digits.begin(), digits.begin() + kDots, placed.begin());
    std::shuffle(placed.begin(), placed.end(), random);

    auto shade = root_->addChild(picture("gate/shade.png", kCentre, "gateShade"));
    Size s = shade->contentSize();
    // Stretches the shade over the 960 x 640 design area; the check avoids dividing by a zero
    // size.
    if (s.width > 0 && s.height > 0) shade->setScale(960 / s.width, 640 / s.height);
    panel_ = root_->addChild(picture("gate/panel.png", kCentre, "gatePanel"), 1);
    root_->addChild(picture("gate/lock.png", {258, 470}, "gateLock"), 2);
    for (int i = 0; i < kSteps; ++i) {
        // Centres the row: x is 380, 480 and 580, with arrows halfway between at 430 and 530.
        Vec2 at{kCentre.x + kRowStep * float(i - 1), kRowY};
        auto shown = root_->addChild(picture(dotImage(order_[size_t(i)]), at, "gateShow" + std::to_string(i + 1)), 2);
        shown->setScale(kRowScale);
        if (i > 0) root_->addChild(picture("gate/arrow.png", {at.x - kRowStep / 2, kRowY}, "gateArrow"), 2);
    }
    int decoys = 0;
    for (int i = 0; i < kDots; ++i) {
        int digit = placed[size_t(i)];
        auto step = std::find(order_.begin(), order_.end(), digit);
        std::string name = step != order_.end() ? "gateStep" + std::to_string(step - order_.begin() + 1)
                                                : "gateDecoy" + std::to_string(++decoys);
        auto dot = root_->addChild(picture(dotImage(digit), kDotPlaces[size_t(i)], name), 2);
        auto mark = root_->addChild(picture("gate/done.png", kDotPlaces[size_t(i)], name + "Done"), 3);
        mark->setVisible(false);
        dots_.push_back({dot, mark, digit});
    }
    close_ = root_->addChild(picture("gate/close.png", kClosePlace, "gateClose"), 3);
}

// The pointer stays valid because dots_ grows only in build; last_ relies on this.
ParentsGate::Dot* ParentsGate::dotAt(Vec2 point) {
    for (auto& dot : dots_)
        if (inside(*dot.sprite, point)) return &dot;
    return nullptr;
}

void ParentsGate::touch(TouchPhase phase, Vec2 point) {
    if (over_) return;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Lifting the finger keeps done_, so the order can be entered by separate taps or one
        // slide.
        last_ = nullptr;
        return;
    }
    Dot* dot = dotAt(point);
    if (phase == TouchPhase::Began) {
        // Only a new touch can leave the gate; a slide that strays off the panel does not.
        if (inside(*close_, point) || !inside(*panel_, point)) {
            leave();
            return;
        }
    }
    // A dot is pressed on entry only, so resting on a wrong one does not restart the shake with
    // each move.
    if (dot && dot != last_) press(*dot);
    last_ = dot;
}

void ParentsGate::press(Dot& dot) {
    // Dots already done are ignored, so a slide may cross them again without penalty.
    if (dot.mark->visible()) return;
    if (dot.digit != order_[done_]) {
        startAgain();
        return;
    }
    dot.mark->setVisible(true);
    if (++done_ == size_t(kSteps)) pass();
}

// A wrong dot clears the row and gives the panel a little shake, so the adult sees it start again.
void ParentsGate::startAgain() {
    done_ = 0;
    for (auto& dot : dots_) dot.mark->setVisible(false);
    // An interrupted shake would leave the panel off centre. The moves are relative and sum to
    // zero (-8, +16, -8), so they must start from kCentre.
    panel_->stopAllActions();
    panel_->setPosition(kCentre);
    panel_->runAction(act::seq(act::moveBy(0.05, {-8, 0}), act::moveBy(0.1, {16, 0}),
                               act::moveBy(0.05, {-8, 0})));
}

void ParentsGate::pass() {
    over_ = true;
    traceStep(url_, "passed");
    // Taken out before closeOverlay, so that running it afterwards reads nothing from the gate.
    auto passed = std::move(passed_);
    engine().closeOverlay();
    if (passed) passed();
}

void ParentsGate::leave() {
    if (over_) return;
    over_ = true;
    traceStep(url_, "left");
    engine().closeOverlay();
}

GatedPlatform::GatedPlatform(std::unique_ptr<Platform> inner, uint32_t seed)
    : inner_(std::move(inner)), random_(seed) {}

void GatedPlatform::openUrl(const std::string& url) {
    if (engine().overlay()) {
        engine().log.debug("Gate", "a parents' gate is already up; not opening " + url);
        return;
    }
    // random_ is passed by reference and moves on with each gate, so the next one gets a fresh
    // draw. The callback holds this, so the GatedPlatform must outlive the gate; the address is
    // copied.
    engine().showOverlay(std::make_unique<ParentsGate>(url, random_, [this, url] { inner_->openUrl(url); }));
}

}  // namespace eng
