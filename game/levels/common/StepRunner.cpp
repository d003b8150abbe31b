/*
 * Plays a table of steps from touches and lists of cues. bind turns names into node pointers held
 * in rows, after the level has registered its own nodes and timelines. Touches then take a row
 * from ready to held and on through contact, tap or finishRub, which all meet in end, or back
 * through giveBack. run applies cues at once up to the first wait; chainOf turns the rest into one
 * action chain on a host node. Chains point into cue lists and rows, so both must stay in place
 * while a chain runs.
 */
#include "levels/common/StepRunner.h"

#include <memory>
#include <utility>

#include "app/Screen.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/core/Action.h"
#include "engine/core/Sprite.h"
#include "levels/common/LevelFrame.h"

using steps::Cue;
using steps::Cues;
using steps::Step;
using steps::Work;

namespace {
const char* const kSelectionSound = "sounds/selection.mp3";
const char* const kCompletionSound = "sounds/completion.mp3";

bool meets(const eng::Node& a, const eng::Node& b) { return a.worldBoundingBox().intersects(b.worldBoundingBox()); }

// Positions are set in the parent's space, so a world point is converted first; a node without a
// parent takes it as it is.
eng::Vec2 inParentOf(const eng::Node& node, eng::Vec2 world) {
    return node.parent() ? node.parent()->toNodeSpace(world) : world;
}

// The first system stands for the whole group. A rub calls this on every move in contact, and
// resetting a running system each time would keep starting it over.
void startUnlessRunning(const std::vector<eng::ParticleSystem*>& particles) {
    if (particles.empty() || particles.front()->isActive()) return;
    for (eng::ParticleSystem* p : particles) p->resetSystem();
}

void stopAll(const std::vector<eng::ParticleSystem*>& particles) {
    for (eng::ParticleSystem* p : particles) p->stopSystem();
}
}  // namespace

StepRunner::StepRunner(LevelFrame& frame, std::vector<Step> table, steps::Rules levelRules)
    : level(frame), stepTable(std::move(table)), rules(levelRules) {
    // Each row points into stepTable, which is const and so never moves its steps. No row is added
    // after this loop either, so the row pointers held by scopes stay good.
    for (const Step& step : stepTable) rows.push_back(Row{.step = &step});
}

// resolve looks in this map before it searches the scene, so a name registered before bind wins
// over a path of the same spelling.
void StepRunner::addNode(const std::string& name, eng::Node& node) { nodes[name] = &node; }

void StepRunner::addTimeline(const std::string& name, eng::Timeline& t) { timelines[name] = &t; }

void StepRunner::setProgressBar(eng::Node& progressBar, eng::Node& progressFill) {
    bar = &progressBar;
    fill = &progressFill;
}

void StepRunner::setBurst(eng::ParticleSystem& burst) { stepBurst = &burst; }

// --- binding ------------------------------------------------------------------------------------

void StepRunner::bind(eng::Node& root, const std::string& file) {
    // The empty name stands for the root, from which resolve searches; emplace leaves a node
    // already registered under it alone.
    nodes.emplace("", &root);
    // A burst given through setBurst before binding is kept; otherwise the frame's is taken at
    // this moment.
    if (!stepBurst) stepBurst = level.celebrationBurst;
    for (Row& r : rows) bindRow(r, file);
}

void StepRunner::bindRow(Row& r, const std::string& file) {
    const Step& step = *r.step;
    r.touched = &resolve(step.touched, file, eng::Use::touched);
    // Without a node of its own to drag, the step moves the very node that is touched.
    r.dragged = step.dragged.empty() ? r.touched : &resolve(step.dragged, file, eng::Use::touched);
    if (step.work == Work::Contact || step.work == Work::Rub)
        r.target = &resolve(step.target, file, eng::Use::touched);
    // Without a fixed place in the table, the rack is wherever the tool stands now, so binding
    // must come before anything moves the tool.
    r.rack = step.back.to.value_or(r.dragged->position());
    // Kept in the row because the chain's callbacks refer to these cues long after giveBack has
    // returned.
    r.backChain = backChainOf(step, r.rack);
    for (const std::string& name : step.particles) r.particles.push_back(&resolveParticles(name, file));
    // The result is dropped on purpose: the call checks the name and puts the node into the map,
    // where pick finds it with at().
    if (!step.handAtNode.empty()) resolve(step.handAtNode, file);
    if (step.pickFrame) timeline(step.pickTimeline);
    if (!step.readyLoop.empty() && !timeline("scene").hasAnimation(step.readyLoop))
        eng::missingContent(file + ": no animation \"" + step.readyLoop + "\"");
    for (const Cues* cues : {&step.onPick, &step.onFirstContact, &step.onFinish, &step.then, &step.back.before,
                             &step.back.after})
        bindCues(*cues, file);
}

