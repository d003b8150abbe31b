#include "engine/content/SceneFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/base/Product.h"
#include "engine/content/Particles.h"
#include "engine/content/ParsedFiles.h"
#include "engine/content/TimelineData.h"
#include "engine/core/Engine.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"

namespace eng {

namespace {

using Json = nlohmann::json;

enum class NodeType { Node, Sprite, Particle, ProgressBar };

struct NodeSpec {
    std::string name;
    NodeType type = NodeType::Node;
    Vec2 pos;
    std::optional<Vec2> anchor;
    std::optional<Size> size;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    int opacity = 255;
    bool visible = true;
    int z = 0;
    Color color;
    std::string image;
    std::string file;
    bool flipX = false;
    std::vector<NodeSpec> children;
};

struct SceneData {
    NodeSpec root;
    std::shared_ptr<const TimelineData> timeline;  // null if the file has none
};

// Thrown while reading a file's JSON, caught where the file's Result is made.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw FormatError(where.empty() ? what : where + ": " + what);
}

std::string fieldWhere(const std::string& where, const std::string& field) {
    return where.empty() ? "\"" + field + "\"" : where + ", \"" + field + "\"";
}

void requireObject(const Json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "expected an object");
}

void checkFields(const Json& obj, const std::vector<std::string_view>& allowed, const std::string& where) {
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            fail(where, "unknown field \"" + it.key() + "\"");
}

float number(const Json& j, const std::string& where) {
    if (!j.is_number()) fail(where, "expected a number");
    return j.get<float>();
}

int integerIn(const Json& j, int lo, int hi, const std::string& where) {
    if (!j.is_number_integer()) fail(where, "expected an integer");
    long long v = j.get<long long>();
    if (v < lo || v > hi) fail(where, "expected " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(v);
}

int integer(const Json& j, const std::string& where) {
    return integerIn(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), where);
}

bool boolean(const Json& j, const std::string& where) {
    if (!j.is_boolean()) fail(where, "expected true or false");
    return j.get<bool>();
}

std::string string(const Json& j, const std::string& where) {
    if (!j.is_string()) fail(where, "expected a string");
    return j.get<std::string>();
}

void numbers(const Json& j, float* out, size_t n, const std::string& where) {
    if (!j.is_array() || j.size() != n) fail(where, "expected an array of " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) out[i] = number(j[i], where);
}

Vec2 pair(const Json& j, const std::string& where) {
    float v[2];
    numbers(j, v, 2, where);
    return {v[0], v[1]};
}

// A number means the same scale on both axes.
Vec2 scalePair(const Json& j, const std::string& where) {
    if (j.is_number()) {
        float s = number(j, where);
        return {s, s};
    }
    return pair(j, where);
}

Color rgb(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) fail(where, "expected [r, g, b]");
    auto channel = [&](size_t i) { return static_cast<uint8_t>(integerIn(j[i], 0, 255, where)); };
    return {channel(0), channel(1), channel(2), 255};
}

NodeType nodeType(const Json& obj, const std::string& where) {
    if (!obj.contains("type")) return NodeType::Node;
    std::string t = string(obj["type"], fieldWhere(where, "type"));
    if (t == "Node") return NodeType::Node;
    if (t == "Sprite") return NodeType::Sprite;
    if (t == "Particle") return NodeType::Particle;
    if (t == "ProgressBar") return NodeType::ProgressBar;
    fail(fieldWhere(where, "type"), "unknown type \"" + t + "\"");
}

void checkNodeFields(const Json& obj, NodeType type, const std::string& where) {
    std::vector<std::string_view> allowed = {"name",    "type",    "pos", "anchor", "size",  "scale",
                                             "rotation", "opacity", "visible", "z", "color", "children"};
    switch (type) {
    case NodeType::Node: break;
    case NodeType::Sprite: allowed.insert(allowed.end(), {"image", "flipX"}); break;
    case NodeType::ProgressBar: allowed.push_back("image"); break;
    case NodeType::Particle: allowed.push_back("file"); break;
    }
    checkFields(obj, allowed, where);
    if (type == NodeType::ProgressBar && !obj.contains("image")) fail(where, "a ProgressBar needs \"image\"");
    if (type == NodeType::Particle && !obj.contains("file")) fail(where, "a Particle needs \"file\"");
}

