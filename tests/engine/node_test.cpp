/*
 * Checks nodes from geometry to lifetime: boxes and coordinate spaces, opacity, the order of
 * children and of drawing, and what ticks do to actions, listeners and removed nodes. The first
 * tests build loose nodes and need no engine. The NodeLifecycle tests put a scene on stage and let
 * time pass with advance(), because actions stand still off stage and a removed node is kept until
 * the tick ends. Scenes own their nodes, so the tests hold plain pointers to them.
 */
#include <gtest/gtest.h>

#include "engine/core/Action.h"
#include "engine/core/DrawList.h"
#include "engine/core/Sprite.h"
#include "tests/support/EngineTest.h"

using eng::Node;
using eng::Rect;
using eng::Vec2;

namespace {

using eng::test::claiming;

// The anchor defaults to the lower left corner, so the position is the corner of the box and
// expected values can be read off directly. Empty braces give a node at the origin without a size.
std::unique_ptr<Node> sized(const char* name, Vec2 pos, eng::Size size, Vec2 anchor = {0, 0}) {
    auto n = Node::create();
    n->setName(name);
    n->setPosition(pos);
    n->setContentSize(size);
    n->setAnchor(anchor);
    return n;
}

// The tolerance allows for the rounding of rotated corners.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.minX(), x, 1e-3);
    EXPECT_NEAR(r.minY(), y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

TEST(NodeTransform, BoundingBoxFollowsAnchorScaleAndRotation) {
    struct Case {
        Vec2 anchor;
        float sx, sy, rotation;
        Rect expected;
    };
    // The anchor point stays at (100, 50) in all cases. With a centred anchor and scale 2 x 0.5
    // the size is 80 x 10, so the box starts at 100 - 40 = 60 and 50 - 5 = 45. A quarter turn
    // swaps the sides to 20 x 40. Scale -1 mirrors the box to the left of the anchor, and its
    // width is still positive.
    const Case cases[] = {
        {{0, 0}, 1, 1, 0, {100, 50, 40, 20}},
        {{0.5f, 0.5f}, 1, 1, 0, {80, 40, 40, 20}},
        {{0.5f, 0.5f}, 2, 0.5f, 0, {60, 45, 80, 10}},
        {{0.5f, 0.5f}, 1, 1, 90, {90, 30, 20, 40}},
        {{0, 0}, -1, 1, 0, {60, 50, 40, 20}},
    };
    for (const auto& c : cases) {
        auto n = sized("n", {100, 50}, {40, 20}, c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << " scale " << c.sx << "x" << c.sy
                                        << " rotation " << c.rotation);
        expectRect(n->boundingBox(), c.expected.minX(), c.expected.minY(), c.expected.size.width,
                   c.expected.size.height);
    }
}

TEST(NodeTransform, RotationIsClockwiseOnScreen) {
    auto n = sized("n", {0, 0}, {10, 10});
    n->setRotation(90);
    Vec2 p = n->toWorldSpace({10, 0});  // the right end of the bottom edge
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -10, 1e-4);
}

TEST(NodeTransform, WorldBoxAndNodeSpaceGoThroughEveryAncestor) {
    auto parent = sized("parent", {200, 100}, {100, 100});
    parent->setScale(2);
    Node* child = parent->addChild(sized("child", {10, 10}, {20, 10}));
    expectRect(child->boundingBox(), 10, 10, 20, 10);
    // The child's own box is in its parent's space. In the world it starts at 200 + 2 * 10 = 220
    // and 100 + 2 * 10 = 120, at twice the size. Going back, (230 - 200) / 2 - 10 = 5.
    expectRect(child->worldBoundingBox(), 220, 120, 40, 20);
    Vec2 local = child->toNodeSpace({230, 130});
    EXPECT_NEAR(local.x, 5, 1e-4);
    EXPECT_NEAR(local.y, 5, 1e-4);
}

TEST(NodeTransform, ScaleZeroOrEmptySizeIsNeverHit) {
    auto n = sized("n", {100, 100}, {50, 50}, {0.5f, 0.5f});
    EXPECT_TRUE(n->boundingBox().contains({100, 100}));
    n->setScale(0);
    EXPECT_FALSE(n->boundingBox().contains({100, 100}));
    // One flat axis is enough to make the node impossible to hit, even exactly at its anchor.
    n->setScale(1, 0);
    EXPECT_FALSE(n->boundingBox().contains({100, 100}));
    auto flat = sized("flat", {0, 0}, {50, 0});
    EXPECT_FALSE(flat->boundingBox().contains({0, 0}));
}

TEST(NodeProperties, OpacityClampsAndCascades) {
    auto parent = Node::create();
    Node* child = parent->addChild(Node::create());
    parent->setOpacity(128);
    child->setOpacity(300);
    EXPECT_EQ(child->opacity(), 255);
    child->setOpacity(-5);
    EXPECT_EQ(child->opacity(), 0);
    child->setOpacity(51);
    // The parent's share multiplies the child's: about 0.502 * 0.2 = 0.1.
    EXPECT_NEAR(child->displayedAlpha(), (128.0f / 255) * (51.0f / 255), 1e-6);
}

TEST(NodeTree, FindIsDepthFirstInChildOrder) {
    auto root = Node::create();
    Node* a = root->addChild(sized("a", {}, {}));
    Node* deep = a->addChild(sized("x", {}, {}));
    root->addChild(sized("x", {}, {}));
    // The "x" below "a" comes first because a's whole subtree is searched before the next child of
    // the root. child() looks at direct children, so it finds the other one.
    EXPECT_EQ(root->find("x"), deep);
    EXPECT_EQ(root->child("x")->parent(), root.get());
    EXPECT_EQ(root->find("none"), nullptr);
}

TEST(NodeTree, ChildrenKeepLocalZThenInsertionOrder) {
    auto root = Node::create();
    root->addChild(sized("b", {}, {}), 1);
    root->addChild(sized("a", {}, {}), -1);
    root->addChild(sized("c", {}, {}), 1);
    Node* d = root->addChild(sized("d", {}, {}), 0);
    // Changing the z later moves the node as well, from between "a" and "b" to the end. "b" and
    // "c" share z 1 and stay in the order they were added.
    d->setLocalZ(5);
    std::string order;
    for (auto& c : root->children()) order += c->name();
    EXPECT_EQ(order, "abcd");
}

TEST(DrawOrder, NegativeZBeforeParentAndGlobalZCoversSubtree) {
    auto root = sized("root", {}, {});
    Node* behind = root->addChild(sized("behind", {}, {}), -1);
    Node* overlay = root->addChild(sized("overlay", {}, {}), 0);
    // The global z lifts the overlay and its child above "front", although front's local z of 5 is
    // higher than the overlay's 0.
    overlay->setGlobalZ(10);
    overlay->addChild(sized("overlayChild", {}, {}));
    root->addChild(sized("front", {}, {}), 5);
    behind->setVisible(true);
    std::vector<const Node*> order;
    eng::collectDrawOrder(*root, order);
    std::string names;
    for (auto* n : order) names += n->name() + " ";
    EXPECT_EQ(names, "behind root front overlay overlayChild ");

    overlay->setVisible(false);
    std::vector<eng::DrawItem> drawn;
    eng::collectDrawList(*root, drawn);
    // Hiding the overlay drops its child too, which leaves behind, root and front.
    EXPECT_EQ(drawn.size(), 3u);
}

class NodeLifecycle : public eng::test::EngineTest {
protected:
    NodeLifecycle() { engine->files.setAssetRoot(PUPPY_TEST_DATA); }
};

TEST_F(NodeLifecycle, ActionsAdvanceOnlyWhileTheNodeIsOnStage) {
    auto scene = eng::Scene::create();
    auto loose = Node::create();
    loose->runAction(eng::act::moveBy(1.0, {30, 0}));
    // Time passes while the node has no scene. None of it may count, so the full second after it
    // goes on stage moves it the full 30.
    advance(0.5);
    EXPECT_EQ(loose->position().x, 0);
    Node* onStage = scene->addChild(std::move(loose));
    engine->runWithScene(std::move(scene));
    advance(1.0);
    EXPECT_NEAR(onStage->position().x, 30, 1e-4);
}

TEST_F(NodeLifecycle, NodeRemovedFromItsOwnChainStaysValidUntilTheTickEnds) {
    auto scene = eng::Scene::create();
    Node* doomed = scene->addChild(Node::create());
    Node* kid = doomed->addChild(Node::create());
    int exits = 0;
    // Counts how often the node leaves the stage. It sits two levels below the removed node, so
    // the exit has to travel down the subtree.
    struct Counting : Node {
        int* exits;
        explicit Counting(int* e) : exits(e) {}
        void onExit() override { ++*exits; }
    };
    kid->addChild(std::make_unique<Counting>(&exits));
    engine->events.addTouchListener(kid, claiming([](const eng::Touch&) { return true; }));
    // The node removes itself from within its own action and is then used again, which works only
    // if it is not freed before the tick ends. The move that follows means the chain was not yet
    // finished when the node left.
    doomed->runAction(eng::act::seq(eng::act::delay(0.1), eng::act::call([doomed] {
                                        doomed->removeFromParent();
                                        doomed->setName("still alive");
                                    }),
                                    eng::act::moveBy(1.0, {1, 1})));
    Node* root = scene.get();
    engine->runWithScene(std::move(scene));
    EXPECT_EQ(engine->events.listenerCount(), 1u);
    advance(0.2);
    EXPECT_TRUE(root->children().empty());
    EXPECT_EQ(exits, 1);
    // The listener belonged to a child of the removed node and went with it, without being removed
    // by hand.
    EXPECT_EQ(engine->events.listenerCount(), 0u);
}

TEST_F(NodeLifecycle, StopAllActionsFromInsideAChainEndsIt) {
    auto scene = eng::Scene::create();
    Node* n = scene->addChild(Node::create());
    int after = 0;
    // The first call stops everything while its own chain is being stepped. Neither the second
    // call nor the move started below may run after that.
    n->runAction(eng::act::seq(eng::act::call([n] { n->stopAllActions(); }), eng::act::call([&after] { ++after; })));
    n->runAction(eng::act::moveBy(1.0, {10, 0}));
    engine->runWithScene(std::move(scene));
    advance(1.0);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->position().x, 0);
    EXPECT_EQ(n->runningActionCount(), 0u);
}

