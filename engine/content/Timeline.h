#pragma once
// Timelines from scene files: tracks of keyframes for one property of one node, and named animations
// that are frame ranges.
//
// play(name, loop) runs that range at the file's frame rate, applying only the tracks that have a
// keyframe inside the range, and holds the last frame at the end unless looping; a loop starts again at
// the animation's loop frame (its first frame unless the file says otherwise). pauseAt(frame) applies
// every track at that frame (holding the last keyframe before it, the first if none is before) and
// stops. Two timelines from one file may run on one node; each applies only its own range's tracks.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

struct TimelineData;  // parsed tracks and animations, shared by every timeline made from one file

class Timeline : public Animator {
public:
    explicit Timeline(std::shared_ptr<const TimelineData> data);

    // Binds the tracks to the nodes under ROOT (track paths are relative to it), logging each track whose
    // node is missing. Done by runOn(); ROOT must own this timeline. The paths are looked up again
    // whenever the node tree has changed since (Node::treeRevision), so a node removed meanwhile is
    // skipped, never reached through a stale pointer.
    void bind(Node& root);

    // False (and nothing changes) if the file has no animation of that name.
    bool play(const std::string& name, bool loop);
    void pauseAt(int frame);
    bool playing() const { return playing_; }
    bool hasAnimation(const std::string& name) const;
    double currentFrame() const { return frame_; }
    int fps() const;
    // The file's tracks and animations, as read.
    const TimelineData& data() const { return *data_; }

    void update(double dt) override;
    void stop() override { playing_ = false; }

private:
    void apply(double frame, int from, int to, bool onlyInRange);
    void lookUpTargets();

    std::shared_ptr<const TimelineData> data_;
    Node* root_ = nullptr;  // the node this timeline is bound to, which owns it
    std::vector<Node*> targets_;  // each track's node, null where missing, as of targetsRevision_
    uint64_t targetsRevision_ = 0;
    bool playing_ = false;
    bool loop_ = false;
    int from_ = 0, to_ = 0, loopFrom_ = 0;
    double frame_ = 0;
};

}  // namespace eng