// The node's name for messages, or FALLBACK if it has none.
std::string nameFor(const Json& obj, const std::string& fallback) {
    if (!obj.is_object() || !obj.contains("name") || !obj["name"].is_string()) return fallback;
    std::string name = obj["name"].get<std::string>();
    return name.empty() ? fallback : name;
}

// Deeper than any scene we draw, and shallow enough that reading and building recurse safely.
constexpr int kMaxNodeDepth = 64;

// PATH names the node in messages: names from the root, "#i" for an unnamed i-th child. DEPTH is 1 for
// the root.
NodeSpec readNode(const Json& obj, const std::string& path, int depth) {
    std::string where = "node \"" + path + "\"";
    if (depth > kMaxNodeDepth) fail(where, "nodes nest deeper than " + std::to_string(kMaxNodeDepth) + " levels");
    requireObject(obj, where);
    NodeSpec s;
    if (obj.contains("name")) s.name = string(obj["name"], fieldWhere(where, "name"));
    s.type = nodeType(obj, where);
    checkNodeFields(obj, s.type, where);
    auto field = [&](const char* f) { return fieldWhere(where, f); };
    if (obj.contains("pos")) s.pos = pair(obj["pos"], field("pos"));
    if (obj.contains("anchor")) s.anchor = pair(obj["anchor"], field("anchor"));
    if (obj.contains("size")) {
        Vec2 v = pair(obj["size"], field("size"));
        s.size = Size{v.x, v.y};
    }
    if (obj.contains("scale")) {
        Vec2 v = scalePair(obj["scale"], field("scale"));
        s.scaleX = v.x;
        s.scaleY = v.y;
    }
    if (obj.contains("rotation")) s.rotation = number(obj["rotation"], field("rotation"));
    if (obj.contains("opacity")) s.opacity = integerIn(obj["opacity"], 0, 255, field("opacity"));
    if (obj.contains("visible")) s.visible = boolean(obj["visible"], field("visible"));
    if (obj.contains("z")) s.z = integer(obj["z"], field("z"));
    if (obj.contains("color")) s.color = rgb(obj["color"], field("color"));
    if (obj.contains("image")) s.image = string(obj["image"], field("image"));
    if (obj.contains("file")) s.file = string(obj["file"], field("file"));
    if (obj.contains("flipX")) s.flipX = boolean(obj["flipX"], field("flipX"));
    if (obj.contains("children")) {
        const Json& children = obj["children"];
        if (!children.is_array()) fail(field("children"), "expected an array of nodes");
        for (size_t i = 0; i < children.size(); ++i) {
            std::string unnamed = std::string("#").append(std::to_string(i));
            s.children.push_back(readNode(children[i], path + "/" + nameFor(children[i], unnamed), depth + 1));
        }
    }
    return s;
}

TrackProperty trackProperty(const Json& j, const std::string& where) {
    std::string p = string(j, where);
    if (p == "position") return TrackProperty::Position;
    if (p == "scale") return TrackProperty::Scale;
    if (p == "rotation") return TrackProperty::Rotation;
    if (p == "opacity") return TrackProperty::Opacity;
    if (p == "color") return TrackProperty::Color;
    if (p == "visible") return TrackProperty::Visible;
    if (p == "image") return TrackProperty::Image;
    fail(where, "unknown property \"" + p + "\"");
}

KeyEase keyEase(const Json& j, const std::string& where) {
    std::string e = string(j, where);
    if (e == "linear") return KeyEase::Linear;
    if (e == "step") return KeyEase::Step;
    if (e == "in") return KeyEase::In;
    if (e == "out") return KeyEase::Out;
    if (e == "inout") return KeyEase::InOut;
    fail(where, "unknown ease \"" + e + "\"");
}

