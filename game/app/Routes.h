#pragma once
// Where a screen may lead beyond its own folder. The level frame, its popup and the level selection are
// handed one, so that no folder of the game includes a folder that includes it back.
#include <memory>

namespace eng {
class Scene;
}

class Routes {
public:
    virtual ~Routes() = default;

    // The level selection.
    virtual std::unique_ptr<eng::Scene> selection() const = 0;
    // Whether a level has the number NUMBER.
    virtual bool hasLevel(unsigned number) const = 0;
    // The scene of level NUMBER, or null when no level has that number.
    virtual std::unique_ptr<eng::Scene> level(unsigned number) const = 0;
};
