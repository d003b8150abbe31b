/*
 * Sizes scenes and layers to the design area and names a scene after its first direct Layer child.
 */
#include "engine/core/Scene.h"

namespace eng {

Scene::Scene() { setContentSize(kDesignSize); }

std::string Scene::screenName() const {
    for (auto& c : children())
        if (dynamic_cast<const Layer*>(c.get())) return c->typeName();
    return "Scene";
}

Layer::Layer() { setContentSize(kDesignSize); }

}  // namespace eng