void readKeyValue(const Json& j, TrackProperty property, TimelineKey& key, const std::string& where) {
    switch (property) {
    case TrackProperty::Position: {
        Vec2 v = pair(j, where);
        key.value[0] = v.x;
        key.value[1] = v.y;
        break;
    }
    case TrackProperty::Scale: {
        Vec2 v = scalePair(j, where);
        key.value[0] = v.x;
        key.value[1] = v.y;
        break;
    }
    case TrackProperty::Rotation: key.value[0] = number(j, where); break;
    case TrackProperty::Opacity: key.value[0] = static_cast<float>(integerIn(j, 0, 255, where)); break;
    case TrackProperty::Color: {
        Color c = rgb(j, where);
        key.value[0] = c.r;
        key.value[1] = c.g;
        key.value[2] = c.b;
        break;
    }
    case TrackProperty::Visible: key.flag = boolean(j, where); break;
    case TrackProperty::Image: key.image = string(j, where); break;
    }
}

TimelineTrack readTrack(const Json& obj, const std::string& where) {
    requireObject(obj, where);
    checkFields(obj, {"node", "property", "keys"}, where);
    for (const char* f : {"node", "property", "keys"})
        if (!obj.contains(f)) fail(where, std::string("missing \"") + f + "\"");
    TimelineTrack track;
    track.node = string(obj["node"], fieldWhere(where, "node"));
    track.property = trackProperty(obj["property"], fieldWhere(where, "property"));
    const Json& keys = obj["keys"];
    if (!keys.is_array() || keys.empty()) fail(fieldWhere(where, "keys"), "expected a non-empty array of keys");
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string kw = where + ", key " + std::to_string(i);
        requireObject(keys[i], kw);
        checkFields(keys[i], {"frame", "value", "ease"}, kw);
        if (!keys[i].contains("frame") || !keys[i].contains("value")) fail(kw, "needs \"frame\" and \"value\"");
        TimelineKey key;
        key.frame = integerIn(keys[i]["frame"], 0, 1 << 30, fieldWhere(kw, "frame"));
        if (!track.keys.empty() && key.frame <= track.keys.back().frame)
            fail(kw, "frames must be strictly increasing");
        readKeyValue(keys[i]["value"], track.property, key, fieldWhere(kw, "value"));
        if (keys[i].contains("ease")) key.ease = keyEase(keys[i]["ease"], fieldWhere(kw, "ease"));
        track.keys.push_back(std::move(key));
    }
    return track;
}

void readAnimation(const Json& obj, TimelineData& data, const std::string& where) {
    requireObject(obj, where);
    checkFields(obj, {"name", "from", "to", "loopFrom"}, where);
    for (const char* f : {"name", "from", "to"})
        if (!obj.contains(f)) fail(where, std::string("missing \"") + f + "\"");
    std::string name = string(obj["name"], fieldWhere(where, "name"));
    TimelineAnimation a;
    a.from = integerIn(obj["from"], 0, 1 << 30, fieldWhere(where, "from"));
    a.to = integerIn(obj["to"], a.from, 1 << 30, fieldWhere(where, "to"));
    a.loopFrom = obj.contains("loopFrom") ? integerIn(obj["loopFrom"], a.from, a.to, fieldWhere(where, "loopFrom"))
                                          : a.from;
    if (!data.animations.emplace(name, a).second) fail(where, "a second animation named \"" + name + "\"");
}

