#pragma once
// Scene files: node trees and timelines in our JSON format (docs/scene-format.md), read through the
// search paths. Files are parsed once and kept; each load builds a fresh tree or timeline.
#include <memory>
#include <string>

#include "engine/base/Result.h"
#include "engine/content/Timeline.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace eng {

class ParticleSystem;

Result<std::unique_ptr<Node>> loadNode(const std::string& file);
// TEXT read as loadNode reads a file (its timeline checked too), without the search paths or the
// cache; FILE names it in messages.
Result<std::unique_ptr<Node>> nodeFromText(const std::string& file, const std::string& text);
Result<std::unique_ptr<Timeline>> loadTimeline(const std::string& file);

// Attaches TIMELINE to NODE (binding its tracks under NODE) and returns it; it lives with the node.
Timeline* runOn(Node& node, std::unique_ptr<Timeline> timeline);

// For content a screen cannot do without: a missing file or node ends the program with a diagnostic
// naming it, never a crash through a null pointer later. Pictures count when play depends on them: a
// node the player touches or drags, or that a step meets, is hit by its box, which a sprite gets from
// its picture; such a picture that is missing, larger than kMaxPictureSide or not decodable in full
// ends the program naming it. A node that is only shown needs no picture: one that fails shows nothing.
enum class Use { touched, shown };
std::unique_ptr<Node> requireNode(const std::string& file);
Timeline* requireTimeline(Node& node, const std::string& file);  // loadTimeline + runOn
Node& requireChild(const Node& parent, const std::string& name, Use use = Use::touched);
// The node at PATH under ROOT, child names separated by "/" ("" is ROOT itself), or null.
Node* findPath(const Node& root, const std::string& path);
Node& requirePath(const Node& root, const std::string& path, Use use = Use::touched);
// NODE, if it is a sprite naming a picture that did not load or does not decode, ends the program
// naming the picture.
void requirePicture(const Node& node);
// The picture NAME, decoded now: a missing, oversized or undecodable one ends the program naming it.
std::shared_ptr<Texture> requireTexture(const std::string& name);
ParticleSystem& requireParticles(const Node& root, const std::string& path);  // the node at PATH, which must be one
// The exit status of a program ended for missing content.
inline constexpr int kMissingContentStatus = 4;
[[noreturn]] void missingContent(const std::string& what);

}  // namespace eng
