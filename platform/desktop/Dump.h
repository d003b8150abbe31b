#pragma once
// Dumps of the running scene's node tree: {"t", "scene", "root"}, each node with its name, type,
// visibility, opacity (0..255), position, scale, rotation (degrees), local z, picture (sprites),
// world bounding box [x, y, w, h] in design points, and children in child order.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Result.h"

namespace eng {
class Engine;
}

namespace desktop {

// The tree of ENGINE's running scene; "scene" and "root" are null when no scene runs.
nlohmann::ordered_json dumpStage(const eng::Engine& engine);
// Writes dumpStage to PATH, renamed into place whole but not synced (a run's output, not the player's).
eng::Result<void> writeDump(const eng::Engine& engine, const std::string& path);

}  // namespace desktop
