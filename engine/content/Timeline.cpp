/*
 * Moves keyframed properties of a node tree along a frame position that advances with time. bind()
 * has to come first, because without a root nothing is written to any node. play() and pauseAt()
 * then set the position and show it at once, and update() moves it on while playing. All three end
 * in apply(), which samples each track at the frame and sets one property of its node. The parsed
 * data is shared and only read; position, range and looked-up nodes belong to each timeline.
 */
#include "engine/content/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TimelineData.h"
#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Sprite.h"

namespace eng {

namespace {

// Step gives 0, so the earlier value holds until the frame reaches the next key, which sample()
// then picks as the current one. InOut joins two parabolas at 0.5: 0.25 gives 0.125 and 0.75 gives
// 0.875.
double eased(KeyEase ease, double t) {
    switch (ease) {
    case KeyEase::In: return t * t;
    case KeyEase::Out: return 1 - (1 - t) * (1 - t);
    case KeyEase::InOut: return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case KeyEase::Step: return 0;
    case KeyEase::Linear: break;
    }
    return t;
}

// Both ends are inclusive, and the search relies on keys sorted by frame. Keys at 0 and 40 do not
// count for the range 10 to 30, even though the value changes across it.
bool hasKeyIn(const TimelineTrack& track, int from, int to) {
    auto it = std::lower_bound(track.keys.begin(), track.keys.end(), from,
                               [](const TimelineKey& k, int f) { return k.frame < f; });
    return it != track.keys.end() && it->frame <= to;
}

// The track's value at FRAME: clamped to the first and last keys, interpolated between them.
struct Sample {
    const TimelineKey* key;   // the last key at or before the frame (the first if none is)
    const TimelineKey* next;  // the key after it, null past the last key
    double t;                 // eased progress from KEY to NEXT
};

Sample sample(const TimelineTrack& track, double frame) {
    const auto& keys = track.keys;
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](double f, const TimelineKey& k) { return f < k.frame; });
    // Relies on the track having at least one key. The null next makes mix() return the key's
    // value unblended.
    if (after == keys.begin()) return {&keys.front(), nullptr, 0};
    if (after == keys.end()) return {&keys.back(), nullptr, 0};
    const TimelineKey& key = *(after - 1);
    // Strictly increasing frames keep the divisor above zero. The ease is the later key's: between
    // keys at 10 and 20, frame 15 gives 0.5, which In turns into 0.25, so values 0 and 100 mix to
    // 25.
    double t = (frame - key.frame) / (after->frame - key.frame);
    return {&key, &*after, eased(after->ease, t)};
}

float mix(const Sample& s, int i) {
    if (!s.next) return s.key->value[i];
    return static_cast<float>(s.key->value[i] + (s.next->value[i] - s.key->value[i]) * s.t);
}

uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

void applyTrack(const TimelineTrack& track, Node& node, double frame) {
    Sample s = sample(track, frame);
    switch (track.property) {
    case TrackProperty::Position: node.setPosition(mix(s, 0), mix(s, 1)); break;
    case TrackProperty::Scale: node.setScale(mix(s, 0), mix(s, 1)); break;
    case TrackProperty::Rotation: node.setRotation(mix(s, 0)); break;
    case TrackProperty::Opacity: node.setOpacity(channel(mix(s, 0))); break;
    case TrackProperty::Color: {
        // The track holds only r, g and b, so the node's own alpha is carried over.
        Color c = node.color();
        node.setColor({channel(mix(s, 0)), channel(mix(s, 1)), channel(mix(s, 2)), c.a});
        break;
    }
    case TrackProperty::Visible: node.setVisible(s.key->flag); break;
    case TrackProperty::Image: {
        auto& sprite = static_cast<Sprite&>(node);  // target() gives image tracks sprites only
        // This runs on every applied frame, so the image is set only when the name differs.
        if (sprite.imageName() != s.key->image) sprite.setImage(s.key->image);
        break;
    }
    }
}

