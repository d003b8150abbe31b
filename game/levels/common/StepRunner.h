#pragma once
// Drives a level's step table (Steps.h): picks a ready tool up at touch-down, drags it with the height
// rule, does its work at the target, ends the step with its cues and takes a tool back to its rack when
// it is let go. It keeps the steps' ready and held flags, the running work and the progress bar; the
// level keeps everything that is truly its own (its set-up, its opening, its idle animations).
//
// A level owns one runner: it registers the nodes and timelines its rows name, binds the runner to its
// scene root at set-up, and hands it its touches after the frame's part.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Action.h"
#include "levels/common/Steps.h"

namespace eng {
class Node;
class ParticleSystem;
class Timeline;
}  // namespace eng

class LevelFrame;

class StepRunner {
public:
    // Progress per move in contact of a rubbing step.
    static constexpr double kFillStep = 0.004;

    // The runner keeps its own copy of TABLE.
    StepRunner(LevelFrame& level, std::vector<steps::Step> table, steps::Rules rules = {});

    // Names the rows and cues may use besides paths under the scene root.
    void addNode(const std::string& name, eng::Node& node);
    void addTimeline(const std::string& name, eng::Timeline& timeline);
    // The progress bar of the rubbing steps and its fill, whose horizontal scale is the progress.
    void setProgressBar(eng::Node& bar, eng::Node& fill);
    // The step-end burst; by default the frame's.
    void setBurst(eng::ParticleSystem& burst);
    // Looks up every node, timeline and animation the table names, under ROOT (the scene file FILE);
    // what is missing ends the program naming it.
    void bind(eng::Node& root, const std::string& file);

    // Touch-down at WORLD (design point): the first ready step in table order whose node the point hits
    // is picked up or tapped. Answers whether the touch is kept, or nothing when no step took it.
    std::optional<bool> touchBegan(eng::Vec2 world);
    // Every held tool follows the finger and works.
    void touchMoved(eng::Vec2 world);
    // Lift or cancel: every held tool goes back.
    void touchEnded();

    // A carried step (Work::Carry): the level found its tool under the finger at WORLD, and the runner
    // picks it up as at a touch-down; later the level's own test finds it dropped where it goes, and the
    // step ends as at a contact.
    void pickUp(const std::string& step, eng::Vec2 world);
    void drop(const std::string& step);

    // CUES from now: at once up to the first wait, then as one chain on HOST (the layer if null). The
    // runner holds its own copy until the last chain running it ends or is stopped, so a temporary list
    // may be handed over.
    void run(steps::Cues cues, eng::Node* host = nullptr);
    // How many lists handed to run() are held now, for chains still running.
    size_t heldLists() const { return *handedLists; }

    bool isReady(const std::string& step) const;
    bool isHeld(const std::string& step) const;
    bool isWorking() const { return working; }
    // The running rubbing step's progress, the fill's horizontal scale (0 to 1).
    float progress() const;
    int counter(const std::string& name) const;
    const std::vector<steps::Step>& table() const { return stepTable; }
    // The nodes STEP's row bound: the one touched, the one that follows the finger and the one it must
    // meet (none for a tap); all null before binding or for a step not in the table.
    struct Bound {
        const eng::Node* touched = nullptr;
        const eng::Node* dragged = nullptr;
        const eng::Node* target = nullptr;
    };
    Bound bound(const std::string& step) const;

private:
    struct Row {
        const steps::Step* step;
        eng::Node* touched = nullptr;
        eng::Node* dragged = nullptr;
        eng::Node* target = nullptr;
        eng::Vec2 rack{};
        steps::Cues backChain{};  // the take-back after the runner's own part
        std::vector<eng::ParticleSystem*> particles{};
        bool ready = false;
        bool held = false;
        unsigned returns = 0;  // counts take-backs and pick-ups, so a stale return does nothing
    };
    // Where a chain's cues act: the step whose tool an empty node name means, and the take-back that
    // must still be the latest for the cues to run. A chain from a list handed to run() holds that list,
    // which its callbacks point into.
    struct Scope {
        Row* row = nullptr;
        std::optional<unsigned> returnNumber{};
        std::shared_ptr<const steps::Cues> list{};
    };

    void bindRow(Row& row, const std::string& file);
    void bindCues(const steps::Cues& cues, const std::string& file);
    static steps::Cues backChainOf(const steps::Step& step, eng::Vec2 rack);
    eng::Node& resolve(const std::string& name, const std::string& file, eng::Use use = eng::Use::shown);
    eng::ParticleSystem& resolveParticles(const std::string& name, const std::string& file);
    eng::Timeline& timeline(const std::string& name) const;
    Row& row(const std::string& step);
    const Row* find(const std::string& step) const;

    bool onShownHand(const Row& row, eng::Vec2 world) const;
    void pick(Row& row, eng::Vec2 world);
    void tap(Row& row);
    void drag(Row& row, eng::Vec2 world);
    void contact(Row& row);
    void rub(Row& row);
    void finishRub(Row& row);
    void end(Row& row);
    void giveBack(Row& row);

    void run(const steps::Cues& cues, size_t from, eng::Node& host, Scope scope);
    void runChain(const steps::Cues& cues, size_t from, eng::Node& host, Scope scope);
    eng::act::Ptr chainOf(const steps::Cues& cues, size_t from, eng::Node& host, Scope scope);
    bool current(const Scope& scope) const;
    void apply(const steps::Cue& cue, Scope scope);
    eng::Node& nodeOf(const std::string& name, const Scope& scope) const;
    eng::ParticleSystem& particlesOf(const std::string& name) const;
    eng::Vec2 moveTarget(const steps::Cue& cue, const eng::Node& moving) const;

    LevelFrame& level;
    const std::vector<steps::Step> stepTable;
    const steps::Rules rules;
    std::vector<Row> rows;
    // Counts the handed lists still held; shared, as a list may outlive the runner inside a chain that
    // is destroyed after it.
    std::shared_ptr<size_t> handedLists = std::make_shared<size_t>(0);
    std::map<std::string, eng::Node*> nodes;
    std::map<std::string, eng::Timeline*> timelines;
    std::map<std::string, int> counters;
    eng::Node* bar = nullptr;
    eng::Node* fill = nullptr;
    eng::ParticleSystem* stepBurst = nullptr;
    bool working = false;
};
