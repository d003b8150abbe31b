#pragma once
// The parsed timeline of a scene file (docs/scene-format.md), shared by every Timeline made from it.
#include <map>
#include <string>
#include <vector>

namespace eng {

enum class TrackProperty { Position, Scale, Rotation, Opacity, Color, Visible, Image };
// How the value moves from the previous key to this one.
enum class KeyEase { Linear, Step, In, Out, InOut };

struct TimelineKey {
    int frame = 0;
    KeyEase ease = KeyEase::Linear;
    float value[3] = {0, 0, 0};  // position, scale: x, y; rotation, opacity: [0]; color: r, g, b
    bool flag = false;           // visible
    std::string image;           // image
};

struct TimelineTrack {
    std::string node;  // path of names from the root, "" for the root itself
    TrackProperty property = TrackProperty::Position;
    std::vector<TimelineKey> keys;  // at least one, frames strictly increasing
};

struct TimelineAnimation {
    int from = 0, to = 0;  // inclusive frames
    int loopFrom = 0;      // where a loop starts again (from..to); the frames before it play once
};

struct TimelineData {
    std::string file;  // for log lines
    int fps = 60;
    int duration = 0;
    std::vector<TimelineTrack> tracks;
    std::map<std::string, TimelineAnimation> animations;
};

}  // namespace eng