std::shared_ptr<const TimelineData> readTimeline(const Json& obj, const std::string& file, int fps) {
    const std::string where = "timeline";
    requireObject(obj, where);
    checkFields(obj, {"duration", "tracks", "animations"}, where);
    auto data = std::make_shared<TimelineData>();
    data->file = file;
    data->fps = fps;
    if (obj.contains("duration")) data->duration = integerIn(obj["duration"], 0, 1 << 30, "timeline, \"duration\"");
    auto array = [&](const char* f) -> const Json& {
        static const Json empty = Json::array();
        if (!obj.contains(f)) return empty;
        if (!obj[f].is_array()) fail(fieldWhere(where, f), "expected an array");
        return obj[f];
    };
    const Json& tracks = array("tracks");
    for (size_t i = 0; i < tracks.size(); ++i)
        data->tracks.push_back(readTrack(tracks[i], "track " + std::to_string(i)));
    const Json& animations = array("animations");
    for (size_t i = 0; i < animations.size(); ++i)
        readAnimation(animations[i], *data, "animation " + std::to_string(i));
    return data;
}

Result<std::shared_ptr<const SceneData>> parseScene(const std::string& file, const std::string& text) {
    using R = Result<std::shared_ptr<const SceneData>>;
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return R::failure(std::string("bad JSON: ") + e.what());
    }
    try {
        requireObject(doc, "");
        checkFields(doc, {"format", "version", "fps", "root", "timeline"}, "");
        if (!doc.contains("format") || string(doc["format"], "\"format\"") != "puppy-scene")
            fail("", "not a scene file (\"format\" must be \"puppy-scene\")");
        if (!doc.contains("version") || integer(doc["version"], "\"version\"") != 1)
            fail("", "unsupported \"version\" (expected 1)");
        if (!doc.contains("root")) fail("", "missing \"root\"");
        int fps = doc.contains("fps") ? integerIn(doc["fps"], 1, 1000, "\"fps\"") : 60;
        auto scene = std::make_shared<SceneData>();
        scene->root = readNode(doc["root"], nameFor(doc["root"], "root"), 1);
        if (doc.contains("timeline")) scene->timeline = readTimeline(doc["timeline"], file, fps);
        return R::success(std::move(scene));
    } catch (const FormatError& e) {
        return R::failure(e.what());
    }
}

Result<std::shared_ptr<const SceneData>> scene(const std::string& file) {
    return engine().moduleState<ParsedFiles<SceneData>>().get(file, [&](const std::string& text) { return parseScene(file, text); });
}

Vec2 defaultAnchor(NodeType type) {
    return type == NodeType::Sprite || type == NodeType::ProgressBar ? Vec2{0.5f, 0.5f} : Vec2{0, 0};
}

std::unique_ptr<Node> makeNode(const NodeSpec& s) {
    switch (s.type) {
    case NodeType::Sprite: {
        auto sprite = s.image.empty() ? std::make_unique<Sprite>() : Sprite::create(s.image);
        sprite->setFlipX(s.flipX);
        return sprite;
    }
    case NodeType::ProgressBar: return ProgressBar::create(s.image);
    case NodeType::Particle: return ParticleSystem::create(s.file);
    case NodeType::Node: break;
    }
    return Node::create();
}

std::unique_ptr<Node> build(const NodeSpec& s) {
    auto node = makeNode(s);
    node->setName(s.name);
    node->setPosition(s.pos);
    node->setAnchor(s.anchor.value_or(defaultAnchor(s.type)));
    if (s.size) node->setContentSize(*s.size);
    node->setScale(s.scaleX, s.scaleY);
    node->setRotation(s.rotation);
    node->setOpacity(s.opacity);
    node->setVisible(s.visible);
    node->setColor(s.color);
    for (const NodeSpec& c : s.children) node->addChild(build(c), c.z);
    return node;
}

}  // namespace

Result<std::unique_ptr<Node>> loadNode(const std::string& file) {
    auto data = scene(file);
    if (!data) return Result<std::unique_ptr<Node>>::failure(data.error());
    auto root = build(data.value()->root);
    root->setLocalZ(data.value()->root.z);
    return Result<std::unique_ptr<Node>>::success(std::move(root));
}

