#pragma once
// The demo (--demo): every level played by itself from the levels' scenario scripts, listed one a line
// in the demo folder's "levels.txt" (a new level joins the list with one line).
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Engine;
}
class GameApplication;

namespace desktop {

// The scripts of DEMO_DIR/levels.txt, as paths, in order. Empty with *error set when the list cannot be
// read or names a script that is not there.
std::vector<std::string> demoScripts(const std::string& demoDir, std::string* error);

// Plays each script in turn, the game launched afresh before each; TICK advances one tick and says
// whether to go on. Returns the exit status (that of a script that failed, else 0).
int playDemo(const std::vector<std::string>& scripts, eng::Engine& engine, GameApplication& app,
             const std::function<bool()>& tick);

}  // namespace desktop