TEST_F(NodeLifecycle, AChainEndsItsDurationAfterItWasRunWhereverItStarted) {
    auto scene = eng::Scene::create();
    Node* a = scene->addChild(Node::create());
    Node* b = scene->addChild(Node::create());
    std::vector<double> ends;
    auto chainOn = [&](Node* n) {
        n->runAction(eng::act::seq(eng::act::delay(0.5), eng::act::call([&] { ends.push_back(engine->time()); })));
    };
    // The comma starts the chain and then returns true to claim the touch.
    engine->events.addTouchListener(a, claiming([&](const eng::Touch&) { return chainOn(a), true; }));
    // b is stepped after a, so a chain a runs on b inside a tick must still wait for the next one.
    a->runAction(eng::act::seq(eng::act::delay(1.0), eng::act::call([&] { chainOn(b); })));
    engine->runWithScene(std::move(scene));
    chainOn(a);
    advance(0.2);
    // The touch takes one tick of 1/30 s to arrive, so its chain starts at 0.2 + 1/30 and ends
    // half a second later. The chain on b starts at 1.0 and ends at 1.5.
    down({10, 10});
    advance(1.5);
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_NEAR(ends[0], 0.5, 1e-9) << "run between ticks";
    EXPECT_NEAR(ends[1], 0.2 + 1.0 / 30 + 0.5, 1e-9) << "run from a touch";
    EXPECT_NEAR(ends[2], 1.5, 1e-9) << "run from another chain";
}

