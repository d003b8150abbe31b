/*
 * Checks how particle systems loaded from files emit, age, draw and stop, and how bad files are
 * refused. Most tests add a system to the fixture's running scene, step time with advance, then
 * read liveCount or draw into a recording renderer whose vertices show where the particles are.
 * The expected counts follow from the rate, life and duration in the data files, so changing those
 * files changes the numbers here. Files that a test writes itself go to the writable path, and are
 * read through loadConfig, which returns the error, or through create, which gives a system
 * regardless.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/content/Particles.h"
#include "tests/support/EngineTest.h"

using eng::ParticleSystem;
using eng::Vec2;

namespace {

// Keeps every vertex drawn, so tests can see where particles are.
class VertexRecorder : public eng::Renderer {
public:
    eng::Result<std::shared_ptr<eng::Texture>> loadTexture(const std::string&) override {
        return eng::Result<std::shared_ptr<eng::Texture>>::failure("no pictures");
    }
    std::shared_ptr<eng::Texture> createTexture(int, int, const uint8_t*) override { return nullptr; }
    void beginFrame(eng::Color) override {}
    // Calls append, so one recorder gathers everything since it was made, and a test that wants a
    // single drawing needs a fresh one. The texture is kept once a call, not once a vertex, so the
    // size of textures is the number of calls.
    void drawTriangles(const eng::Texture* texture, const eng::Vertex* v, int count) override {
        for (int i = 0; i < count; ++i) vertices.push_back(v[i]);
        textures.push_back(texture);
    }
    void endFrame() override {}
    eng::Result<void> savePng(const std::string&) override { return eng::Result<void>::failure("no pixels"); }

    // Centre of each drawn quad (six vertices: bl, br, tr, bl, tr, tl).
    std::vector<Vec2> centres() const {
        std::vector<Vec2> out;
        // Vertices 0 and 2 are opposite corners, so their mean is the centre even of a turned
        // quad: (95, 95) and (105, 105) give (100, 100). Adding 5 to i, rather than taking 5 from
        // the unsigned size, keeps an empty list from wrapping round.
        for (size_t i = 0; i + 5 < vertices.size(); i += 6)
            out.push_back((vertices[i].pos + vertices[i + 2].pos) * 0.5f);
        return out;
    }

    std::vector<eng::Vertex> vertices;
    // Borrowed pointers: the recorder does not keep the textures alive.
    std::vector<const eng::Texture*> textures;
};

std::vector<eng::Vertex> drawn(const ParticleSystem& system) {
    VertexRecorder rec;
    system.draw(rec, system.nodeToWorld(), 1);
    return rec.vertices;
}

// Gives each test an empty scene that is already running, since systems emit only inside one.
class ParticlesTest : public eng::test::EngineTest {
protected:
    ParticlesTest() {
        engine->files.addSearchPath(PUPPY_TEST_DATA "/content");
        auto s = eng::Scene::create();
        // The plain pointer is taken before the move, because s is empty once the engine has the
        // scene.
        scene = s.get();
        engine->runWithScene(std::move(s));
    }
    // The scene owns the system afterwards; the pointer returned is borrowed and good only while
    // the system lives.
    ParticleSystem* add(const std::string& file, Vec2 at = {100, 100}) {
        auto system = ParticleSystem::create(file);
        system->setPosition(at);
        return scene->addChild(std::move(system));
    }

    eng::Scene* scene = nullptr;
};

TEST_F(ParticlesTest, SystemsFromOneFileMakeTheSameParticles) {
    ParticleSystem* one = add("spark.plist");
    ParticleSystem* two = add("spark.plist");
    advance(1.5);
    // More than five particles also makes sure of a second quad, whose first vertex is a[6] below.
    ASSERT_GT(one->liveCount(), 5u);
    EXPECT_EQ(one->liveCount(), two->liveCount());
    auto a = drawn(*one), b = drawn(*two);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].pos, b[i].pos);
        EXPECT_EQ(a[i].color.a, b[i].color.a);
    }
    // The variances are drawn: particles differ from one another.
    EXPECT_NE(a[0].pos, a[6].pos);
}

TEST_F(ParticlesTest, ParticlesLeaveTheStandardRandomSequenceAlone) {
    std::srand(7);
    int expected[3] = {std::rand(), std::rand(), std::rand()};
    // Seeding again rewinds the sequence to the three numbers just noted. Had the system called
    // std::rand while emitting, the numbers read afterwards would come from further on.
    std::srand(7);
    add("spark.plist");
    advance(1.0);
    for (int e : expected) EXPECT_EQ(std::rand(), e);
}

TEST_F(ParticlesTest, EmitsAtItsRateForItsDurationThenEnds) {
    ParticleSystem* burst = add("burst.plist");  // 20 a second for 0.5 s, each lives 0.3 s
    EXPECT_TRUE(burst->isActive());
    advance(0.2);
    // 20 a second for 0.2 s makes 4. By 0.5 s 10 have been born and those first 4 are dead, which
    // leaves 6.
    EXPECT_EQ(burst->liveCount(), 4u);
    advance(0.3);
    EXPECT_EQ(burst->liveCount(), 6u);  // born in the last 0.3 s
    advance(0.2);
    // Emission ended at 0.5 s, but a system counts as active while particles live. At 0.7 s the 2
    // born after 0.4 s remain; they are gone by 0.8 s.
    EXPECT_TRUE(burst->isActive());
    EXPECT_EQ(burst->liveCount(), 2u);
    advance(0.2);
    EXPECT_EQ(burst->liveCount(), 0u);
    EXPECT_FALSE(burst->isActive());
}

TEST_F(ParticlesTest, StopLetsParticlesFinishAndResetStartsAgain) {
    ParticleSystem* still = add("still.plist");  // 10 a second, each lives 2 s
    advance(1.0);
    EXPECT_EQ(still->liveCount(), 10u);
    still->stopSystem();
    advance(1.0);
    // At 2 s even the oldest particle, born just after the start, has not used up its 2 s, so all
    // 10 remain though none were added.
    EXPECT_EQ(still->liveCount(), 10u);
    EXPECT_TRUE(still->isActive());
    advance(1.0);
    EXPECT_EQ(still->liveCount(), 0u);
    EXPECT_FALSE(still->isActive());

    still->resetSystem();
    EXPECT_TRUE(still->isActive());
    advance(0.5);
    EXPECT_EQ(still->liveCount(), 5u);
    // A reset drops the living particles at once, with no tick in between.
    still->resetSystem();
    EXPECT_EQ(still->liveCount(), 0u);
}

TEST_F(ParticlesTest, EmitsOnlyWhileInARunningScene) {
    // Held here and never added to the scene, so the scene's ticks do not reach it.
    auto loose = ParticleSystem::create("still.plist");
    advance(1.0);
    EXPECT_EQ(loose->liveCount(), 0u);
}

TEST_F(ParticlesTest, ParticlesStayWhereTheyWereBornWhenTheSystemMoves) {
    ParticleSystem* still = add("still.plist", {100, 100});
    advance(0.1);
    ASSERT_EQ(still->liveCount(), 1u);
    still->setPosition(300, 200);
    advance(0.1);
    ASSERT_EQ(still->liveCount(), 2u);
    VertexRecorder rec;
    // Drawn with the transform after the move, so the first particle keeps its place only if the
    // system allows for its own shift. Quads come oldest first: centres[0] was born before the
    // move, centres[1] after it.
    still->draw(rec, still->nodeToWorld(), 1);
    auto centres = rec.centres();
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_NEAR(centres[0].x, 100, 1e-3);
    EXPECT_NEAR(centres[0].y, 100, 1e-3);
    EXPECT_NEAR(centres[1].x, 300, 1e-3);
    EXPECT_NEAR(centres[1].y, 200, 1e-3);
    EXPECT_NEAR(rec.vertices[1].pos.x - rec.vertices[0].pos.x, 10, 1e-3);  // startSize 10
}

TEST_F(ParticlesTest, DrawsTheSoftDotWithoutATexture) {
    ParticleSystem* still = add("still.plist");
    advance(0.1);
    VertexRecorder rec;
    still->draw(rec, still->nodeToWorld(), 1);
    ASSERT_EQ(rec.textures.size(), 1u);
    EXPECT_NE(rec.textures[0], nullptr);
}

TEST_F(ParticlesTest, BadFilesAreErrorsAndGiveAnEmptySystem) {
    struct Case {
        const char* content;
        const char* expected;
    };
    // Each expected text is only a fragment of the error. The rate's limit is pinned closely:
    // 100001 is refused here, while 100000 loads in a later test.
    const Case cases[] = {
        {"<particles version=\"1\"><life value=\"1\"/>", "bad XML"},
        {"<emitter version=\"1\"/>", "expected <particles>"},
        {"<particles version=\"2\"/>", "version"},
        {"<particles version=\"1\"><sped value=\"3\"/></particles>", "unknown element <sped>"},
        {"<particles version=\"1\"><life value=\"1\" varience=\"2\"/></particles>", "unknown attribute \"varience\""},
        {"<particles version=\"1\"><speed value=\"fast\"/></particles>", "<speed> value: expected a number"},
        {"<particles version=\"1\"><life value=\"0\"/></particles>", "<life>"},
        {"<particles version=\"1\"><maxParticles>2.5</maxParticles></particles>", "<maxParticles>"},
        {"<particles version=\"1\"><blend>screen</blend></particles>", "<blend>"},
        {"<particles version=\"1\"><emissionRate>1e30</emissionRate></particles>", "<emissionRate>"},
        {"<particles version=\"1\"><emissionRate>100001</emissionRate></particles>", "<emissionRate>"},
        // Every value bounded to what can be drawn: these once grew to gigabytes or overflowed the stack.
        {"<particles version=\"1\"><endSize value=\"1000000\"/></particles>", "<endSize>: value and variance"},
        {"<particles version=\"1\"><startSize value=\"20\" variance=\"3e38\"/></particles>", "<startSize>"},
        {"<particles version=\"1\"><speed value=\"100\" variance=\"1e9\"/></particles>", "<speed>"},
        {"<particles version=\"1\"><startSpin value=\"0\" variance=\"3e38\"/></particles>", "<startSpin>"},
        {"<particles version=\"1\"><gravity x=\"0\" y=\"-1e20\"/></particles>", "<gravity>"},
        {"<particles version=\"1\"><positionVariance x=\"1e9\"/></particles>", "<positionVariance>"},
        {"<particles version=\"1\"><life value=\"1\" variance=\"1e6\"/></particles>", "<life>"},
        {"<particles version=\"1\"><duration>1e12</duration></particles>", "<duration>"},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::string name = "bad" + std::to_string(i++) + ".plist";
        std::string path = engine->files.writablePath(name);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // loadConfig reads it.
        std::ofstream(path) << c.content;
        auto result = ParticleSystem::loadConfig(path);
        ASSERT_FALSE(result) << c.content;
        EXPECT_NE(result.error().find(name), std::string::npos) << result.error();
        EXPECT_NE(result.error().find(c.expected), std::string::npos) << result.error();
    }
    // A missing file still gives a usable system, one that is inactive and emits nothing; the
    // error goes to the log instead.
    ParticleSystem* empty = add("nowhere.plist");
    EXPECT_FALSE(empty->isActive());
    advance(0.5);
    EXPECT_EQ(empty->liveCount(), 0u);
    ASSERT_FALSE(trace.of("log").empty());
    EXPECT_NE(trace.of("log").back()["text"].get<std::string>().find("nowhere.plist"), std::string::npos);
}

// Ten thousand particles as large as a file may make them would cover the screen thousands of times
// and take a software renderer seconds a frame: a frame draws eight screens' worth of one system, the
// oldest particles first, and many small ones whole.
TEST_F(ParticlesTest, AFrameDrawsABoundedAreaOfParticles) {
    // Equal start and end sizes with no variance keep each quad's area fixed, and a life of 60 s
    // means none dies during the test.
    const auto file = [&](const char* name, int size) {
        std::string path = engine->files.writablePath(name);
        std::ofstream(path) << "<particles version=\"1\"><maxParticles>10000</maxParticles>"
                               "<emissionRate>100000</emissionRate><life value=\"60\"/>"
                               "<startSize value=\"" << size << "\"/><endSize value=\"" << size << "\"/></particles>";
        return path;
    };
    ParticleSystem* huge = add(file("huge.plist", 1024));
    ParticleSystem* small = add(file("small.plist", 8));
    // 100000 a second for 0.2 s would be 20000 particles, so both systems stop at their
    // maxParticles of 10000.
    advance(0.2);
    ASSERT_EQ(huge->liveCount(), 10000u);
    ASSERT_EQ(small->liveCount(), 10000u);
    // Whole division: 4915200 / 1048576 is 4.69, so 4 quads, or 24 vertices, are drawn. The small
    // ones cover 10000 x 64 = 640000 pixels, barely over one screen, so none is left out.
    const size_t screens = 8 * 960 * 640 / (1024 * 1024);
    EXPECT_EQ(drawn(*huge).size(), 6 * screens);
    EXPECT_EQ(drawn(*small).size(), 6u * 10000);
}

// Without a rate the system emits maxParticles a life; a life of 1e-30 s would ask for 1e32 a second,
// which the emitter could never step through. Bounded, a tick spawns a few thousand at most.
TEST_F(ParticlesTest, TheRateATinyLifeGivesIsBounded) {
    std::string path = engine->files.writablePath("tiny.plist");
    std::ofstream(path) << "<particles version=\"1\"><maxParticles>10</maxParticles><life value=\"1e-30\"/></particles>";
    auto config = ParticleSystem::loadConfig(path);
    ASSERT_TRUE(config) << config.error();
    ParticleSystem* system = add(path);
    // That this call returns at all is part of the test: with an unbounded rate the emitter would
    // not get through its first tick.
    advance(0.2);
    EXPECT_TRUE(system->isActive());
}

}  // namespace
