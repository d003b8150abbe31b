#pragma once
// The table of levels: one row a level, in chain order (levels/common/LevelRow.h says what a row
// holds). A level joins the game with its own folder and one row here.
#include <span>

#include "levels/common/LevelRow.h"

namespace levels {

// The game's levels, numbered 1, 2, ... in order.
std::span<const LevelRow> table();

// The row of level NUMBER in TABLE, or null when there is none.
const LevelRow* find(std::span<const LevelRow> table, unsigned number);

}  // namespace levels
