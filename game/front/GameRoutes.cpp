/*
 * Looks levels up by number in a table and builds their scenes, handing each one these same routes
 * so that it can lead on to others.
 */
#include "front/GameRoutes.h"

#include "engine/core/Scene.h"
#include "front/GamePlaySceneSelection.h"
#include "levels/Levels.h"

// The span owns nothing, so the table must outlive the routes.
GameRoutes::GameRoutes(std::span<const LevelRow> table) : rows(table) {}

const GameRoutes& GameRoutes::game() {
    static const GameRoutes routes(levels::table());
    return routes;
}

std::unique_ptr<eng::Scene> GameRoutes::selection() const { return GamePlaySceneSelection::createScene(*this); }

bool GameRoutes::hasLevel(unsigned number) const { return levels::find(rows, number) != nullptr; }

std::unique_ptr<eng::Scene> GameRoutes::level(unsigned number) const {
    const LevelRow* row = levels::find(rows, number);
    // The row is passed to its own factory; an unknown number gives a null scene.
    return row ? row->scene(*this, *row) : nullptr;
}
