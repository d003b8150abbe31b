/*
 * Holds the game's fixed table of levels, with functions that search a table and print it as text.
 * Each row gathers what one level needs: its scene factory, the layout of its buttons and hint
 * hand, its selection board, its playthrough scripts and how it ends. Searching and printing take
 * the rows as a parameter, so they work on other tables too. Button positions come from shared
 * inset and pitch constants, so changing one of those moves buttons in several levels at once.
 */
#include "levels/Levels.h"

#include "levels/cleaning/GamePlaySceneCleaning.h"
#include "levels/dressup/GamePlaySceneDressUp.h"
#include "levels/hair/GamePlaySceneHairSpa.h"
#include "levels/spa/GamePlaySceneSpa.h"

namespace levels {
namespace {
using Built = LevelFrame::Built;
using OnNext = LevelFrame::OnNext;

// Shared by levels 2, 3 and 4; level 1 names its own trail file.
const char* const kMoveTrail = "particles/moveParticle.plist";
// Levels 1 and 4 use this sway, levels 2 and 3 the one below, so an edit here changes the hand in
// two levels.
constexpr LevelFrame::Sway kSwing{false, 2, -5, 0.2f};
constexpr LevelFrame::Sway kBob{true, 0, -5, 0.5f};

// The frame's buttons stand in a row or a column along one edge. Each is 66 points across with its
// shadow: 36 points in from the edge and 70 apart, every hit box lies on screen with 4 points to spare
// from its neighbours, so a child's finger between two of them presses neither.
constexpr float kInset = 36;
// The inset counts to a button's centre: half of 66 is 33, so 3 points remain between the button
// and the edge.
constexpr float kRightInset = eng::kDesignSize.width - kInset;
// Neighbours are 70 - 66 = 4 points apart. In the spa's column this puts sound, next, camera and
// home at 94, 164, 234 and 304, centred on 199; in the cleaning level sound, next and home stand
// at 36, 106 and 176.
constexpr float kPitch = 70;
// The spa's column is centred where its four buttons have always been centred.
constexpr float kSpaTop = 199 + 1.5f * kPitch;

// Levels 2 and 3 place their hint hand themselves when they first show it.
const LevelRow kLevels[] = {
    {.number = 1, .name = "hair", .scene = &GamePlaySceneHairSpa::createScene,
     .stage = &GamePlaySceneHairSpa::stage,
     .layout = {.home = {kInset, kInset}, .next = eng::Vec2{kInset + kPitch, kInset}, .camera = std::nullopt,
                .soundButton = {kInset + 2 * kPitch, kInset},
                .hand = {630, 330}, .handZ = 1, .handSway = kSwing, .handBuilt = Built::AtSetUp,
                .buttonsBuilt = Built::AtSetUp, .trailFile = "particles/tinyExp.plist", .trailOnHomeAndNext = false,
                .homeClosesGate = true, .homeStoresHand = std::nullopt, .onNext = OnNext::CloseGate,
                .cameraTouchReachesLevel = false},
     .board = {"select1", "Select1.csb", "selectChar1.csb", {"ani1", "Breathing", "ani2"}},
     .playthrough = {"tests/scenarios/hair-level/enter.txt", "tests/scenarios/hair-level/play.txt"},
     .busiest = "colour-brush.png", .endsWithPopup = true},
    {.number = 2, .name = "spa", .scene = &GamePlaySceneSpa::createScene,
     .stage = &GamePlaySceneSpa::stage,
     .layout = {.home = {kRightInset, kSpaTop}, .next = eng::Vec2{kRightInset, kSpaTop - 2 * kPitch},
                .camera = eng::Vec2{kRightInset, kSpaTop - kPitch}, .soundButton = {kRightInset, kSpaTop - 3 * kPitch},
                .hand = {0, 0}, .handZ = 3, .handSway = kBob,
                .handBuilt = Built::OnEntering, .buttonsBuilt = Built::AtSetUp, .trailFile = kMoveTrail,
                .trailOnHomeAndNext = false, .homeClosesGate = true, .homeStoresHand = 1,
                .onNext = OnNext::StopLayerActions, .cameraTouchReachesLevel = false},
     .board = {"select2", "Select2.csb", "selectChar2.csb", {"ani1", "ani1", "ani1"}},
     .playthrough = {"tests/scenarios/spa-level/enter.txt", "tests/scenarios/spa-level/play.txt"},
     .busiest = "comb.png", .endsWithPopup = true},
    {.number = 3, .name = "cleaning", .scene = &GamePlaySceneCleaning::createScene,
     .stage = &GamePlaySceneCleaning::stage,
     .layout = {.home = {kInset, kInset + 2 * kPitch}, .next = eng::Vec2{kInset, kInset + kPitch},
                .camera = std::nullopt, .soundButton = {kInset, kInset},
                .hand = {0, 0}, .handZ = 7, .handSway = kBob, .handBuilt = Built::OnEntering,
                .buttonsBuilt = Built::AtSetUp, .trailFile = kMoveTrail, .trailOnHomeAndNext = true,
                .homeClosesGate = true, .homeStoresHand = 1, .onNext = OnNext::StopLayerActions,
                .cameraTouchReachesLevel = false},
     .board = {"select3", "Select3.csb", "selectChar3.csb", {"ani1", "Breathing", "ani2"}},
     .playthrough = {"tests/scenarios/cleaning-level/enter.txt", "tests/scenarios/cleaning-level/play.txt"},
     .busiest = "room-clean.png", .endsWithPopup = true},
    {.number = 4, .name = "dressup", .scene = &GamePlaySceneDressUp::createScene,
     .layout = {.home = {kInset, kInset + 2 * kPitch}, .next = std::nullopt,
                .camera = eng::Vec2{kInset, kInset + kPitch}, .soundButton = {kInset, kInset},
                .hand = {455, 200}, .handZ = 1, .handSway = kSwing, .handBuilt = Built::OnEntering,
                .buttonsBuilt = Built::OnEntering, .trailFile = kMoveTrail, .trailOnHomeAndNext = true,
                .homeClosesGate = false, .homeStoresHand = 2, .onNext = OnNext::StopLayerActions,
                .cameraTouchReachesLevel = true},
     .board = {"select4", "Select4.csb", "selectChar4.csb", {"ani2", "Breathing", "ani1"}},
     .playthrough = {"tests/scenarios/dressup-level/enter.txt", "tests/scenarios/dressup-level/play.txt"},
     .busiest = "dressed.png", .endsWithPopup = false},
};
}  // namespace

// The rows live as long as the program, so callers may keep this span, or pointers to its rows,
// without copying them.
std::span<const LevelRow> table() { return kLevels; }

// Compares numbers instead of indexing, since level 1 is at index 0 and a table passed in may have
// gaps. With duplicate numbers the first row wins, and an empty table gives null. The pointer
// leads into the caller's rows and is valid only as long as they are.
const LevelRow* find(std::span<const LevelRow> rows, unsigned number) {
    for (const LevelRow& row : rows)
        if (row.number == number) return &row;
    return nullptr;
}

std::string describe(std::span<const LevelRow> rows) {
    std::string out;
    for (const LevelRow& row : rows) {
        // Level 4 starts its line as "4 dressup - dressed.png", level 1 as "1 hair LevelUp
        // colour-brush.png". Single spaces part the fields, so a name or file with a space in it
        // would shift the ones after it.
        out += std::to_string(row.number) + " " + row.name + (row.endsWithPopup ? " LevelUp " : " - ") +
               (row.busiest ? row.busiest : "-");
        // Each script brings its own leading space, so the line ends without a trailing one.
        for (const char* script : row.playthrough) out += std::string(" ") + script;
        out += "\n";
    }
    // Every row ends in a newline, the last one included, and an empty table gives an empty
    // string.
    return out;
}

}  // namespace levels
