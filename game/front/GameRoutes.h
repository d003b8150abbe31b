#pragma once
// The routes between the game's screens over a table of levels: the selection and every level of the
// table, each handed these same routes.
#include <memory>
#include <span>

#include "app/Routes.h"
#include "levels/common/LevelRow.h"

class GameRoutes final : public Routes {
public:
    explicit GameRoutes(std::span<const LevelRow> table);
    // The routes over the game's own table of levels.
    static const GameRoutes& game();

    std::unique_ptr<eng::Scene> selection() const override;
    bool hasLevel(unsigned number) const override;
    std::unique_ptr<eng::Scene> level(unsigned number) const override;

    std::span<const LevelRow> table() const { return rows; }

private:
    std::span<const LevelRow> rows;
};
