#pragma once
// The demo (--demo): every level of the table of levels played by itself from its playthrough, the
// scenario scripts its row names (a new level joins with its row).
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace eng {
class Engine;
}
class GameApplication;

namespace desktop {

// Every level's playthrough, in table order: its scripts as paths under DEMO_DIR, played as one; or
// why not, when a script is not there or no level has a playthrough.
eng::Result<std::vector<std::vector<std::string>>> demoScripts(const std::string& demoDir);

// Plays each playthrough in turn, the game launched afresh before each; TICK advances one tick and says
// whether to go on. Returns the exit status (that of a script that failed, else 0).
int playDemo(const std::vector<std::vector<std::string>>& playthroughs, eng::Engine& engine, GameApplication& app,
             const std::function<bool()>& tick);

}  // namespace desktop