TEST_F(NodeLifecycle, SpriteSizeComesFromItsPictureAndAMissingOneIsEmpty) {
    auto on = eng::Sprite::create("pictures/square.png");
    EXPECT_EQ(on->contentSize(), (eng::Size{16, 8}));
    EXPECT_EQ(on->anchor(), (Vec2{0.5f, 0.5f}));
    auto missing = eng::Sprite::create("no/such.png");
    auto again = eng::Sprite::create("no/such.png");
    EXPECT_EQ(missing->contentSize(), (eng::Size{0, 0}));
    EXPECT_FALSE(missing->boundingBox().contains({0, 0}));
    // Two sprites asked for the same missing picture, but it is logged once.
    EXPECT_EQ(trace.of("log").size(), 1u);
}

TEST_F(NodeLifecycle, EmptyingTheTextureCacheKeepsShownPicturesAlive) {
    auto sprite = eng::Sprite::create("pictures/square.png");
    // A weak pointer does not keep the texture alive, so it shows when the last owner lets go.
    // After the cache is emptied that is the sprite alone.
    std::weak_ptr<eng::Texture> texture = sprite->texture();
    engine->textures().removeAll();
    EXPECT_EQ(engine->textures().size(), 0u);
    EXPECT_FALSE(texture.expired());
    sprite.reset();
    EXPECT_TRUE(texture.expired());
}

}  // namespace
