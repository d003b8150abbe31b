#pragma once
// One row of the table of levels (levels/Levels.h): everything about a level that lies outside its own
// folder. The popup's chain, the selection, the demo, the benchmarks and the tests all read the table.
#include <array>
#include <memory>
#include <vector>

#include "levels/common/LevelFrame.h"
#include "levels/common/Steps.h"

class Routes;

namespace eng {
class Scene;
}

// The level's board on the selection: the node of "Selection.csb" the player touches, its timeline
// file, its puppy's timeline file, and the animation the puppy plays at each of the selection's three
// idle beats.
struct SelectionBoard {
    const char* node;
    const char* timeline;
    const char* puppy;
    std::array<const char*, 3> idle;
};

struct LevelRow {
    unsigned number;                 // the LevelNumber, from 1, in chain order
    const char* name;                // how scenarios, the demo and the benchmarks call the level
    // The level's scene, leaving for other screens through ROUTES.
    std::unique_ptr<eng::Scene> (*scene)(const Routes& routes, const LevelRow& row);
    // A level played from a step table: what its rows are played on (the tests check its art against
    // the table); none for a level with play of its own.
    const steps::Stage& (*stage)() = nullptr;
    LevelFrame::Layout layout;
    SelectionBoard board;
    // The scenario scripts that play the level from the launch on, from the project's root, one after
    // the other (the demo plays them; the benchmarks and the campaign too).
    std::vector<const char*> playthrough;
    const char* busiest;             // the snapshot of the playthrough the benchmarks measure at
    bool endsWithPopup;              // the level ends with the level-complete popup (the campaign checks)
};
