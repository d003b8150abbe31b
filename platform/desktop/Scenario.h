#pragma once
// Scenario scripts: one command a line, run on the virtual clock (see docs/scenarios.md).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Engine;
}
class GameApplication;

namespace desktop {

// Network transfers the engine's worker threads still have in flight (wait-net waits for none).
using TransfersInFlight = std::function<size_t()>;

// How a script moves time. TICK (when set) advances one tick in place of the engine's own and says
// whether the run goes on (a window may have been closed); without OUTPUTS, snapshot and dump write
// nothing (the demo).
struct ScenarioPace {
    std::function<bool()> tick;
    bool outputs = true;
};

// Runs the script in FILE on ENGINE, whose game APP has launched. Returns the exit status: 0 when
// the script ran to its end or the game quit, kExitScenario (with a message on stderr naming the
// line) when a line is malformed or a target does not resolve, kExitCannotStart when a snapshot or a
// dump cannot be written (see checkOutput in Files.h), kExitUsage if FILE cannot be read.
int runScenario(const std::string& file, eng::Engine& engine, GameApplication& app,
                const TransfersInFlight& transfersInFlight, const ScenarioPace& pace = {});
// The same for FILES read one after the other as one script; messages name the first.
int runScenario(const std::vector<std::string>& files, eng::Engine& engine, GameApplication& app,
                const TransfersInFlight& transfersInFlight, const ScenarioPace& pace = {});

}  // namespace desktop