Result<std::unique_ptr<Node>> nodeFromText(const std::string& file, const std::string& text) {
    auto data = parseScene(file, text);
    if (!data) return Result<std::unique_ptr<Node>>::failure(file + ": " + data.error());
    auto root = build(data.value()->root);
    root->setLocalZ(data.value()->root.z);
    return Result<std::unique_ptr<Node>>::success(std::move(root));
}

Result<std::unique_ptr<Timeline>> loadTimeline(const std::string& file) {
    using R = Result<std::unique_ptr<Timeline>>;
    auto data = scene(file);
    if (!data) return R::failure(data.error());
    if (!data.value()->timeline) return R::failure(file + ": has no timeline");
    return R::success(std::make_unique<Timeline>(data.value()->timeline));
}

Timeline* runOn(Node& node, std::unique_ptr<Timeline> timeline) {
    timeline->bind(node);
    return node.addAnimator(std::move(timeline));
}

std::unique_ptr<Node> requireNode(const std::string& file) {
    auto node = loadNode(file);
    if (!node) missingContent(node.error());
    return node.take();
}

Timeline* requireTimeline(Node& node, const std::string& file) {
    auto timeline = loadTimeline(file);
    if (!timeline) missingContent(timeline.error());
    // Every picture the timeline will swap in is read now, not when its key comes.
    for (const TimelineTrack& track : scene(file).value()->timeline->tracks)
        if (track.property == TrackProperty::Image)
            for (const TimelineKey& key : track.keys) requireTexture(key.image);
    return runOn(node, timeline.take());
}

Node& requireChild(const Node& parent, const std::string& name, Use use) {
    Node* found = parent.child(name);
    if (!found) missingContent("no child \"" + name + "\" under node \"" + parent.name() + "\"");
    if (use == Use::touched) requirePicture(*found);
    return *found;
}

namespace {
void requireDecoded(const Texture& texture) {
    if (auto decoded = engine().renderer().decodeNow(texture); !decoded) missingContent(decoded.error());
}
}  // namespace

void requirePicture(const Node& node) {
    auto* sprite = dynamic_cast<const Sprite*>(&node);
    if (!sprite || sprite->imageName().empty()) return;
    if (sprite->texture())
        requireDecoded(*sprite->texture());
    else
        requireTexture(sprite->imageName());
}

std::shared_ptr<Texture> requireTexture(const std::string& name) {
    auto texture = engine().textures().get(name);
    if (!texture) missingContent(engine().textures().failure(name));
    requireDecoded(*texture);
    return texture;
}

Node* findPath(const Node& root, const std::string& path) {
    Node* node = const_cast<Node*>(&root);
    size_t from = 0;
    while (node && !path.empty()) {
        size_t slash = path.find('/', from);
        node = node->child(std::string_view(path).substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return node;
}

Node& requirePath(const Node& root, const std::string& path, Use use) {
    Node* found = findPath(root, path);
    if (!found) missingContent("no node \"" + path + "\" under node \"" + root.name() + "\"");
    if (use == Use::touched) requirePicture(*found);
    return *found;
}

ParticleSystem& requireParticles(const Node& root, const std::string& path) {
    auto* particles = dynamic_cast<ParticleSystem*>(&requirePath(root, path, Use::shown));
    if (!particles) missingContent("node \"" + path + "\" under node \"" + root.name() + "\" is not a particle system");
    return *particles;
}

void missingContent(const std::string& what) {
    const std::string& program = product().program;
    std::fprintf(stderr, "%s%smissing content: %s\n", program.c_str(), program.empty() ? "" : ": ", what.c_str());
    if (hasEngine()) {
        engine().log.debug("Content", "missing content: " + what);
        engine().trace.event("exit", {{"code", kMissingContentStatus}});
        // What the player changed so far is kept.
        engine().settings.flush();
    }
    // Ended at once: exit()'s handlers would tear libraries down (OpenSSL, under the transfer thread
    // starting a first request) while other threads still use them, and crash instead of saying 4.
    std::fflush(nullptr);
    std::_Exit(kMissingContentStatus);
}

}  // namespace eng
