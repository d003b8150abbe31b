/*
 * Turns a level number into a scene factory by table lookup, with null outside 1 to 4.
 */
#include "levels/common/LevelChain.h"

#include <iterator>

namespace {
// Indexed by LevelNumber - 1.
constexpr LevelSceneFactory kLevels[] = {nullptr, nullptr, nullptr, nullptr};
}  // namespace

LevelSceneFactory levelSceneFactory(int n) {
    if (n < 1 || n > int(std::size(kLevels))) return nullptr;
    return kLevels[n - 1];
}
