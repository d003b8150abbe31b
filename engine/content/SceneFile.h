#pragma once
// Scene files: node trees and timelines in our JSON format (docs/scene-format.md), read through the
// search paths. Files are parsed once and kept; each load builds a fresh tree or timeline.
#include <memory>
#include <string>

#include "engine/content/Result.h"
#include "engine/content/Timeline.h"
#include "engine/core/Node.h"

namespace eng {

class ParticleSystem;

Result<std::unique_ptr<Node>> loadNode(const std::string& file);
Result<std::unique_ptr<Timeline>> loadTimeline(const std::string& file);

// Attaches TIMELINE to NODE (binding its tracks under NODE) and returns it; it lives with the node.
Timeline* runOn(Node& node, std::unique_ptr<Timeline> timeline);

// For content a screen cannot do without: a missing file or node ends the program with a diagnostic
// naming it, never a crash through a null pointer later.
std::unique_ptr<Node> requireNode(const std::string& file);
Timeline* requireTimeline(Node& node, const std::string& file);  // loadTimeline + runOn
Node& requireChild(const Node& parent, const std::string& name);
// The child NAME of PARENT, which must be a particle system.
ParticleSystem& requireParticleSystem(const Node& parent, const std::string& name);
// The exit status of a program ended for missing content.
inline constexpr int kMissingContentStatus = 4;
[[noreturn]] void missingContent(const std::string& what);

}  // namespace eng