Node* findPath(Node& root, const std::string& path) {
    Node* node = &root;
    size_t start = 0;
    while (node && start < path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        // For "a/b" start goes 0, 2, 4 and the loop ends past the text; a name that is not found
        // ends it with null.
        node = node->child(std::string_view(path).substr(start, slash - start));
        start = slash + 1;
    }
    return node;
}

// The track's node under ROOT, or null if it is missing or cannot take the track's property.
Node* target(Node& root, const TimelineTrack& track) {
    Node* node = findPath(root, track.node);
    if (node && track.property == TrackProperty::Image && !dynamic_cast<Sprite*>(node)) return nullptr;
    return node;
}

}  // namespace

Timeline::Timeline(std::shared_ptr<const TimelineData> data) : data_(std::move(data)) {}

void Timeline::bind(Node& root) {
    root_ = &root;
    lookUpTargets();
    for (size_t i = 0; i < data_->tracks.size(); ++i) {
        const TimelineTrack& track = data_->tracks[i];
        if (targets_[i]) continue;
        const char* why = findPath(root, track.node) ? "is not a sprite; image track" : "is missing; track";
        engine().log.debug("Timeline", data_->file + ": node \"" + track.node + "\" " + why + " skipped");
    }
}

void Timeline::lookUpTargets() {
    targets_.clear();
    // Missing nodes are stored as null too, so that index i means the same track in both lists.
    for (const TimelineTrack& track : data_->tracks) targets_.push_back(target(*root_, track));
    targetsRevision_ = Node::treeRevision();
}

bool Timeline::play(const std::string& name, bool loop) {
    auto it = data_->animations.find(name);
    if (it == data_->animations.end()) return false;
    from_ = it->second.from;
    to_ = it->second.to;
    loopFrom_ = it->second.loopFrom;
    loop_ = loop;
    frame_ = from_;
    playing_ = true;
    apply(frame_, from_, to_, true);
    return true;
}

void Timeline::pauseAt(int frame) {
    playing_ = false;
    frame_ = frame;
    // The range is ignored here, since every track is applied.
    apply(frame_, 0, 0, false);
}

bool Timeline::hasAnimation(const std::string& name) const { return data_->animations.count(name) > 0; }

int Timeline::fps() const { return data_->fps; }

void Timeline::update(double dt) {
    if (!playing_) return;
    // Frames within the clock's tolerance of the end count as the end, so that many small steps
    // finish where one large step does.
    const double eps = kTimeEpsilon * fps();
    frame_ += dt * fps();
    if (frame_ >= to_ - eps) {
        if (!loop_) {
            frame_ = to_;
            playing_ = false;
        } else if (to_ == loopFrom_) {
            // A loop of no length stays on its frame; fmod by zero would give NaN.
            frame_ = loopFrom_;
        } else {
            // The overshoot is kept: looping 10 to 30, frame 35 becomes 15, and 30 itself becomes
            // 10.
            frame_ = loopFrom_ + std::fmod(frame_ - loopFrom_, double(to_ - loopFrom_));
            if (frame_ >= to_ - eps) frame_ = loopFrom_;
        }
    }
    apply(frame_, from_, to_, true);
}

void Timeline::apply(double frame, int from, int to, bool onlyInRange) {
    // Snap to a whole frame within tolerance, so a step key lands on the same frame however time came.
    double whole = std::round(frame);
    // Only the local copy is snapped; frame_ keeps its exact value, so rounding does not add up
    // over updates.
    if (std::abs(frame - whole) < kTimeEpsilon * fps()) frame = whole;
    if (!root_) return;
    if (targetsRevision_ != Node::treeRevision()) lookUpTargets();
    for (size_t i = 0; i < data_->tracks.size(); ++i) {
        const TimelineTrack& track = data_->tracks[i];
        if (onlyInRange && !hasKeyIn(track, from, to)) continue;
        if (Node* node = targets_[i]) applyTrack(track, *node, frame);
    }
}

}  // namespace eng
