#pragma once
// A level's play as data: one row per step, written with designated initialisers, and cues for what
// happens when. A step is a tool dragged to a target (the work done at the first contact, or by rubbing
// until the progress bar is full) or a node tapped; what follows is a list of cues, run at once up to
// the first wait and from there as one chain of timed actions. StepRunner drives the rows.
//
// Node names in rows and cues are looked up once, when the runner binds: first among the names the
// level registered, then as a path of child names under the level's scene root ("working1/hammer").
// An empty node name in a cue means the step's dragged tool. Timelines are named by the level
// ("scene", "dog", ...); "scene" is the default.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace steps {

using eng::Vec2;

struct Cue;
using Cues = std::vector<Cue>;

struct Cue {
    enum class Op {
        Wait,           // seconds
        Play,           // animation `text` on `timeline`, looping if `loop`
        Pause,          // `timeline` paused at frame `value`
        Sound,          // effect `text`, looping if `loop`
        StopSounds,     // every effect
        Voice,          // a random line of the folder `text`: rand() % 9, then ".mp3"
        Fade,           // `node` to opacity `value` over `seconds`
        Opacity,        // `node` at opacity `value`
        Show,           // `node` visible
        Hide,           // `node` hidden
        Scale,          // `node` at scale `amount`
        Rotate,         // `node` at `amount` degrees
        Move,           // `node` to `to` (or to where `target` is) over `seconds`
        Image,          // `node` shows the picture `text`
        Burst,          // particles `node` (empty: the level's step-end burst) restarted
        StopParticles,  // particles `node` (empty: the level's step-end burst) stopped
        Pulse,          // `node` pulses forever (Music::scaleUpDown 0.3 s, 1.1, 1.0)
        StopActions,    // every action of `node`
        OpenGate,       // the touch gate opened
        CloseGate,      // the touch gate closed
        HandAt,         // the hint hand shown at `to`
        HideHand,       // the hint hand hidden
        StopTrail,      // the touch trail stops emitting
        Ready,          // step `text` may be started
        Count,          // counter `text` goes up by one
        IfCount,        // counter `text` is `value`: `then`, else `otherwise` (cues after it do not run)
        ChainOn,        // `then` run on `node` as a chain of its own
        FinishLevel,    // the level-complete popup
    };
    Op op = Op::Wait;
    std::string node{};
    std::string text{};
    std::string timeline = "scene";
    std::string target{};
    double seconds = 0;
    int value = 0;
    float amount = 0;
    bool loop = false;
    Vec2 to{};
    Cues then{}, otherwise{};
};

// --- cues ---------------------------------------------------------------------------------------

