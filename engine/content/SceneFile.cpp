#include "engine/content/SceneFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/base/Product.h"
#include "engine/content/JsonTree.h"
#include "engine/content/Particles.h"
#include "engine/content/ParsedFiles.h"
#include "engine/content/TimelineData.h"
#include "engine/core/Engine.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"

namespace eng {

namespace {

enum class NodeType { Node, Sprite, Particle, ProgressBar };

// One node as the file describes it. The initial values here are what a node gets when the file
// leaves a field out, since readNode assigns only the fields it finds.
struct NodeSpec {
    std::string name;
    NodeType type = NodeType::Node;
    Vec2 pos;
    // Kept optional because the fallback depends on the node's type; build fills it in through
    // defaultAnchor.
    std::optional<Vec2> anchor;
    // Empty means the file gave no size, and build then leaves alone whatever size the node got
    // when it was made.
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

// The parsed form shared by everything loaded from one file. It is handed out as pointer to const,
// so one load cannot alter what the next one builds.
struct SceneData {
    NodeSpec root;
    std::shared_ptr<const TimelineData> timeline;  // null if the file has none
};

// Thrown while reading a file's JSON, caught where the file's Result is made.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where a value sits, for messages: put into words only when something is wrong, since a scene file
// has thousands of values and nearly always none is.
struct Place {
    const std::string& base;  // "node \"root/dog\"", "track 3", "timeline", or "" at the top
    const char* field = nullptr;
    int key = -1;  // a track's key
    std::string words() const {
        std::string w = base;
        if (key >= 0) w += ", key " + std::to_string(key);
        if (field) w = w.empty() ? "\"" + std::string(field) + "\"" : w + ", \"" + field + "\"";
        return w;
    }
};

const std::string kTop;

[[noreturn]] void fail(const Place& place, const std::string& what) {
    const std::string where = place.words();
    throw FormatError(where.empty() ? what : where + ": " + what);
}

// The member KEY of OBJ, which the caller has seen is there.
JsonValue member(JsonValue obj, std::string_view key) { return *obj.find(key); }

bool has(JsonValue obj, std::string_view key) { return obj.find(key).has_value(); }

void requireObject(JsonValue j, const Place& place) {
    if (!j.isObject()) fail(place, "expected an object");
}

// Of several unknown fields, the first in byte order is named.
template <class Allowed>
void checkFields(JsonValue obj, const Allowed& allowed, const Place& place) {
    std::optional<std::string_view> unknown;
    for (size_t i = 0; i < obj.size(); ++i) {
        const std::string_view key = obj.key(i);
        if (!allowed(key) && (!unknown || key < *unknown)) unknown = key;
    }
    if (unknown) fail(place, "unknown field \"" + std::string(*unknown) + "\"");
}

void checkFields(JsonValue obj, std::initializer_list<std::string_view> allowed, const Place& place) {
    checkFields(
        obj, [&](std::string_view key) { return std::find(allowed.begin(), allowed.end(), key) != allowed.end(); },
        place);
}

void requireFields(JsonValue obj, std::initializer_list<const char*> fields, const Place& place) {
    for (const char* f : fields)
        if (!has(obj, f)) fail(place, std::string("missing \"") + f + "\"");
}

float number(JsonValue j, const Place& place) {
    if (!j.isNumber()) fail(place, "expected a number");
    return j.toFloat();
}

int integerIn(JsonValue j, int lo, int hi, const Place& place) {
    if (!j.isInteger()) fail(place, "expected an integer");
    long long v = j.integer();
    if (v < lo || v > hi) fail(place, "expected " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(v);
}

int integer(JsonValue j, const Place& place) {
    return integerIn(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), place);
}

bool boolean(JsonValue j, const Place& place) {
    if (!j.isBoolean()) fail(place, "expected true or false");
    return j.boolean();
}

std::string string(JsonValue j, const Place& place) {
    if (!j.isString()) fail(place, "expected a string");
    return std::string(j.string());
}

void numbers(JsonValue j, float* out, size_t n, const Place& place) {
    if (!j.isArray() || j.size() != n) fail(place, "expected an array of " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) out[i] = number(j[i], place);
}

Vec2 pair(JsonValue j, const Place& place) {
    float v[2];
    numbers(j, v, 2, place);
    return {v[0], v[1]};
}

// A number means the same scale on both axes.
Vec2 scalePair(JsonValue j, const Place& place) {
    if (j.isNumber()) {
        float s = number(j, place);
        return {s, s};
    }
    return pair(j, place);
}

Color rgb(JsonValue j, const Place& place) {
    if (!j.isArray() || j.size() != 3) fail(place, "expected [r, g, b]");
    auto channel = [&](size_t i) { return static_cast<uint8_t>(integerIn(j[i], 0, 255, place)); };
    return {channel(0), channel(1), channel(2), 255};
}

NodeType nodeType(JsonValue obj, const std::string& where) {
    auto type = obj.find("type");
    if (!type) return NodeType::Node;
    const Place place{where, "type"};
    std::string t = string(*type, place);
    if (t == "Node") return NodeType::Node;
    if (t == "Sprite") return NodeType::Sprite;
    if (t == "Particle") return NodeType::Particle;
    if (t == "ProgressBar") return NodeType::ProgressBar;
    fail(place, "unknown type \"" + t + "\"");
}

bool nodeField(NodeType type, std::string_view key) {
    static constexpr std::string_view common[] = {"name",     "type",    "pos",     "anchor", "size",  "scale",
                                                  "rotation", "opacity", "visible", "z",      "color", "children"};
    if (std::find(std::begin(common), std::end(common), key) != std::end(common)) return true;
    switch (type) {
    case NodeType::Node: return false;
    case NodeType::Sprite: return key == "image" || key == "flipX";
    case NodeType::ProgressBar: return key == "image";
    case NodeType::Particle: return key == "file";
    }
    return false;
}

void checkNodeFields(JsonValue obj, NodeType type, const std::string& where) {
    const Place place{where};
    checkFields(obj, [type](std::string_view key) { return nodeField(type, key); }, place);
    if (type == NodeType::ProgressBar && !has(obj, "image")) fail(place, "a ProgressBar needs \"image\"");
    if (type == NodeType::Particle && !has(obj, "file")) fail(place, "a Particle needs \"file\"");
}

// The node's name for messages, or FALLBACK if it has none.
std::string nameFor(JsonValue obj, const std::string& fallback) {
    auto name = obj.find("name");
    if (!name || !name->isString() || name->string().empty()) return fallback;
    return std::string(name->string());
}

// Deeper than any scene we draw, and shallow enough that reading and building recurse safely.
constexpr int kMaxNodeDepth = 64;

// PATH names the node in messages: names from the root, "#i" for an unnamed i-th child. DEPTH is 1 for
// the root.
NodeSpec readNode(JsonValue obj, const std::string& path, int depth) {
    const std::string where = "node \"" + path + "\"";
    if (depth > kMaxNodeDepth) fail(Place{where}, "nodes nest deeper than " + std::to_string(kMaxNodeDepth) + " levels");
    requireObject(obj, Place{where});
    NodeSpec s;
    auto field = [&](const char* f) { return Place{where, f}; };
    if (auto v = obj.find("name")) s.name = string(*v, field("name"));
    s.type = nodeType(obj, where);
    checkNodeFields(obj, s.type, where);
    if (auto v = obj.find("pos")) s.pos = pair(*v, field("pos"));
    if (auto v = obj.find("anchor")) s.anchor = pair(*v, field("anchor"));
    if (auto v = obj.find("size")) {
        Vec2 size = pair(*v, field("size"));
        s.size = Size{size.x, size.y};
    }
    if (auto v = obj.find("scale")) {
        Vec2 scale = scalePair(*v, field("scale"));
        s.scaleX = scale.x;
        s.scaleY = scale.y;
    }
    if (auto v = obj.find("rotation")) s.rotation = number(*v, field("rotation"));
    if (auto v = obj.find("opacity")) s.opacity = integerIn(*v, 0, 255, field("opacity"));
    if (auto v = obj.find("visible")) s.visible = boolean(*v, field("visible"));
    if (auto v = obj.find("z")) s.z = integer(*v, field("z"));
    if (auto v = obj.find("color")) s.color = rgb(*v, field("color"));
    if (auto v = obj.find("image")) s.image = string(*v, field("image"));
    if (auto v = obj.find("file")) s.file = string(*v, field("file"));
    if (auto v = obj.find("flipX")) s.flipX = boolean(*v, field("flipX"));
    if (auto v = obj.find("children")) {
        const JsonValue children = *v;
        if (!children.isArray()) fail(field("children"), "expected an array of nodes");
        s.children.reserve(children.size());
        for (size_t i = 0; i < children.size(); ++i) {
            std::string unnamed = std::string("#").append(std::to_string(i));
            s.children.push_back(readNode(children[i], path + "/" + nameFor(children[i], unnamed), depth + 1));
        }
    }
    return s;
}

TrackProperty trackProperty(JsonValue j, const Place& place) {
    std::string p = string(j, place);
    if (p == "position") return TrackProperty::Position;
    if (p == "scale") return TrackProperty::Scale;
    if (p == "rotation") return TrackProperty::Rotation;
    if (p == "opacity") return TrackProperty::Opacity;
    if (p == "color") return TrackProperty::Color;
    if (p == "visible") return TrackProperty::Visible;
    if (p == "image") return TrackProperty::Image;
    fail(place, "unknown property \"" + p + "\"");
}

KeyEase keyEase(JsonValue j, const Place& place) {
    std::string e = string(j, place);
    if (e == "linear") return KeyEase::Linear;
    if (e == "step") return KeyEase::Step;
    if (e == "in") return KeyEase::In;
    if (e == "out") return KeyEase::Out;
    if (e == "inout") return KeyEase::InOut;
    fail(place, "unknown ease \"" + e + "\"");
}

void readKeyValue(JsonValue j, TrackProperty property, TimelineKey& key, const Place& place) {
    switch (property) {
    case TrackProperty::Position: {
        Vec2 v = pair(j, place);
        key.value[0] = v.x;
        key.value[1] = v.y;
        break;
    }
    case TrackProperty::Scale: {
        Vec2 v = scalePair(j, place);
        key.value[0] = v.x;
        key.value[1] = v.y;
        break;
    }
    case TrackProperty::Rotation: key.value[0] = number(j, place); break;
    case TrackProperty::Opacity: key.value[0] = static_cast<float>(integerIn(j, 0, 255, place)); break;
    case TrackProperty::Color: {
        Color c = rgb(j, place);
        key.value[0] = c.r;
        key.value[1] = c.g;
        key.value[2] = c.b;
        break;
    }
    case TrackProperty::Visible: key.flag = boolean(j, place); break;
    case TrackProperty::Image: key.image = string(j, place); break;
    }
}

TimelineTrack readTrack(JsonValue obj, const std::string& where) {
    const Place place{where};
    requireObject(obj, place);
    checkFields(obj, {"node", "property", "keys"}, place);
    requireFields(obj, {"node", "property", "keys"}, place);
    TimelineTrack track;
    track.node = string(member(obj, "node"), Place{where, "node"});
    track.property = trackProperty(member(obj, "property"), Place{where, "property"});
    const JsonValue keys = member(obj, "keys");
    if (!keys.isArray() || keys.size() == 0) fail(Place{where, "keys"}, "expected a non-empty array of keys");
    track.keys.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const Place at{where, nullptr, int(i)};
        const JsonValue k = keys[i];
        requireObject(k, at);
        checkFields(k, {"frame", "value", "ease"}, at);
        if (!has(k, "frame") || !has(k, "value")) fail(at, "needs \"frame\" and \"value\"");
        TimelineKey key;
        key.frame = integerIn(member(k, "frame"), 0, 1 << 30, Place{where, "frame", int(i)});
        if (!track.keys.empty() && key.frame <= track.keys.back().frame) fail(at, "frames must be strictly increasing");
        readKeyValue(member(k, "value"), track.property, key, Place{where, "value", int(i)});
        if (auto ease = k.find("ease")) key.ease = keyEase(*ease, Place{where, "ease", int(i)});
        track.keys.push_back(std::move(key));
    }
    return track;
}

void readAnimation(JsonValue obj, TimelineData& data, const std::string& where) {
    const Place place{where};
    requireObject(obj, place);
    checkFields(obj, {"name", "from", "to", "loopFrom"}, place);
    requireFields(obj, {"name", "from", "to"}, place);
    std::string name = string(member(obj, "name"), Place{where, "name"});
    TimelineAnimation a;
    a.from = integerIn(member(obj, "from"), 0, 1 << 30, Place{where, "from"});
    a.to = integerIn(member(obj, "to"), a.from, 1 << 30, Place{where, "to"});
    auto loopFrom = obj.find("loopFrom");
    a.loopFrom = loopFrom ? integerIn(*loopFrom, a.from, a.to, Place{where, "loopFrom"}) : a.from;
    if (!data.animations.emplace(name, a).second) fail(place, "a second animation named \"" + name + "\"");
}

std::shared_ptr<const TimelineData> readTimeline(JsonValue obj, const std::string& file, int fps) {
    const std::string where = "timeline";
    requireObject(obj, Place{where});
    checkFields(obj, {"duration", "tracks", "animations"}, Place{where});
    auto data = std::make_shared<TimelineData>();
    data->file = file;
    data->fps = fps;
    if (auto duration = obj.find("duration")) data->duration = integerIn(*duration, 0, 1 << 30, Place{where, "duration"});
    auto array = [&](const char* f) -> std::optional<JsonValue> {
        auto v = obj.find(f);
        if (v && !v->isArray()) fail(Place{where, f}, "expected an array");
        return v;
    };
    if (auto tracks = array("tracks")) {
        data->tracks.reserve(tracks->size());
        for (size_t i = 0; i < tracks->size(); ++i)
            data->tracks.push_back(readTrack((*tracks)[i], "track " + std::to_string(i)));
    }
    if (auto animations = array("animations"))
        for (size_t i = 0; i < animations->size(); ++i)
            readAnimation((*animations)[i], *data, "animation " + std::to_string(i));
    return data;
}

Result<std::shared_ptr<const SceneData>> parseScene(const std::string& file, const std::string& text) {
    using R = Result<std::shared_ptr<const SceneData>>;
    auto tree = JsonTree::read(text);
    if (!tree) return R::failure("bad JSON: " + tree.error());
    const JsonValue doc = tree->root();
    const Place top{kTop};
    try {
        requireObject(doc, top);
        checkFields(doc, {"format", "version", "fps", "root", "timeline"}, top);
        auto format = doc.find("format");
        if (!format || string(*format, Place{kTop, "format"}) != "puppy-scene")
            fail(top, "not a scene file (\"format\" must be \"puppy-scene\")");
        auto version = doc.find("version");
        if (!version || integer(*version, Place{kTop, "version"}) != 1) fail(top, "unsupported \"version\" (expected 1)");
        auto root = doc.find("root");
        if (!root) fail(top, "missing \"root\"");
        auto fps = doc.find("fps");
        const int framesPerSecond = fps ? integerIn(*fps, 1, 1000, Place{kTop, "fps"}) : 60;
        auto scene = std::make_shared<SceneData>();
        scene->root = readNode(*root, nameFor(*root, "root"), 1);
        if (auto timeline = doc.find("timeline")) scene->timeline = readTimeline(*timeline, file, framesPerSecond);
        return R::success(std::move(scene));
    } catch (const FormatError& e) {
        return R::failure(e.what());
    }
}

// Needs a running engine, because the parsed files live in its module state; parseScene itself
// does not, and nodeFromText calls it directly.
Result<std::shared_ptr<const SceneData>> scene(const std::string& file) {
    return engine().moduleState<ParsedFiles<SceneData>>().get(file, [&](const std::string& text) { return parseScene(file, text); });
}

Vec2 defaultAnchor(NodeType type) {
    return type == NodeType::Sprite || type == NodeType::ProgressBar ? Vec2{0.5f, 0.5f} : Vec2{0, 0};
}

// Sets only what belongs to the type; build applies the fields that all types share. A sprite
// without an image name is made bare rather than through Sprite::create, and a Particle whose file
// cannot be read still yields a node, an empty system.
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

// Recurses once per level of the tree, which readNode has limited to kMaxNodeDepth. The node's own
// z is not applied here: a child's goes in through addChild, and the root's is left to the caller.
std::unique_ptr<Node> build(const NodeSpec& s) {
    auto node = makeNode(s);
    node->setName(s.name);
    node->setPosition(s.pos);
    node->setAnchor(s.anchor.value_or(defaultAnchor(s.type)));
    // Comes after makeNode so that a size given in the file replaces the one a sprite took from
    // its picture.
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
    // The root is not passed to addChild by build, so its z would be lost without this line.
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

// A file without a timeline is a failure here, though loadNode accepts it. The parsed tracks are
// shared between timelines, while each Timeline has its own playing state.
Result<std::unique_ptr<Timeline>> loadTimeline(const std::string& file) {
    using R = Result<std::unique_ptr<Timeline>>;
    auto data = scene(file);
    if (!data) return R::failure(data.error());
    if (!data.value()->timeline) return R::failure(file + ": has no timeline");
    return R::success(std::make_unique<Timeline>(data.value()->timeline));
}

Timeline* runOn(Node& node, std::unique_ptr<Timeline> timeline) {
    // Binding comes first, as the next line gives the timeline away. The returned pointer does not
    // own it and must not be used after the node is gone.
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
    // Runs last, because take() moves the timeline out of the result. The timeline is attached but
    // not started; the caller still has to call play or pauseAt.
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
    // The cast lets the function accept a const root and still return a node that can be changed,
    // including the root itself for an empty path.
    Node* node = const_cast<Node*>(&root);
    size_t from = 0;
    while (node && !path.empty()) {
        size_t slash = path.find('/', from);
        // For "a/b" the first pass looks up "a" and moves on to index 2, and the second finds no
        // further slash, looks up "b" and stops. A lookup that fails makes node null, which ends
        // the loop, so a broken path gives null at whichever step it breaks.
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
