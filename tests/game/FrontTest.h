#pragma once
// The front-end screens on the small scene files of tests/data/front, whose geometry the tests know:
// title: play button 380..580 x 200..300, title 280..680 x 420..570, rate-us button at (530, 5)
// 80 x 80, rate-us "yes" and "no" centred at (160, 440) and (800, 440);
// selection: boards n = 1..4 at x 40 + 230 (n - 1), 190 x 260 from y 200, home at (460, 35);
// exit dialog: once "exitIn" has played, "yes" and "no" centred at (360, 150) and (600, 150).
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/BuildSettings.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "tests/support/EngineTest.h"
#include "tests/game/OfflineSettings.h"

namespace front_test {

using eng::Vec2;

inline constexpr Vec2 kPlay{480, 250};
inline constexpr Vec2 kTitle{480, 495};
inline constexpr Vec2 kRateUs{570, 45};
inline constexpr Vec2 kRateUsYes{160, 440};
inline constexpr Vec2 kRateUsNo{800, 440};
inline constexpr Vec2 kNowhere{900, 600};
inline constexpr Vec2 kHome{460, 35};
inline constexpr Vec2 kExitYes{360, 150};
inline constexpr Vec2 kExitNo{600, 150};
// Trace times carry three decimals.
inline auto AtTimes(std::vector<double> expected) {
    return testing::Pointwise(testing::DoubleNear(0.0006), std::move(expected));
}

inline Vec2 board(int n) { return {135.0f + 230.0f * float(n - 1), 330}; }

class FrontTest : public eng::test::EngineTest {
protected:
    FrontTest() {
        engine->files.setAssetRoot(PUPPY_TEST_DATA "/front");
        game_test::useOfflineBuildSettings();
    }

    // The first node so named in the running scene; fails the test if there is none.
    eng::Node* node(const std::string& name) const {
        eng::Node* found = engine->runningScene()->find(name);
        EXPECT_NE(found, nullptr) << "no node " << name;
        return found;
    }
    std::string screen() const { return engine->runningScene()->screenName(); }

    // Times (virtual seconds) at which FILE was asked to play as an effect.
    std::vector<double> effectTimes(const std::string& file) const {
        std::vector<double> out;
        for (auto& e : trace.of("effect"))
            if (e["file"] == file) out.push_back(e["t"].get<double>());
        return out;
    }
    size_t countOf(const std::string& ev) const { return trace.of(ev).size(); }
    std::vector<std::string> musicFiles() const {
        std::vector<std::string> out;
        for (auto& e : trace.of("music")) out.push_back(e["file"]);
        return out;
    }
    // Advances to virtual time T (seconds since the engine was made).
    void advanceTo(double t) { advance(t - engine->time()); }
    // Ticks until DONE holds, at most SECONDS of virtual time.
    void advanceUntil(const std::function<bool()>& done, double seconds = 20) {
        for (long i = 0; i < std::lround(seconds * 30) && !done(); ++i) tick();
        ASSERT_TRUE(done()) << "not reached within " << seconds << " s";
    }

    // The sound button's picture in the running scene.
    std::string soundPicture() const {
        for (auto& child : engine->runningScene()->children().front()->children())
            if (auto* menu = dynamic_cast<eng::Menu*>(child.get()))
                for (auto& item : menu->children())
                    if (auto* image = dynamic_cast<eng::MenuItemImage*>(item.get()))
                        return image->normal()->imageName();
        return "";
    }
};

}  // namespace front_test