// One list after the other.
inline Cues operator+(Cues first, const Cues& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

inline constexpr bool kLoop = true;
inline const std::string kTool;  // the step's dragged tool

inline Cue wait(double seconds) { return {.op = Cue::Op::Wait, .seconds = seconds}; }
inline Cue play(std::string animation, bool loop = false) {
    return {.op = Cue::Op::Play, .text = std::move(animation), .loop = loop};
}
inline Cue playOn(std::string timeline, std::string animation, bool loop = false) {
    return {.op = Cue::Op::Play, .text = std::move(animation), .timeline = std::move(timeline), .loop = loop};
}
inline Cue pause(std::string timeline, int frame) {
    return {.op = Cue::Op::Pause, .timeline = std::move(timeline), .value = frame};
}
inline Cue sound(std::string file, bool loop = false) {
    return {.op = Cue::Op::Sound, .text = std::move(file), .loop = loop};
}
inline Cue stopSounds() { return {.op = Cue::Op::StopSounds}; }
inline Cue voice(std::string folder) { return {.op = Cue::Op::Voice, .text = std::move(folder)}; }
inline Cue fadeIn(std::string node, double seconds) {
    return {.op = Cue::Op::Fade, .node = std::move(node), .seconds = seconds, .value = 255};
}
inline Cue fadeOut(std::string node, double seconds) {
    return {.op = Cue::Op::Fade, .node = std::move(node), .seconds = seconds, .value = 0};
}
inline Cue opacity(std::string node, int value) {
    return {.op = Cue::Op::Opacity, .node = std::move(node), .value = value};
}
inline Cue show(std::string node) { return {.op = Cue::Op::Show, .node = std::move(node)}; }
inline Cue hide(std::string node) { return {.op = Cue::Op::Hide, .node = std::move(node)}; }
inline Cue scale(std::string node, float amount) {
    return {.op = Cue::Op::Scale, .node = std::move(node), .amount = amount};
}
inline Cue rotate(std::string node, float degrees) {
    return {.op = Cue::Op::Rotate, .node = std::move(node), .amount = degrees};
}
inline Cue move(std::string node, Vec2 to, double seconds) {
    return {.op = Cue::Op::Move, .node = std::move(node), .seconds = seconds, .to = to};
}
// NODE glides to where TARGET is (in NODE's parent's space).
inline Cue moveToNode(std::string node, std::string target, double seconds) {
    return {.op = Cue::Op::Move, .node = std::move(node), .target = std::move(target), .seconds = seconds};
}
inline Cue image(std::string node, std::string picture) {
    return {.op = Cue::Op::Image, .node = std::move(node), .text = std::move(picture)};
}
inline Cue burst(std::string particles = "") { return {.op = Cue::Op::Burst, .node = std::move(particles)}; }
inline Cue stopParticles(std::string particles = "") {
    return {.op = Cue::Op::StopParticles, .node = std::move(particles)};
}
inline Cue pulse(std::string node) { return {.op = Cue::Op::Pulse, .node = std::move(node)}; }
inline Cue stopActions(std::string node) { return {.op = Cue::Op::StopActions, .node = std::move(node)}; }
inline Cue openGate() { return {.op = Cue::Op::OpenGate}; }
inline Cue closeGate() { return {.op = Cue::Op::CloseGate}; }
inline Cue handAt(Vec2 at) { return {.op = Cue::Op::HandAt, .to = at}; }
inline Cue hideHand() { return {.op = Cue::Op::HideHand}; }
inline Cue stopTrail() { return {.op = Cue::Op::StopTrail}; }
inline Cue ready(std::string step) { return {.op = Cue::Op::Ready, .text = std::move(step)}; }
inline Cue count(std::string counter) { return {.op = Cue::Op::Count, .text = std::move(counter)}; }
inline Cue ifCount(std::string counter, int reached, Cues then, Cues otherwise) {
    return {.op = Cue::Op::IfCount, .text = std::move(counter), .value = reached, .then = std::move(then),
            .otherwise = std::move(otherwise)};
}
inline Cue chainOn(std::string node, Cues chain) {
    return {.op = Cue::Op::ChainOn, .node = std::move(node), .then = std::move(chain)};
}
inline Cue finishLevel() { return {.op = Cue::Op::FinishLevel}; }

// --- rows ---------------------------------------------------------------------------------------

enum class Work {
    Contact,  // the first contact of the tool with the target ends the step
    Rub,      // every move in contact fills the bar by 0.004; the move that finds it full ends the step
    Tap,      // a touch-down on the node ends the step
    Carry,    // the level picks the tool up and drops it by rules of its own (StepRunner::pickUp, drop);
              // the runner drags it and gives it back
};

// An opacity change of a rub: NODE by DELTA per move in contact.
struct Rub {
    std::string node{};
    int delta{};
};

// How a tool goes back to its rack when it is let go or raised to the height limit.
struct Return {
    std::optional<Vec2> to{};  // in the tool's parent's space; none: where it rests when the runner binds
    double seconds = 0.2;
    bool closesGate = true;
    bool onLayer = false;  // `after` runs on the layer from the start of the move, after a wait as long
    Cues before{};         // at once, before the runner's own part
    Cues after{};          // once back; none: the step's ready loop, looping, and the gate opened
};

struct Step {
    std::string name{};                    // how cues, levels and tests name the step
    Work work = Work::Contact;
    std::string touched{};                 // hit at touch-down
    std::string dragged{};                 // follows the finger; none: the touched node
    std::string target{};                  // what the tool must meet (Contact, Rub)

    // Picking up (Contact, Rub).
    std::optional<int> pickFrame{};        // `pickTimeline` paused there
    std::string pickTimeline = "scene";
    std::optional<Vec2> hand{};            // the hint hand moves there; none: it stays where it is
    std::string handAtNode{};              // or to where this node is
    bool showsHand = true;
    std::optional<bool> pickStopsSounds{};  // none: the level's rule
    bool toFinger = false;                 // the dragged node jumps to the finger at once
    std::optional<float> pickScale{};
    std::optional<int> pickZ{};
    Cues onPick{};                         // at once, after the runner's own part

    // Dragging.
    bool heightAfterMove = false;          // the height limit is read after the move, not before
    std::optional<bool> keepsTrail{};      // the touch trail keeps following the finger; none: the level's rule

    // Rubbing.
    std::vector<std::string> particles{};  // started unless the first runs; stopped when let go or done
    std::string workSound{};               // looping from the first contact until let go or done
    Cues onFirstContact{};
    std::optional<float> rotationOnTarget{};
    std::vector<Rub> rub{};

    // The end of the step: the runner's own part, then `onFinish` at once, then `then`.
    bool closesGate = false;               // Contact: the gate closes at the contact
    Cues onFinish{};
    Cues then{};
    bool thenOnLayer = false;              // the chain runs on the layer instead of the dragged tool
    std::optional<bool> keepsTouch{};      // Tap: the touch is kept; none: the level's rule

    std::string readyLoop{};               // played looping on the scene timeline when the tool is back
    Return back{};
};

// What a level's rows are played on, for checks of its art against its table: the scene file, the rows,
// and the timelines the rows pause at pick-up, each where the level runs it.
struct Stage {
    struct Timeline {
        std::string name;  // as the rows name it
        std::string node;  // a path under the scene root ("" the root)
        std::string file;
    };
    std::string sceneFile;
    const std::vector<Step>& (*table)();
    std::vector<Timeline> timelines;
};

// What a level's rows do unless a row says otherwise.
struct Rules {
    bool pickStopsSounds = false;    // picking a tool up stops every effect
    bool contactKeepsTrail = false;  // a tool dragged to one contact keeps the touch trail at the finger
    bool tapKeepsTouch = true;       // a tapped step keeps the touch
};

}  // namespace steps