Cues StepRunner::backChainOf(const Step& step, eng::Vec2 rack) {
    const steps::Return& back = step.back;
    // On the layer the move runs beside the chain, which waits as long.
    Cues chain{back.onLayer ? steps::wait(back.seconds) : steps::move(steps::kTool, rack, back.seconds)};
    // The default ending restarts the ready loop and opens the gate. It applies only when the row
    // gives no after cues; a row that gives them must open the gate itself if it needs to.
    if (back.after.empty() && !step.readyLoop.empty())
        return chain + Cues{steps::play(step.readyLoop, steps::kLoop), steps::openGate()};
    return chain + back.after;
}

void StepRunner::bindCues(const Cues& cues, const std::string& file) {
    for (const Cue& cue : cues) {
        switch (cue.op) {
        case Cue::Op::Play:
            if (!timeline(cue.timeline).hasAnimation(cue.text))
                eng::missingContent(file + ": no animation \"" + cue.text + "\" on timeline \"" + cue.timeline + "\"");
            break;
        case Cue::Op::Pause: timeline(cue.timeline); break;
        case Cue::Op::Image:
            if (!cue.node.empty()) resolve(cue.node, file);
            eng::requireTexture(cue.text);
            break;
        // A step name is checked now, so that a misspelt one ends the program at set-up and not in
        // the middle of play.
        case Cue::Op::Ready: row(cue.text); break;
        case Cue::Op::Burst:
        case Cue::Op::StopParticles:
            if (!cue.node.empty()) resolveParticles(cue.node, file);
            break;
        default:
            if (!cue.node.empty()) resolve(cue.node, file);
            if (!cue.target.empty()) resolve(cue.target, file);
            break;
        }
        // Branches and nested chains are lists of their own and may nest further; for other cues
        // both lists are simply walked as they stand, and an empty one ends the recursion.
        bindCues(cue.then, file);
        bindCues(cue.otherwise, file);
    }
}

// Tools and targets are hit and met by their boxes, which come from their pictures; what the cues
// only show or hide plays on without its picture.
eng::Node& StepRunner::resolve(const std::string& name, const std::string& file, eng::Use use) {
    eng::Node* node = nullptr;
    if (auto known = nodes.find(name); known != nodes.end()) {
        node = known->second;
    } else {
        node = eng::findPath(*nodes.at(""), name);
        if (!node) eng::missingContent(file + ": no node \"" + name + "\"");
        nodes[name] = node;
    }
    // Tested on every call, also for a node already in the map, since an earlier cue may have
    // looked it up merely to show it.
    if (use == eng::Use::touched) eng::requirePicture(*node);
    return *node;
}

eng::ParticleSystem& StepRunner::resolveParticles(const std::string& name, const std::string& file) {
    auto* particles = dynamic_cast<eng::ParticleSystem*>(&resolve(name, file));
    if (!particles) eng::missingContent(file + ": \"" + name + "\" is not a particle system");
    return *particles;
}

eng::Timeline& StepRunner::timeline(const std::string& name) const {
    auto found = timelines.find(name);
    if (found == timelines.end()) eng::missingContent("no timeline \"" + name + "\" for the level's steps");
    return *found->second;
}

StepRunner::Row& StepRunner::row(const std::string& step) {
    for (Row& r : rows)
        if (r.step->name == step) return r;
    eng::missingContent("no step \"" + step + "\" in the level's table");
}

