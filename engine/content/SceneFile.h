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
// naming it, never a crash through a null pointer later. Pictures count too: a node a screen names
// is hit, dragged or met by its box, which a sprite gets from its picture, so a named sprite whose
// picture is missing or unreadable ends the program naming the picture (requirePicture), and so does
// a picture that a required timeline or a screen swaps in (requireTexture).
std::unique_ptr<Node> requireNode(const std::string& file);
Timeline* requireTimeline(Node& node, const std::string& file);  // loadTimeline + runOn
Node& requireChild(const Node& parent, const std::string& name);  // + requirePicture
// The node at PATH under ROOT, child names separated by "/" ("" is ROOT itself), or null.
Node* findPath(const Node& root, const std::string& path);
Node& requirePath(const Node& root, const std::string& path);  // + requirePicture
// NODE, if it is a sprite naming a picture that did not load, ends the program naming the picture.
void requirePicture(const Node& node);
// The picture NAME, its size read now (its pixels may come later): a missing or unreadable one ends
// the program naming it.
std::shared_ptr<Texture> requireTexture(const std::string& name);
ParticleSystem& requireParticles(const Node& root, const std::string& path);  // the node at PATH, which must be one
// The exit status of a program ended for missing content.
inline constexpr int kMissingContentStatus = 4;
[[noreturn]] void missingContent(const std::string& what);

}  // namespace eng
