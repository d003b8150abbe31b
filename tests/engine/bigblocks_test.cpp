#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "engine/render/sdl/SdlMemory.h"

namespace {

bool allBytesAre(const uint8_t* p, size_t n, uint8_t v) {
    for (size_t i = 0; i < n; ++i)
        if (p[i] != v) return false;
    return true;
}

// SDL's blocks keep their contents as they move between malloc's and the kernel's (above a megabyte),
// and blocks SDL took before the switch are still freed by their own allocator.
TEST(SdlBigBlocks, ContentsSurviveGrowingAndShrinkingAcrossTheMegabyte) {
    void* before = SDL_malloc(64);
    eng::useBigBlocksInSdl();
    eng::useBigBlocksInSdl();
    SDL_free(before);

    constexpr size_t kSmall = 1000, kBig = size_t(3) << 20;
    auto* p = static_cast<uint8_t*>(SDL_malloc(kSmall));
    ASSERT_NE(p, nullptr);
    std::memset(p, 7, kSmall);
    p = static_cast<uint8_t*>(SDL_realloc(p, kBig));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(allBytesAre(p, kSmall, 7));
    std::memset(p, 9, kBig);
    p = static_cast<uint8_t*>(SDL_realloc(p, kBig * 2));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(allBytesAre(p, kBig, 9));
    p = static_cast<uint8_t*>(SDL_realloc(p, kSmall));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(allBytesAre(p, kSmall, 9));
    SDL_free(p);

    auto* zeroed = static_cast<uint8_t*>(SDL_calloc(kBig, 1));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_TRUE(allBytesAre(zeroed, kBig, 0));
    SDL_free(zeroed);
    EXPECT_EQ(SDL_calloc(SIZE_MAX / 2, 4), nullptr);
}

}  // namespace