const StepRunner::Row* StepRunner::find(const std::string& step) const {
    for (const Row& r : rows)
        if (r.step->name == step) return &r;
    return nullptr;
}

bool StepRunner::isReady(const std::string& step) const {
    const Row* r = find(step);
    return r && r->ready;
}

bool StepRunner::isHeld(const std::string& step) const {
    const Row* r = find(step);
    return r && r->held;
}

StepRunner::Bound StepRunner::bound(const std::string& step) const {
    const Row* r = find(step);
    return r ? Bound{r->touched, r->dragged, r->target} : Bound{};
}

float StepRunner::progress() const { return fill ? fill->scaleX() : 0.0f; }

// A counter that was never raised reads as 0, so an IfCount cue with value 0 holds before the
// first Count.
int StepRunner::counter(const std::string& name) const {
    auto found = counters.find(name);
    return found == counters.end() ? 0 : found->second;
}

// --- touches ------------------------------------------------------------------------------------

// A tap step's hint hand sits beside its target; a child taps the hand as often as the target.
bool StepRunner::onShownHand(const Row& r, eng::Vec2 world) const {
    return r.step->work == Work::Tap && level.hintHand && level.hintHand->visibleOnScreen() &&
           screen::hits(*level.hintHand, world);
}

// Only one step takes a touch. Where two ready tools overlap, the earlier row of the table gets
// it, so the order of rows matters.
std::optional<bool> StepRunner::touchBegan(eng::Vec2 world) {
    for (Row& r : rows) {
        if (!r.ready || !(screen::hits(*r.touched, world) || onShownHand(r, world))) continue;
        if (r.step->work == Work::Tap) {
            tap(r);
            // The step's own setting, if present, overrides the level's rule; pick and drag settle
            // their options in the same way.
            return r.step->keepsTouch.value_or(rules.tapKeepsTouch);
        }
        pick(r, world);
        return true;
    }
    return std::nullopt;
}

void StepRunner::touchMoved(eng::Vec2 world) {
    for (Row& r : rows)
        if (r.held) drag(r, world);
}

// Cleared even when no tool is held, so the next contact of a rub starts its sound and
// first-contact cues again.
void StepRunner::touchEnded() {
    working = false;
    for (Row& r : rows)
        if (r.held) giveBack(r);
}

void StepRunner::pickUp(const std::string& step, eng::Vec2 world) { pick(row(step), world); }

void StepRunner::drop(const std::string& step) { contact(row(step)); }

void StepRunner::pick(Row& r, eng::Vec2 world) {
    const Step& step = *r.step;
    // A tool taken again while it glides back stays in the hand.
    r.touched->stopAllActions();
    r.dragged->stopAllActions();
    // Makes the callbacks of an earlier take-back stale. If giveBack numbered its chain 1, this
    // raises the count to 2, and current then refuses that chain's cues. Stopping the tool's
    // actions is not enough, as the chain may run on the layer.
    ++r.returns;
    if (step.pickStopsSounds.value_or(rules.pickStopsSounds)) level.music.stopAllEffect();
    if (step.pickFrame) timeline(step.pickTimeline).pauseAt(*step.pickFrame);
    level.music.playEffect(kSelectionSound, false);
    r.held = true;
    if (level.hintHand) {
        if (step.showsHand) level.hintHand->setVisible(true);
        if (step.hand) level.hintHand->setPosition(*step.hand);
        if (!step.handAtNode.empty()) {
            eng::Node& at = *nodes.at(step.handAtNode);
            // The node's position is in its parent's space, so it goes through world space into
            // the level's, where the hand is placed.
            level.hintHand->setPosition(level.toNodeSpace(at.parent()->toWorldSpace(at.position())));
        }
    }
    if (step.toFinger) r.dragged->setPosition(inParentOf(*r.dragged, world));
    if (step.pickScale) r.dragged->setScale(*step.pickScale);
    if (step.pickZ) r.dragged->setLocalZ(*step.pickZ);
    run(step.onPick, 0, level, {&r, {}});
}

