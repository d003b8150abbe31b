#include <gtest/gtest.h>

// Death tests run in a freshly started copy of the test program rather than a bare fork, so that the
// engine's threads (the settings writer that a dying program flushes through) exist there as in any
// run of the game.
namespace {

class FreshProcessDeathTests : public testing::Environment {
public:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

[[maybe_unused]] testing::Environment* const kRegistered =
    testing::AddGlobalTestEnvironment(new FreshProcessDeathTests);

}  // namespace
