#pragma once
#include <memory>

#include "engine/core/Node.h"

namespace eng {

// The root of what is on screen. Covers the design area.
class Scene : public Node {
public:
    Scene();
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
    // The class name of the scene's first layer (what the trace's "scene" event names), or "Scene".
    std::string screenName() const;
};

// A full-screen node whose anchor is its bottom-left corner. Screens derive from it.
class Layer : public Node {
public:
    Layer();
};

}  // namespace eng