void StepRunner::tap(Row& r) {
    level.music.playEffect(kSelectionSound, false);
    // Cleared before end runs the cues, so a Ready cue that names this same step can make it ready
    // again.
    r.ready = false;
    end(r);
}

void StepRunner::drag(Row& r, eng::Vec2 world) {
    const Step& step = *r.step;
    eng::Node& tool = *r.dragged;
    eng::Vec2 to = inParentOf(tool, world);
    // The two orders differ by one move: here the new position is tested, while otherwise the
    // position left by the last move is tested and a tool found too high is not moved again.
    if (step.heightAfterMove) {
        tool.setPosition(to);
        if (LevelFrame::tooHigh(tool)) giveBack(r);
    } else if (LevelFrame::tooHigh(tool)) {
        giveBack(r);
    } else {
        tool.setPosition(to);
    }
    bool keepsTrail = step.keepsTrail.value_or(step.work == Work::Contact && rules.contactKeepsTrail);
    if (!keepsTrail && level.touchTrail) level.touchTrail->stopSystem();
    // Carry is tested first because such a row has no target to meet; the level finds the drop
    // itself and calls drop.
    if (step.work == Work::Carry || !meets(tool, *r.target)) return;
    if (step.work == Work::Rub)
        rub(r);
    else
        contact(r);
}

// Serves both a dragged tool that meets its target and a carried one ended by drop. With held
// cleared, the later lift does not send the tool back.
void StepRunner::contact(Row& r) {
    if (level.hintHand) level.hintHand->setVisible(false);
    r.held = false;
    r.ready = false;
    if (r.step->closesGate) level.music.disableSceneTouch();
    end(r);
}

void StepRunner::rub(Row& r) {
    // A tool sent back on this very move does no more work.
    if (!r.held) return;
    const Step& step = *r.step;
    bar->setVisible(true);
    if (level.hintHand) level.hintHand->setVisible(false);
    if (step.rotationOnTarget) r.dragged->setRotation(*step.rotationOnTarget);
    startUnlessRunning(r.particles);
    // The looping work sound and the first-contact cues start once per stretch of work, not on
    // every move; giveBack and touchEnded end the stretch.
    if (!working) {
        working = true;
        level.music.playEffect(step.workSound, true);
        run(step.onFirstContact, 0, level, {&r, {}});
    }
    // Tested before the step is added, so the finish comes on the move after the fill is full.
    // From an empty bar, 0.004 a move takes about 250 moves in contact. giveBack leaves the fill
    // alone, so a tool taken up again goes on from where it was.
    if (fill->scaleX() >= 1.0f) {
        finishRub(r);
        return;
    }
    for (const steps::Rub& change : step.rub) {
        eng::Node& layer = *nodes.at(change.node);
        layer.setOpacity(layer.opacity() + change.delta);
    }
    fill->setScaleX(float(double(fill->scaleX()) + kFillStep));
    bar->setVisible(true);
}

void StepRunner::finishRub(Row& r) {
    // The work sound loops, so it is stopped before the completion sound; the other way round
    // would silence the completion sound too.
    level.music.stopAllEffect();
    fill->setScaleX(0);
    bar->setVisible(false);
    stopAll(r.particles);
    working = false;
    level.music.playEffect(kCompletionSound, false);
    stepBurst->resetSystem();
    r.held = false;
    r.ready = false;
    end(r);
}

void StepRunner::end(Row& r) {
    const Step& step = *r.step;
    run(step.onFinish, 0, level, {&r, {}});
    // A tap or a row with thenOnLayer runs its chain on the layer, where stopping the tool's own
    // actions does not cut it short. On the tool, the tool's moves become links that the chain
    // waits for.
    bool onLayer = step.work == Work::Tap || step.thenOnLayer;
    runChain(step.then, 0, onLayer ? static_cast<eng::Node&>(level) : *r.dragged, {&r, {}});
}

