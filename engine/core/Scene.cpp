#include "engine/core/Scene.h"

namespace eng {

namespace {
const Size kDesignArea{960, 640};
}

Scene::Scene() { setContentSize(kDesignArea); }

std::string Scene::screenName() const {
    for (auto& c : children())
        if (dynamic_cast<const Layer*>(c.get())) return c->typeName();
    return "Scene";
}

Layer::Layer() { setContentSize(kDesignArea); }

}  // namespace eng
