#pragma once
// The table of levels: one row a level, in chain order (levels/common/LevelRow.h says what a row
// holds). A level joins the game with its own folder and one row here.
#include <span>
#include <string>

#include "levels/common/LevelRow.h"

namespace levels {

// The game's levels, numbered 1, 2, ... in order.
std::span<const LevelRow> table();

// The row of level NUMBER in TABLE, or null when there is none.
const LevelRow* find(std::span<const LevelRow> table, unsigned number);

// TABLE as the tools read it, a line a level: its number, its name, "LevelUp" if it ends with the
// popup else "-", the benchmarks' snapshot (or "-"), then its playthrough's scripts.
std::string describe(std::span<const LevelRow> table);

}  // namespace levels