void StepRunner::giveBack(Row& r) {
    const Step& step = *r.step;
    const steps::Return& back = step.back;
    run(back.before, 0, level, {&r, {}});
    r.held = false;
    level.music.stopAllEffect();
    working = false;
    if (back.closesGate) level.music.disableSceneTouch();
    if (level.hintHand) level.hintHand->setVisible(false);
    stopAll(r.particles);

    // The raised count is this take-back's number; its cues run only while no later pick-up or
    // take-back has raised it again.
    Scope scope{&r, ++r.returns};
    // The chain on the layer holds only a wait of the same length, so the tool's glide is started
    // here beside it.
    if (back.onLayer) r.dragged->runAction(eng::act::moveTo(back.seconds, r.rack));
    runChain(r.backChain, 0, back.onLayer ? static_cast<eng::Node&>(level) : *r.dragged, scope);
}

// --- cues ---------------------------------------------------------------------------------------

void StepRunner::run(Cues cues, eng::Node* host) {
    // The count goes down when the last owner lets go: on return if no callback holds the list,
    // else when the chain's callbacks are destroyed. Handed lists do not pass through bindCues, so
    // the names they use must already be known to the runner.
    ++*handedLists;
    std::shared_ptr<const Cues> list(new Cues(std::move(cues)), [count = handedLists](const Cues* held) {
        --*count;
        delete held;
    });
    run(*list, 0, host ? *host : level, {.list = list});
}

void StepRunner::run(const Cues& cues, size_t from, eng::Node& host, Scope scope) {
    for (size_t i = from; i < cues.size(); ++i) {
        const Cue& cue = cues[i];
        if (cue.op == Cue::Op::Wait) {
            // The wait itself goes along as the first link, so the remaining cues keep their
            // delay.
            runChain(cues, i, host, scope);
            return;
        }
        if (cue.op == Cue::Op::IfCount) {
            if (current(scope)) run(counter(cue.text) == cue.value ? cue.then : cue.otherwise, 0, host, scope);
            // A branch takes over the rest: cues listed after an IfCount are not reached, here or
            // in chainOf, and belong inside its branches.
            return;
        }
        if (current(scope)) apply(cue, scope);
    }
}

void StepRunner::runChain(const Cues& cues, size_t from, eng::Node& host, Scope scope) {
    // An empty rest starts no action at all.
    if (from < cues.size()) host.runAction(chainOf(cues, from, host, scope));
}

// The callbacks hold references to the cues, not copies. Table cues live in stepTable, take-back
// cues in the row, and a list handed to run is kept alive by the scope each callback copies.
eng::act::Ptr StepRunner::chainOf(const Cues& cues, size_t from, eng::Node& host, Scope scope) {
    using namespace eng::act;
    std::vector<Ptr> chain;
    for (size_t i = from; i < cues.size(); ++i) {
        const Cue& cue = cues[i];
        if (cue.op == Cue::Op::Wait) {
            chain.push_back(delay(cue.seconds));
        } else if (cue.op == Cue::Op::IfCount) {
            // The branch is chosen when the chain gets there, and goes on in the same chain.
            chain.push_back(defer([this, &cue, &host, scope] {
                return chainOf(counter(cue.text) == cue.value ? cue.then : cue.otherwise, 0, host, scope);
            }));
            break;
        } else if (cue.op == Cue::Op::Move && &nodeOf(cue.node, scope) == &host) {
            // A move of the host is a link, so the cues after it wait until it ends, and its goal
            // is worked out when the chain is built. A move of another node goes through apply:
            // its goal is worked out when reached, and the chain goes on at once.
            chain.push_back(moveTo(cue.seconds, moveTarget(cue, host)));
        } else {
            chain.push_back(call([this, &cue, scope] {
                if (current(scope)) apply(cue, scope);
            }));
        }
    }
    return sequence(std::move(chain));
}

// A scope without a number is always current. With number 3, the cues run while the row's returns
// is 3 and are skipped once a pick-up makes it 4.
bool StepRunner::current(const Scope& scope) const {
    return !scope.returnNumber || (scope.row && scope.row->returns == *scope.returnNumber);
}

