#include "platform/desktop/Demo.h"

#include <filesystem>
#include <fstream>

#include "app/start/GameApplication.h"
#include "engine/core/Engine.h"
#include "platform/desktop/Runner.h"
#include "platform/desktop/Scenario.h"

namespace desktop {

std::vector<std::string> demoScripts(const std::string& demoDir, std::string* error) {
    std::filesystem::path folder(demoDir);
    std::ifstream list(folder / "levels.txt");
    if (!list) {
        *error = "cannot read the demo's list " + (folder / "levels.txt").string();
        return {};
    }
    std::vector<std::string> scripts;
    for (std::string line; std::getline(list, line);) {
        line = line.substr(0, line.find('#'));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.empty()) continue;
        auto path = folder / line;
        if (!std::filesystem::is_regular_file(path)) {
            *error = "the demo's list names a script that is not there: " + path.string();
            return {};
        }
        scripts.push_back(path.string());
    }
    if (scripts.empty()) *error = "the demo's list " + (folder / "levels.txt").string() + " names no script";
    return scripts;
}

int playDemo(const std::vector<std::string>& scripts, eng::Engine& engine, GameApplication& app,
             const std::function<bool()>& tick) {
    bool goOn = true;
    ScenarioPace pace;
    pace.outputs = false;
    pace.tick = [&] { return goOn = tick(); };
    TransfersInFlight transfers = [&engine] { return engine.net().inFlight(); };
    for (size_t i = 0; i < scripts.size() && goOn && !engine.quitRequested(); ++i) {
        // Every script plays its level from the launch on, so the game starts again before each.
        if (i > 0) {
            engine.closeOverlay();
            engine.audio().stopAllEffects();
            app.applicationDidFinishLaunching();
        }
        engine.log.debug("Demo", "playing " + std::filesystem::path(scripts[i]).filename().string());
        if (int status = runScenario(scripts[i], engine, app, transfers, pace); status != kExitOk) return status;
    }
    return kExitOk;
}

}  // namespace desktop
