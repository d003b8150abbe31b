#pragma once
// The parents' gate: before an address leaves the game, a wordless check that an adult passes at a
// glance and a small child does not. A row at the top shows three digits; five numbered dots lie
// below; touching (or sliding through) the three in the order shown opens the address. A wrong dot
// starts the row again; the cross, the back key or a touch beside the panel leaves, and the game goes
// on as it was. Traced as "gate" with the address and the step: "shown", "passed", "left".
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Platform.h"

namespace eng {

class Sprite;

class ParentsGate : public Overlay {
public:
    // Digits and places come from RANDOM; PASSED runs when the gate is passed.
    ParentsGate(std::string url, std::mt19937& random, std::function<void()> passed);
    ~ParentsGate() override;

    Node& root() override { return *root_; }
    void touch(TouchPhase phase, Vec2 point) override;
    void backKey() override { leave(); }

    // The digits to touch, in order (for tests).
    const std::vector<int>& order() const { return order_; }

private:
    struct Dot {
        Sprite* sprite;
        Sprite* mark;
        int digit;
    };
    void build(std::mt19937& random);
    void press(Dot& dot);
    void startAgain();
    void pass();
    void leave();
    Dot* dotAt(Vec2 point);

    std::string url_;
    std::function<void()> passed_;
    std::unique_ptr<Node> root_;
    Node* panel_ = nullptr;
    Sprite* close_ = nullptr;
    std::vector<Dot> dots_;
    std::vector<int> order_;
    size_t done_ = 0;
    const Dot* last_ = nullptr;  // the dot the finger is on, so a slide counts each dot once
    bool over_ = false;
};

// A platform whose every address first goes through a parents' gate laid over the screen; passing it
// hands the address to INNER. While a gate is up, a further address is dropped with a log line.
class GatedPlatform : public Platform {
public:
    GatedPlatform(std::unique_ptr<Platform> inner, uint32_t seed);
    void openUrl(const std::string& url) override;
    void keepPhoto(const std::string& path) override { inner_->keepPhoto(path); }

private:
    std::unique_ptr<Platform> inner_;
    std::mt19937 random_;
};

}  // namespace eng