void StepRunner::apply(const Cue& cue, Scope scope) {
    using Op = Cue::Op;
    switch (cue.op) {
    case Op::Wait:
    // run and chainOf deal with these two themselves, as they steer the list and do not act on a
    // node.
    case Op::IfCount: break;
    case Op::Play: timeline(cue.timeline).play(cue.text, cue.loop); break;
    case Op::Pause: timeline(cue.timeline).pauseAt(cue.value); break;
    case Op::Sound: level.music.playEffect(cue.text, cue.loop); break;
    case Op::StopSounds: level.music.stopAllEffect(); break;
    case Op::Voice: level.playVoiceLine(cue.text); break;
    // The fade runs on the node itself beside the current list, so stopping that node's actions
    // ends it.
    case Op::Fade: nodeOf(cue.node, scope).runAction(eng::act::fadeTo(cue.seconds, cue.value)); break;
    case Op::Opacity: nodeOf(cue.node, scope).setOpacity(cue.value); break;
    case Op::Show: nodeOf(cue.node, scope).setVisible(true); break;
    case Op::Hide: nodeOf(cue.node, scope).setVisible(false); break;
    case Op::Scale: nodeOf(cue.node, scope).setScale(cue.amount); break;
    case Op::Rotate: nodeOf(cue.node, scope).setRotation(cue.amount); break;
    case Op::Move: {
        eng::Node& node = nodeOf(cue.node, scope);
        node.runAction(eng::act::moveTo(cue.seconds, moveTarget(cue, node)));
        break;
    }
    case Op::Image:
        // A node that is not a sprite has no image to change and is left as it is.
        if (auto* sprite = dynamic_cast<eng::Sprite*>(&nodeOf(cue.node, scope))) sprite->setImage(cue.text);
        break;
    case Op::Burst: particlesOf(cue.node).resetSystem(); break;
    case Op::StopParticles: particlesOf(cue.node).stopSystem(); break;
    case Op::Pulse: level.music.scaleUpDown(&nodeOf(cue.node, scope), 0.3f, 1.1f, 1.0f); break;
    case Op::StopActions: nodeOf(cue.node, scope).stopAllActions(); break;
    case Op::OpenGate: level.music.enableSceneTouch(); break;
    case Op::CloseGate: level.music.disableSceneTouch(); break;
    case Op::HandAt:
        if (level.hintHand) {
            level.hintHand->setVisible(true);
            level.hintHand->setPosition(cue.to);
        }
        break;
    case Op::HideHand:
        if (level.hintHand) level.hintHand->setVisible(false);
        break;
    case Op::StopTrail:
        if (level.touchTrail) level.touchTrail->stopSystem();
        break;
    case Op::Ready: row(cue.text).ready = true; break;
    case Op::Count: ++counters[cue.text]; break;
    // The nested list starts now with its own host: its cues up to the first wait run at once, the
    // rest as a separate chain on the named node, while the current list goes on without waiting
    // for it.
    case Op::ChainOn: run(cue.then, 0, nodeOf(cue.node, scope), scope); break;
    case Op::FinishLevel: level.finishLevel(); break;
    }
}

eng::Node& StepRunner::nodeOf(const std::string& name, const Scope& scope) const {
    // With a row in the scope an empty name means the tool being dragged; without one it falls
    // through to the map, where it is the scene root.
    if (name.empty() && scope.row) return *scope.row->dragged;
    return *nodes.at(name);
}

eng::ParticleSystem& StepRunner::particlesOf(const std::string& name) const {
    if (name.empty()) return *stepBurst;
    // The cast has no check of its own; for the table's cues resolveParticles made it at binding.
    return static_cast<eng::ParticleSystem&>(*nodes.at(name));
}

// A fixed goal is used as given, in the moving node's parent space. A target's position is taken
// through world space into that space, so the two nodes may hang under different parents.
eng::Vec2 StepRunner::moveTarget(const Cue& cue, const eng::Node& moving) const {
    if (cue.target.empty()) return cue.to;
    const eng::Node& at = *nodes.at(cue.target);
    return inParentOf(moving, at.parent() ? at.parent()->toWorldSpace(at.position()) : at.position());
}
