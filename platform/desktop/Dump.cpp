/*
 * Walks the running scene's node tree depth first into JSON and can write the result to a file.
 * Keys keep the order in which they are assigned, and node geometry is rounded on the way in. An
 * overlay, when one is up, is walked the same way under its own key beside the scene's tree.
 */
#include "platform/desktop/Dump.h"

#include <cmath>

#include "engine/base/Files.h"
#include "engine/core/Engine.h"
#include "engine/core/Sprite.h"

namespace desktop {

namespace {

using Json = nlohmann::ordered_json;

// Floats shown to four decimals, so 0.3f reads 0.3 and not 0.30000001192092896.
double tidy(float value) { return std::round(static_cast<double>(value) * 10000.0) / 10000.0; }

Json nodeJson(const eng::Node& node) {
    Json out = Json::object();
    out["name"] = node.name();
    out["type"] = node.typeName();
    out["visible"] = node.visible();
    out["opacity"] = node.opacity();
    out["pos"] = {tidy(node.position().x), tidy(node.position().y)};
    out["scale"] = {tidy(node.scaleX()), tidy(node.scaleY())};
    out["rotation"] = tidy(node.rotation());
    out["z"] = node.localZ();
    // Only sprites get this key, so a reader must expect nodes without it.
    if (auto* sprite = dynamic_cast<const eng::Sprite*>(&node)) out["image"] = sprite->imageName();
    eng::Rect box = node.worldBoundingBox();
    out["box"] = {tidy(box.origin.x), tidy(box.origin.y), tidy(box.size.width), tidy(box.size.height)};
    Json children = Json::array();
    for (auto& child : node.children()) children.push_back(nodeJson(*child));
    out["children"] = std::move(children);
    return out;
}

}  // namespace

Json dumpStage(const eng::Engine& engine) {
    Json out = Json::object();
    // Rounded to milliseconds: 1.23456 becomes 1234.56, then 1235, then 1.235.
    out["t"] = std::round(engine.time() * 1000.0) / 1000.0;
    const eng::Scene* scene = engine.runningScene();
    // Both branches are wrapped in Json because the conditional needs one common type for a string
    // and a null.
    out["scene"] = scene ? Json(scene->screenName()) : Json(nullptr);
    out["root"] = scene ? nodeJson(*scene) : Json(nullptr);
    // What the platform lays on top (the parents' gate), when it is up.
    if (auto* overlay = engine.overlay()) out["overlay"] = nodeJson(overlay->root());
    return out;
}

eng::Result<void> writeDump(const eng::Engine& engine, const std::string& path) {
    // The 1 indents each nesting level by one space, which puts every value on its own line.
    return eng::replaceFile(path, dumpStage(engine).dump(1) + '\n', eng::Durability::renamed);
}

}  // namespace desktop
