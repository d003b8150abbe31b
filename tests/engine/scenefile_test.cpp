/*
 * Checks how JSON scene files become node trees and timelines, and what happens when a file,
 * picture or node is missing or wrong. The load functions return a result whose value or error the
 * tests inspect, while the require functions end the process on failure, so those failures run in
 * child processes through EXPECT_EXIT. The scene file tests share a fixture that makes the test
 * content findable and writes throwaway files; the picture test builds its own headless engine and
 * damages a PNG it has just rendered. A second reader, built on nlohmann::json, walks the shipped
 * scenes beside the engine's result and compares them field by field.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/content/TimelineData.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"
#include "engine/window/headless/Headless.h"
#include "tests/support/EngineTest.h"

using eng::Node;
using eng::Sprite;
using eng::Vec2;

namespace {

class SceneFileTest : public eng::test::EngineTest {
protected:
    // The path is joined from adjacent literals at compile time, so PUPPY_TEST_DATA must expand to
    // a string literal. Tests can then name test content such as tree.csb and box.png without a
    // folder.
    SceneFileTest() { engine->files.addSearchPath(PUPPY_TEST_DATA "/content"); }

    // Writes a scene file into the test's own folder; returns its absolute name.
    std::string write(const std::string& name, const std::string& content) {
        std::string path = engine->files.writablePath(name);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a loader opens it. Opening also truncates, so writing the same name
        // again replaces the old content.
        std::ofstream(path) << content;
        return path;
    }
};

// Allows for float rounding, unlike the shipped scene checks below, which compare exactly. A
// mismatch is recorded and the calling test goes on.
void expectVec(Vec2 v, float x, float y) {
    EXPECT_NEAR(v.x, x, 1e-4);
    EXPECT_NEAR(v.y, y, 1e-4);
}

TEST_F(SceneFileTest, BuildsTheTreeWithEveryField) {
    auto loaded = eng::loadNode("tree.csb");
    ASSERT_TRUE(loaded) << loaded.error();
    // The tree belongs to root from here on. The raw pointers fetched below are borrowed and hold
    // only while root lives.
    auto root = loaded.take();
    EXPECT_EQ(root->name(), "root");
    EXPECT_EQ(root->contentSize(), (eng::Size{960, 640}));
    expectVec(root->anchor(), 0, 0);

    // Drawn in order of z, then of the array.
    ASSERT_EQ(root->children().size(), 3u);
    // The assertion above leaves the test on a wrong count, so these indexes stay in range. The
    // node "back" has a z of 2, checked below, and comes last.
    EXPECT_EQ(root->children()[0]->name(), "front");
    EXPECT_EQ(root->children()[1]->name(), "group");
    EXPECT_EQ(root->children()[2]->name(), "back");

    // A dynamic_cast of null is null, so the one check below covers both an absent child and a
    // child of another type.
    auto* back = dynamic_cast<Sprite*>(root->child("back"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->imageName(), "box.png");
    EXPECT_EQ(back->contentSize(), (eng::Size{40, 20}));
    expectVec(back->anchor(), 0.5f, 0.5f);
    expectVec(back->position(), 10, 20);
    EXPECT_EQ(back->localZ(), 2);
    EXPECT_EQ(back->opacity(), 128);
    EXPECT_EQ(back->color().g, 128);
    EXPECT_EQ(back->color().b, 0);

    Node* group = root->child("group");
    ASSERT_NE(group, nullptr);
    expectVec(group->anchor(), 0.5f, 0);
    EXPECT_EQ(group->contentSize(), (eng::Size{30, 40}));
    EXPECT_FLOAT_EQ(group->scaleX(), 2);
    EXPECT_FLOAT_EQ(group->scaleY(), 2);
    EXPECT_FLOAT_EQ(group->rotation(), 45);

    auto* bar = dynamic_cast<eng::ProgressBar*>(group->child("bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->scaleY(), 0.5f);
    auto* sparks = dynamic_cast<eng::ParticleSystem*>(group->child("sparks"));
    ASSERT_NE(sparks, nullptr);
    expectVec(sparks->position(), 1, 2);
}

TEST_F(SceneFileTest, MissingPictureGivesAnEmptySpriteAndALogLine) {
    auto loaded = eng::loadNode("tree.csb");
    ASSERT_TRUE(loaded) << loaded.error();
    // The tree stays inside loaded, which outlives front; taking it into a temporary here would
    // leave front dangling.
    auto* front = dynamic_cast<Sprite*>(loaded.value()->child("front"));
    ASSERT_NE(front, nullptr);
    // To loadNode a missing picture is no error: the sprite is kept, without size and hidden. The
    // death tests below show requireChild ending the program for this same node.
    EXPECT_EQ(front->contentSize(), (eng::Size{0, 0}));
    EXPECT_FALSE(front->visible());
    bool logged = false;
    for (auto& e : trace.of("log"))
        logged = logged || e["text"].get<std::string>().find("nope.png") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(SceneFileTest, EachLoadBuildsAFreshTree) {
    auto first = eng::loadNode("tree.csb").take();
    // The child is moved before it is removed, since afterwards it could not be found. If the two
    // loads shared nodes, the second tree would show either the position 500, 500 or no child at
    // all.
    first->child("back")->setPosition(500, 500);
    first->removeAllChildren();
    auto second = eng::loadNode("tree.csb").take();
    ASSERT_NE(second->child("back"), nullptr);
    expectVec(second->child("back")->position(), 10, 20);
}

TEST_F(SceneFileTest, ChangedFileIsReadAgain) {
    // The text stops inside the open quote of the name, so each version below adds the name, the
    // closing quote and the two closing braces.
    const std::string head = R"({"format":"puppy-scene","version":1,"root":{"name":")";
    std::string file = write("changing.csb", head + "one\"}}");
    EXPECT_EQ(eng::loadNode(file).value()->name(), "one");
    // The new name is longer than the old one, so the file changes in size as well as in content,
    // even if both writes fall within one tick of the file clock.
    write("changing.csb", head + "second\"}}");
    EXPECT_EQ(eng::loadNode(file).value()->name(), "second");
}

TEST_F(SceneFileTest, LoadErrorsNameTheFileAndTheFault) {
    struct Case {
        std::string content;
        const char* expected;  // part of the message
    };
    const std::string head = R"({"format":"puppy-scene","version":1,)";
    // Ends right after the "property" key, so a case supplies the quoted property and the keys,
    // then closes the track, the track list, the timeline and the file with }]}}.
    const std::string track = head + R"("root":{},"timeline":{"tracks":[{"node":"","property":)";
    // Several cases sit just past a rule. 1e400 does not fit a double and counts as bad JSON; two
    // keys both at frame 5 break the strict order; a loopFrom of 10 lies beyond a "to" of 9. A
    // node without a name appears in messages by its index, as in root/#0, and "fps" belongs at
    // the top of the file, so it is unknown inside "timeline".
    const Case cases[] = {
        {"{ \"format\": ", "bad JSON"},
        {head + R"("root":{"rotation":1e400}})", "bad JSON"},
        {R"({"format":"other","version":1,"root":{}})", "puppy-scene"},
        {R"({"format":"puppy-scene","version":2,"root":{}})", "version"},
        {head + R"("fps":60})", "missing \"root\""},
        {head + R"("root":{},"extra":1})", "unknown field \"extra\""},
        {head + R"("root":{"children":[{"name":"dog","posx":[1,2]}]}})", "node \"root/dog\": unknown field \"posx\""},
        {head + R"("root":{"children":[{"type":"Label"}]}})", "node \"root/#0\", \"type\": unknown type \"Label\""},
        {head + R"("root":{"image":"a.png"}})", "unknown field \"image\""},
        {head + R"("root":{"type":"Particle"}})", "needs \"file\""},
        {head + R"("root":{"pos":[1]}})", "\"pos\": expected an array of 2"},
        {head + R"("root":{"opacity":300}})", "\"opacity\": expected 0..255"},
        {track + R"("skew","keys":[{"frame":0,"value":1}]}]}})", "unknown property \"skew\""},
        {track + R"("rotation","keys":[{"frame":5,"value":1},{"frame":5,"value":2}]}]}})", "strictly increasing"},
        {track + R"("rotation","keys":[{"frame":0,"value":1,"ease":"bounce"}]}]}})", "unknown ease \"bounce\""},
        {track + R"("visible","keys":[{"frame":0,"value":1}]}]}})", "expected true or false"},
        {head + R"("root":{},"timeline":{"animations":[{"name":"a","from":5,"to":2}]}})", "\"to\""},
        {head + R"("root":{},"timeline":{"animations":[{"name":"a","from":5,"to":9,"loopFrom":10}]}})", "\"loopFrom\""},
        {head + R"("root":{},"timeline":{"fps":30}})", "unknown field \"fps\""},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A fresh name for each case means that the error must name this very file, and that
        // nothing remembered from an earlier case can answer for it.
        std::string name = "bad" + std::to_string(i++) + ".csb";
        std::string file = write(name, c.content);
        // The whole file is judged: a fault in the timeline must fail loadNode too, although it
        // hands back only the tree.
        auto result = eng::loadNode(file);
        ASSERT_FALSE(result) << c.content;
        EXPECT_NE(result.error().find(name), std::string::npos) << result.error();
        EXPECT_NE(result.error().find(c.expected), std::string::npos) << result.error();
        EXPECT_FALSE(eng::loadTimeline(file)) << c.content;
    }
}

// What a general JSON library reads from a scene file, held against the tree and timeline the engine
// builds from it: every field or its default, children in drawing order.
class ShippedScene {
public:
    using Json = nlohmann::json;

    // Compares one node, then calls itself for the children. The trace scopes of the nested calls
    // are all live at once, so a failure deep in the tree is printed with the path that leads to
    // it.
    static void expectNode(const Json& j, const Node& node, const std::string& path) {
        SCOPED_TRACE(path);
        const std::string type = j.value("type", "Node");
        const auto* sprite = dynamic_cast<const Sprite*>(&node);
        // The comparison works both ways: a plain node that came out as a Sprite fails just as a
        // Sprite that did not. It also relies on none of these three classes deriving from
        // another.
        EXPECT_EQ(type == "Sprite", sprite != nullptr);
        EXPECT_EQ(type == "ProgressBar", dynamic_cast<const eng::ProgressBar*>(&node) != nullptr);
        EXPECT_EQ(type == "Particle", dynamic_cast<const eng::ParticleSystem*>(&node) != nullptr);
        EXPECT_EQ(node.name(), j.value("name", ""));
        const bool centred = type == "Sprite" || type == "ProgressBar";
        expectPair(j, "pos", node.position(), {0, 0});
        expectPair(j, "anchor", node.anchor(), centred ? Vec2{0.5f, 0.5f} : Vec2{0, 0});
        // Checked only when the file gives a size, because a sprite without one takes its size
        // from the picture, which the JSON does not tell.
        if (j.contains("size")) {
            EXPECT_EQ(node.contentSize(), (eng::Size{j["size"][0].get<float>(), j["size"][1].get<float>()}));
        }
        // Scale is either one number for both axes or a pair: 2 gives 2 and 2, while [1, 0.5]
        // gives 1 and 0.5. The floats are compared exactly, so the engine must round a decimal to
        // the same float as the JSON library does.
        const Json scale = j.value("scale", Json(1));
        EXPECT_EQ(node.scaleX(), scale.is_number() ? scale.get<float>() : scale[0].get<float>());
        EXPECT_EQ(node.scaleY(), scale.is_number() ? scale.get<float>() : scale[1].get<float>());
        EXPECT_EQ(node.rotation(), j.value("rotation", 0.0f));
        EXPECT_EQ(node.opacity(), j.value("opacity", 255));
        EXPECT_EQ(node.visible(), j.value("visible", true));
        EXPECT_EQ(node.localZ(), j.value("z", 0));
        const Json color = j.value("color", Json::array({255, 255, 255}));
        EXPECT_EQ(node.color().r, color[0].get<int>());
        EXPECT_EQ(node.color().g, color[1].get<int>());
        EXPECT_EQ(node.color().b, color[2].get<int>());
        if (sprite) {
            EXPECT_EQ(sprite->imageName(), j.value("image", ""));
            EXPECT_EQ(sprite->flipX(), j.value("flipX", false));
        }
        std::vector<Json> children = j.value("children", Json::array()).get<std::vector<Json>>();
        // The sort must be stable, because children of equal z keep their array order: A, B, C
        // with z 0, 2, 0 are drawn as A, C, B. It works on a copy, as j is const.
        std::stable_sort(children.begin(), children.end(),
                         [](const Json& a, const Json& b) { return a.value("z", 0) < b.value("z", 0); });
        // On a wrong count this leaves only the current call, so the loop below never indexes past
        // the shorter list, and the caller still goes on to the siblings.
        ASSERT_EQ(node.children().size(), children.size());
        for (size_t i = 0; i < children.size(); ++i)
            expectNode(children[i], *node.children()[i], path + "/" + children[i].value("name", "#"));
    }

    static void expectTimeline(const Json& j, const eng::TimelineData& data) {
        EXPECT_EQ(data.duration, j.value("duration", 0));
        const Json tracks = j.value("tracks", Json::array());
        ASSERT_EQ(data.tracks.size(), tracks.size());
        // Indexed by the numeric value of the track's property, so the order here must match the
        // order of that enum. A property added to the enum needs its name at the same place.
        const char* properties[] = {"position", "scale", "rotation", "opacity", "color", "visible", "image"};
        for (size_t t = 0; t < tracks.size(); ++t) {
            const eng::TimelineTrack& track = data.tracks[t];
            SCOPED_TRACE("track " + std::to_string(t));
            EXPECT_EQ(track.node, tracks[t]["node"].get<std::string>());
            const std::string property = tracks[t]["property"];
            EXPECT_EQ(properties[int(track.property)], property);
            const Json& keys = tracks[t]["keys"];
            ASSERT_EQ(track.keys.size(), keys.size());
            // Indexed by the enum value in the same way as the property names, so it must follow
            // the order of the ease enum.
            const char* eases[] = {"linear", "step", "in", "out", "inout"};
            for (size_t k = 0; k < keys.size(); ++k) {
                const eng::TimelineKey& key = track.keys[k];
                const Json& value = keys[k]["value"];
                EXPECT_EQ(key.frame, keys[k]["frame"].get<int>());
                EXPECT_EQ(eases[int(key.ease)], keys[k].value("ease", "linear"));
                // The property decides which member of the key holds the value: flag for
                // "visible", image for "image", and the value array for the rest. A single number
                // for scale must fill both axes, so 2 is expected as value[0] = 2 and value[1] =
                // 2.
                if (property == "visible") {
                    EXPECT_EQ(key.flag, value.get<bool>());
                } else if (property == "image") {
                    EXPECT_EQ(key.image, value.get<std::string>());
                } else if (value.is_number()) {
                    EXPECT_EQ(key.value[0], value.get<float>());
                    if (property == "scale") {
                        EXPECT_EQ(key.value[1], value.get<float>());
                    }
                } else {
                    for (size_t i = 0; i < value.size(); ++i) EXPECT_EQ(key.value[i], value[i].get<float>());
                }
            }
        }
        const Json animations = j.value("animations", Json::array());
        ASSERT_EQ(data.animations.size(), animations.size());
        for (const Json& a : animations) {
            // The file lists animations in an array, but here they are found by name, so their
            // order is free. For a name the engine did not keep, at() throws, which gtest reports
            // as a failure.
            const eng::TimelineAnimation& read = data.animations.at(a["name"]);
            EXPECT_EQ(read.from, a["from"].get<int>());
            EXPECT_EQ(read.to, a["to"].get<int>());
            // Without a loopFrom the loop starts at the beginning: an animation from 5 to 9 has a
            // loopFrom of 5.
            EXPECT_EQ(read.loopFrom, a.value("loopFrom", read.from));
        }
    }

private:
    // The default comes from the caller because it can depend on the node's type, as it does for
    // the anchor.
    static void expectPair(const Json& j, const char* field, Vec2 read, Vec2 fallback) {
        const Vec2 expected = j.contains(field) ? Vec2{j[field][0].get<float>(), j[field][1].get<float>()} : fallback;
        EXPECT_EQ(read.x, expected.x) << field;
        EXPECT_EQ(read.y, expected.y) << field;
    }
};

TEST_F(SceneFileTest, EveryShippedSceneFileReadsToTheSceneItsJsonSays) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PUPPY_ASSETS_DIR)) {
        if (entry.path().extension() != ".csb") continue;
        ++files;
        // The engine gets the name relative to the assets folder, while the JSON library is fed
        // from the full path, so both must arrive at the same file.
        const std::string path = std::filesystem::relative(entry.path(), PUPPY_ASSETS_DIR).string();
        SCOPED_TRACE(path);
        const auto json = nlohmann::json::parse(*eng::readFile(entry.path().string()));
        auto node = eng::loadNode(path);
        ASSERT_TRUE(node) << node.error();
        // The fallback "root" only labels the trace path. The name check inside expectNode still
        // expects an unnamed root to have an empty name.
        ShippedScene::expectNode(json["root"], **node, json["root"].value("name", "root"));
        auto timeline = eng::loadTimeline(path);
        // A scene without a timeline is valid, but loadTimeline reports it as an error, so success
        // has to agree with the presence of the key.
        ASSERT_EQ(bool(timeline), json.contains("timeline")) << timeline.error();
        if (timeline) {
            // The frame rate is read from the top of the file, not from the "timeline" object, and
            // is 60 when left out.
            EXPECT_EQ(timeline.value()->fps(), json.value("fps", 60));
            ShippedScene::expectTimeline(json["timeline"], timeline.value()->data());
        }
    }
    // Without this check a wrong or empty folder would pass, having compared nothing.
    EXPECT_GT(files, 0) << "no scene file under " PUPPY_ASSETS_DIR;
}

TEST_F(SceneFileTest, MissingFileAndMissingTimelineAreErrors) {
    auto node = eng::loadNode("nowhere.csb");
    ASSERT_FALSE(node);
    EXPECT_NE(node.error().find("nowhere.csb"), std::string::npos);
    auto timeline = eng::loadTimeline("tree.csb");
    ASSERT_FALSE(timeline);
    EXPECT_NE(timeline.error().find("tree.csb: has no timeline"), std::string::npos);
}

using SceneFileDeathTest = SceneFileTest;

// The alias gives the same fixture a second suite name; gtest runs suites whose names end in
// DeathTest before the others.
TEST_F(SceneFileDeathTest, RequiredContentThatIsMissingEndsTheProgramNamingIt) {
    // In this style the child process starts the test binary again and runs this test up to the
    // statement under test, so the setup before an EXPECT_EXIT is repeated in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Matches a normal exit with this status, so a child killed by a signal fails the check. The
    // text beside it in EXPECT_EXIT is a pattern searched for in the child's stderr.
    const auto missing = testing::ExitedWithCode(eng::kMissingContentStatus);
    EXPECT_EXIT(eng::requireNode("nowhere.csb"), missing, "missing content: nowhere.csb");
    auto root = eng::requireNode("tree.csb");
    EXPECT_EXIT(eng::requireTimeline(*root, "tree.csb"), missing, "tree.csb: has no timeline");
    EXPECT_EXIT(eng::requireChild(*root, "tail"), missing, "no child \"tail\" under node \"root\"");
    // Runs in the test process itself, as do the other successful require calls; if one of them
    // failed, it would end the whole test program.
    EXPECT_EQ(&eng::requireChild(*root, "back"), root->child("back"));
    EXPECT_EXIT(eng::requireParticles(*root, "back"), missing,
                "node \"back\" under node \"root\" is not a particle system");
    // An absent node and a node of the wrong type give different messages. The functions that take
    // a path speak of a "node", while requireChild speaks of a "child".
    EXPECT_EXIT(eng::requireParticles(*root, "tail"), missing, "no node \"tail\" under node \"root\"");
    EXPECT_EXIT(eng::requirePath(*root, "group/nothing"), missing, "no node \"group/nothing\" under node \"root\"");
    eng::Node* group = root->child("group");
    EXPECT_EQ(&eng::requireParticles(*root, "group/sparks"), group->child("sparks")) << "a path of child names";
    EXPECT_EQ(eng::findPath(*root, ""), root.get()) << "the empty path is the root";
}

// A named node is hit and met by its box, which a sprite has from its picture: a picture that is
// missing or unreadable ends the program naming it, and so does one a required timeline swaps in.
TEST_F(SceneFileDeathTest, ANamedSpriteWithoutItsPictureEndsTheProgramNamingThePicture) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto missing = testing::ExitedWithCode(eng::kMissingContentStatus);
    // Begins with the eight signature bytes of a real PNG, so a look at the signature alone would
    // accept it; the text after them cannot be decoded.
    const std::string garbage = write("garbage.png", "\x89PNG\r\n\x1a\n not a picture");
    // The raw string is closed and reopened around the garbage picture's path, which goes in
    // without JSON escaping and so must hold no quote or backslash.
    const std::string scene = write("pictures.csb", R"({"format": "puppy-scene", "version": 1, "root": {"children": [
        {"name": "broken", "type": "Sprite", "image": ")" + garbage + R"("},
        {"name": "swapped", "type": "Sprite", "image": "box.png"},
        {"name": "bare", "type": "Sprite"}]},
      "timeline": {"tracks": [{"node": "swapped", "property": "image",
                               "keys": [{"frame": 0, "value": "box.png"}, {"frame": 5, "value": "gone.png"}]}]}})");
    auto tree = eng::requireNode("tree.csb");
    EXPECT_EXIT(eng::requireChild(*tree, "front"), missing, "missing content: missing picture: nope.png");
    EXPECT_EXIT(eng::requirePath(*tree, "front"), missing, "missing picture: nope.png");
    auto root = eng::requireNode(scene);
    EXPECT_EXIT(eng::requireChild(*root, "broken"), missing, "not a readable PNG or JPEG picture: .*garbage.png");
    // gone.png appears only at frame 5, after a valid picture at frame 0, so requireTimeline has
    // to check the later keys as well as the first.
    EXPECT_EXIT(eng::requireTimeline(*root, scene), missing, "missing picture: gone.png");
    EXPECT_EXIT(eng::requireTexture("gone.png"), missing, "missing picture: gone.png");
    EXPECT_EQ(&eng::requireChild(*root, "bare"), root->child("bare")) << "a sprite that names no picture needs none";
    EXPECT_NE(eng::requireTexture("box.png"), nullptr);
}

// Play depends on the pictures of what the player touches: one cut short, with a byte of its pixels
// flipped, or claiming more than the game draws ends the program naming it, headless too, where no
// frame would have decoded it. Only shown, the same pictures show nothing, and the huge one makes no box.
TEST(PictureUseDeathTest, TouchedPicturesMustDecodeInFullShownOnesNeedNot) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto missing = testing::ExitedWithCode(eng::kMissingContentStatus);
    eng::HeadlessEngine headless = eng::makeHeadlessEngine(16, 16);
    eng::Engine& engine = *headless.engine;
    // The folder carries the process id. A child started again by the threadsafe style has its own
    // id, so it builds its own copies and leaves the parent's files alone.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("puppy-picture-use-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine.files.setAssetRoot(folder.string());
    engine.files.setWritableFolder((folder / "data").string());
    // An empty frame saved as a PNG gives a valid 16 by 16 picture, from which the damaged ones
    // are made.
    engine.renderer().beginFrame({90, 200, 120, 255});
    engine.renderer().endFrame();
    auto saved = engine.renderer().savePng((folder / "whole.png").string());
    ASSERT_TRUE(saved) << saved.error();
    const std::string whole = *eng::readFile((folder / "whole.png").string());
    std::string flipped = whole, huge = whole;
    // A PNG ends with a 12-byte IEND chunk, preceded by the 4-byte checksum of the chunk before
    // it, so the byte 20 from the end lies in that chunk's data. Length and header stay correct,
    // and the damage shows only when the picture is decoded and its checksums compared.
    flipped[whole.size() - 20] = char(flipped[whole.size() - 20] ^ 0x01);
    // After the 8-byte signature and the 8 bytes of chunk length and type, a PNG holds its width
    // at offset 16 and its height at 20, both big-endian. 0x0000EA60 is 60000. The explicit length
    // 4 is needed because a string built from the literal alone would stop at its first zero byte.
    for (int at : {16, 20}) huge.replace(size_t(at), 4, std::string("\x00\x00\xEA\x60", 4));
    const std::pair<std::string, std::string> damaged[] = {
        {"cut.png", whole.substr(0, whole.size() - 30)}, {"flipped.png", flipped}, {"huge.png", huge}};
    for (const auto& [name, bytes] : damaged)
        ASSERT_TRUE(eng::replaceFile((folder / name).string(), bytes).ok());
    ASSERT_TRUE(eng::replaceFile((folder / "pictures.csb").string(), R"({"format": "puppy-scene", "version": 1,
        "root": {"children": [{"name": "whole", "type": "Sprite", "image": "whole.png"},
                              {"name": "cut", "type": "Sprite", "image": "cut.png"},
                              {"name": "flipped", "type": "Sprite", "image": "flipped.png"},
                              {"name": "huge", "type": "Sprite", "image": "huge.png"}]}})").ok());
    auto root = eng::requireNode("pictures.csb");
    EXPECT_EQ(eng::requireChild(*root, "whole").contentSize().width, 16);
    EXPECT_EXIT(eng::requireChild(*root, "cut"), missing,
                "missing content: not a readable PNG or JPEG picture: .*cut.png");
    EXPECT_EXIT(eng::requirePath(*root, "flipped"), missing, "not a readable PNG or JPEG picture: .*flipped.png");
    EXPECT_EXIT(eng::requireChild(*root, "huge"), missing, "larger than the game draws: .*huge.png .60000 x 60000");
    EXPECT_EXIT(eng::requireTexture("cut.png"), missing, "cut.png");
    // With Use::shown the same three nodes come back instead of ending the program, so these calls
    // can run in the test process.
    for (const char* name : {"cut", "flipped", "huge"})
        EXPECT_EQ(eng::requireChild(*root, name, eng::Use::shown).name(), name);
    EXPECT_EQ(eng::requireChild(*root, "huge", eng::Use::shown).contentSize().width, 0) << "no box from its claim";
    std::filesystem::remove_all(folder);
}

// Deeper than any scene we draw; 20,000 levels once overflowed the stack of the recursive reader.
TEST_F(SceneFileDeathTest, NodesNestedTooDeepAreAnErrorNotACrash) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The depth counts the root: nested(3) wraps two "children" levels around an innermost {}.
    // Loading 64 and refusing 65 pins the limit from both sides.
    auto nested = [](int depth) {
        std::string text = R"({"format": "puppy-scene", "version": 1, "root": )";
        for (int i = 1; i < depth; ++i) text += R"({"children": [)";
        text += "{}";
        for (int i = 1; i < depth; ++i) text += "]}";
        return text + "}";
    };
    EXPECT_TRUE(eng::loadNode(write("deep64.csb", nested(64))));
    auto deeper = eng::loadNode(write("deep65.csb", nested(65)));
    ASSERT_FALSE(deeper);
    EXPECT_NE(deeper.error().find("deeper than 64"), std::string::npos) << deeper.error();
    const std::string deepest = write("deep20000.csb", nested(20000));
    // Runs in the test process, so a reader that recursed all the way down before checking the
    // depth could take the whole test program with it.
    EXPECT_FALSE(eng::loadNode(deepest));
    EXPECT_EXIT(eng::requireNode(deepest), testing::ExitedWithCode(eng::kMissingContentStatus),
                "missing content: .*deep20000.csb.*deeper than 64");
}

// Forked without re-running the test, so the child writes the trace file this test opened.
TEST_F(SceneFileDeathTest, MissingContentTracesItsLogLineAndExit) {
    GTEST_FLAG_SET(death_test_style, "fast");
    std::string traceFile = engine->files.writablePath("trace.jsonl");
    // The trace has to be open before the fork, so that the child inherits the file and its lines
    // land where the parent reads them.
    eng::Result<void> opened = engine->trace.open(traceFile);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EXIT(eng::missingContent("scene \"x.csb\""), testing::ExitedWithCode(eng::kMissingContentStatus),
                "x.csb");
    engine->trace.close();
    // An unreadable trace becomes an empty string, so the searches below fail with a message.
    std::string text = eng::readFile(traceFile).value_or("");
    // The trace is JSON, so the quotes around x.csb are stored with a backslash before each, which
    // this literal has to spell out.
    EXPECT_NE(text.find("missing content: scene \\\"x.csb\\\""), std::string::npos) << text;
    // Spells the status out as 4, whereas the exit check above uses the constant, so a change to
    // kMissingContentStatus must be made here too.
    EXPECT_NE(text.find("\"ev\":\"exit\",\"code\":4"), std::string::npos) << text;
}

}  // namespace
