#pragma once
// A game level on its real assets, played as a child plays it. A stepped level's rows are played from
// its own table, which lists them in the order a child plays them, at the nodes its runner bound, so a
// new row needs no edit here or in the tests.
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Keys.h"
#include "front/GameRoutes.h"
#include "levels/common/StepRunner.h"
#include "tests/game/FrontTest.h"

namespace level_play {

using eng::Vec2;
using steps::Step;
using steps::Work;

template <class Level>
class LevelPlay : public front_test::FrontTest {
protected:
    LevelPlay() { engine->files.setAssetRoot(PUPPY_ASSETS_DIR); }

    // Level NUMBER as the first scene: its opening starts at once.
    void start(unsigned number) { engine->runWithScene(GameRoutes::game().level(number)); }

    Level* level() const { return dynamic_cast<Level*>(engine->runningScene()->children().front().get()); }
    Vec2 at(const char* name) const { return node(name)->worldBoundingBox().center(); }
    int opacityOf(const char* name) const { return node(name)->opacity(); }
    bool gateOpen() const { return keys::touchState.get(); }
    size_t effectsOf(const std::string& file) const { return effectTimes(file).size(); }

    // --- a stepped level ------------------------------------------------------------------------

    const StepRunner& runner() const { return level()->stepRunner(); }
    const std::vector<Step>& rows() const { return runner().table(); }
    const Step& row(const std::string& step) const {
        for (const Step& s : rows())
            if (s.name == step) return s;
        throw std::invalid_argument("no step " + step);
    }
    bool ready(const std::string& step) const { return runner().isReady(step); }
    bool held(const std::string& step) const { return runner().isHeld(step); }
    // The nodes STEP's row bound: the one touched and the one that follows the finger.
    const eng::Node& touched(const std::string& step) const { return *bound(step).touched; }
    const eng::Node& dragged(const std::string& step) const { return *bound(step).dragged; }
    // Where the child touches STEP, and where its tool must go: the centres of those nodes' boxes.
    Vec2 touchOf(const std::string& step) const { return centre(bound(step).touched); }
    Vec2 targetOf(const std::string& step) const { return centre(bound(step).target); }

    void waitUntilPlayable(const std::string& step) {
        advanceUntil([&] { return ready(step) && gateOpen(); });
    }
    // COUNT moves over STEP's target, alternating 20 points either side of its centre.
    void rub(const std::string& step, int count) {
        for (int i = 0; i < count; ++i) move(targetOf(step) + Vec2{i % 2 ? -20.0f : 20.0f, 0});
    }
    // Plays STEP to its end (a tap, or its tool to the target and rubbing until it lets go) and lifts the
    // finger.
    void play(const Step& step) {
        waitUntilPlayable(step.name);
        beforePlaying(step);
        if (step.work == Work::Tap) {
            tap(touchOf(step.name));
            return;
        }
        down(touchOf(step.name));
        move(targetOf(step.name));
        for (int i = 0; i < 300 && held(step.name); ++i) rub(step.name, 1);
        up(targetOf(step.name));
    }
    void play(const std::string& step) { play(row(step)); }
    // Plays the rows after AFTER (from the first if empty) up to STEP, in table order, and waits until
    // STEP can be played.
    void reach(const std::string& step, const std::string& after = "") {
        bool playing = after.empty();
        for (const Step& s : rows()) {
            if (s.name == step) break;
            if (playing) play(s);
            if (s.name == after) playing = true;
        }
        waitUntilPlayable(step);
    }
    // Picks STEP's tool up and drops it on its target; answers the time of the contact.
    double dropOnTarget(const std::string& step) {
        down(touchOf(step));
        move(targetOf(step));
        double contact = engine->time();
        up(targetOf(step));
        return contact;
    }

    // What a level's tests check of every step as play reaches it.
    virtual void beforePlaying(const Step&) {}

private:
    StepRunner::Bound bound(const std::string& step) const {
        StepRunner::Bound b = runner().bound(step);
        if (!b.touched) throw std::invalid_argument("no step " + step);
        return b;
    }
    static Vec2 centre(const eng::Node* node) {
        if (!node) throw std::invalid_argument("a tap step has no target");
        return node->worldBoundingBox().center();
    }
};

}  // namespace level_play
