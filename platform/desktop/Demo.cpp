/*
 * Turns the table of levels into lists of script paths, then plays those lists one after another
 * on a single engine and application. A missing script fails the building of the lists, so the
 * caller learns of it before any level is played. The caller's tick drives the playing, and a
 * failed script, a stop from the tick or a quit request ends it.
 */
#include "platform/desktop/Demo.h"

#include <filesystem>

#include "app/start/GameApplication.h"
#include "engine/core/Engine.h"
#include "levels/Levels.h"
#include "platform/desktop/Runner.h"
#include "platform/desktop/Scenario.h"

namespace desktop {

eng::Result<std::vector<std::vector<std::string>>> demoScripts(const std::string& demoDir) {
    using Found = eng::Result<std::vector<std::vector<std::string>>>;
    std::vector<std::vector<std::string>> playthroughs;
    for (const LevelRow& row : levels::table()) {
        // Skipping such rows keeps every list non-empty, which playDemo needs when it takes the
        // first script's name.
        if (row.playthrough.empty()) continue;
        std::vector<std::string> parts;
        for (const char* script : row.playthrough) {
            auto path = std::filesystem::path(demoDir) / script;
            if (!std::filesystem::is_regular_file(path))
                return Found::failure("the demo's script for level " + std::string(row.name) + " is not there: " +
                                      path.string());
            parts.push_back(path.string());
        }
        playthroughs.push_back(std::move(parts));
    }
    if (playthroughs.empty()) return Found::failure("no level has a playthrough for the demo");
    return Found::success(std::move(playthroughs));
}

int playDemo(const std::vector<std::vector<std::string>>& scripts, eng::Engine& engine, GameApplication& app,
             const std::function<bool()>& tick) {
    bool goOn = true;
    ScenarioPace pace;
    pace.outputs = false;
    // The answer goes to the scenario and also stays in goOn, which the loop reads before it
    // starts another playthrough.
    pace.tick = [&] { return goOn = tick(); };
    TransfersInFlight transfers = [&engine] { return engine.net().inFlight(); };
    for (size_t i = 0; i < scripts.size() && goOn && !engine.quitRequested(); ++i) {
        // Every script plays its level from the launch on, so the game starts again before each.
        if (i > 0) {
            // The engine is shared by all playthroughs, so an overlay or effects left from the
            // last one would otherwise carry over. The first needs none of this, as the caller has
            // just launched the game.
            engine.closeOverlay();
            engine.audio().stopAllEffects();
            app.applicationDidFinishLaunching();
        }
        // Named as the playthrough's number and its scenario case.
        std::string playing = std::filesystem::path(scripts[i].front()).parent_path().filename().string();
        // With i at 1 and a first script of "cases/feed/a.txt", this logs "playing 2-feed.txt".
        engine.log.debug("Demo", "playing " + std::to_string(i + 1) + "-" + playing + ".txt");
        if (int status = runScenario(scripts[i], engine, app, transfers, pace); status != kExitOk) return status;
    }
    return kExitOk;
}

}  // namespace desktop
