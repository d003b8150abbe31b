/*
 * Plays the cleaning level from a table of steps: a row says what is touched, where it goes, and
 * which cues run when it succeeds or when the tool is let go too early. Rows are linked by name,
 * since the closing cues of one row make the next one ready, so a name given to ready() has to
 * match a row. Small builder functions make the rows and cleaningSteps() puts them in order.
 * init() loads the scene, registers the timelines under the names the cues use, resets the nodes
 * and binds the runner; the opening cues wait until the transition has finished.
 */
#include "levels/cleaning/GamePlaySceneCleaning.h"

#include <string>

#include "app/Screen.h"
#include "engine/content/Particles.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"

namespace {
using eng::Vec2;
using namespace steps;

const char* const kSceneFile = "Level3.csb";
const char* const kCompletionSound = "sounds/completion.mp3";
const char* const kDragSound = "sounds/tool/drag.mp3";
const char* const kWaterSound = "sounds/tool/water-clean.mp3";
const char* const kVoices = "sounds/expressions/";
const char* const kToolVoices = "sounds/tool/expressions/";
const char* const kHouse = "working1";
const char* const kGarden = "working2";

constexpr Vec2 kThingHint{225, 185};
constexpr Vec2 kOffTheFloor{415, -384};
// Sets the number of item rows, the pulses in callBin() and the count at which the bin leaves, so
// the scene needs a node item1 to item6 and a picture in binItem for each.
constexpr int kThings = 6;
constexpr int kPieces = 4;
constexpr int kFlowers = 3;
// Indexed by piece number minus one: piece 3 is picked up at frame 370 and goes back to {264,
// 144}. If kPieces grows, both arrays need a new entry, because a missing frame is filled with 0
// without a compile error.
constexpr int kPieceFrames[kPieces] = {75, 230, 370, 520};
constexpr Vec2 kPieceHomes[kPieces] = {{282, 164}, {223, 194}, {264, 144}, {245, 184}};
constexpr Vec2 kFlowerHints[kFlowers] = {{405, 295}, {415, 408}, {342, 409}};

std::string numbered(const std::string& stem, int n) { return stem + std::to_string(n); }
// Gives a path below the scene root, such as "working1/hutBtn2", because the pieces, nails and
// hammer are children of the stage node.
std::string inHouse(const std::string& name) { return std::string(kHouse) + "/" + name; }
std::string inGarden(const std::string& name) { return std::string(kGarden) + "/" + name; }
std::string shelf(int n) { return "grid/" + numbered("btn", n); }

// The end-of-step flourish: every sound stops, the sparkle, a cheer.
Cues flourish() { return {stopSounds(), burst(), voice(kVoices)}; }
// A thing put in place: the chime, a cheer, the sparkle.
Cues placed() { return {sound(kCompletionSound), voice(kVoices), burst()}; }

// A shelf button calls its tool in: the tool slides in and, 1.5 s later, waits in its ready loop.
Step shelfButton(const char* name, int button, const char* toolIn, const char* toolBlink, const char* next) {
    // The pulse on this button was started by an earlier step, so its actions are stopped once it
    // has done its work. NEXT is made ready as the last cue, after the tool has slid in and its
    // loop has started.
    return {.name = name, .work = Work::Tap, .touched = shelf(button),
            .onFinish = {stopTrail(), stopActions(shelf(button))},
            .then = {play(toolIn), wait(1.5), play(toolBlink, kLoop), ready(next)}};
}

// The first shelf button brings the bin, and every thing on the floor pulses, ready to go into it.
Step callBin() {
    // The chain holds 14 cues: the slide, a wait of 1.5 s, six pulses and six ready() calls.
    Cues chain{play("binIn"), wait(1.5)};
    for (int n = 1; n <= kThings; ++n) chain.push_back(pulse(numbered("item", n)));
    // All six become ready in the same chain, which is what allows any order. No thing() row has
    // to make another thing ready.
    for (int n = 1; n <= kThings; ++n) chain.push_back(ready(numbered("item", n)));
    return {.name = "bin", .work = Work::Tap, .touched = shelf(1), .onFinish = {stopTrail(), stopActions(shelf(1))},
            .then = std::move(chain)};
}

// Thing N into the bin, in any order; the sixth, whichever it is, takes the bin away.
Step thing(int n) {
    // The node and the step share this string, which is also what callBin() pulses and makes
    // ready.
    std::string name = numbered("item", n);
    std::string binPicture = "binItem/" + std::to_string(n) + ".png";
    // The chain for the last thing. The gate opens before the waits, so home and next answer while
    // the bin leaves, but the vase is ready only 3.5 s later (2.0 + 1.5).
    Cues binOut = Cues{sound(kCompletionSound), openGate(), burst(), voice(kVoices), wait(2.0), play("binOut"),
                       wait(1.5), play("vaseBlink", kLoop), ready("vase")};
    // The drop is counted in onFinish, before the chain tests the count 1.5 s later. The fifth
    // thing finds 5 and only gets the chime and the cheer; the sixth finds 6 and runs binOut.
    // Because the row closes the gate, both branches and the way back contain openGate(); a path
    // without it would leave the level ignoring touches.
    return {.name = name, .touched = name, .target = "binBack", .hand = kThingHint, .pickZ = 1, .closesGate = true,
            .onFinish = {count("binned")},
            .then = {scale(kTool, 0), play("itemDrop"), image("binBack/itemDrop", binPicture),
                     sound("sounds/tool/bin.mp3"), wait(1.5),
                     ifCount("binned", kThings, binOut, placed() + Cues{openGate()})},
            .thenOnLayer = true, .back = {.onLayer = true, .after = {pulse(kTool), openGate()}}};
}

// The vase or the food bowl onto its pulsing outline.
Step putBack(const char* name, const char* node, const char* outline, int pickFrame, const char* moveAnimation,
             const char* blink, Cues next) {
    // NEXT begins after waits of 3.2 s in all: 0.2 s before the move, 1.5 s for it and 1.5 s for
    // the flourish. The flourish starts by stopping sounds, so it ends a drag sound still playing
    // and leaves its own cheer alone.
    return {.name = name, .touched = node, .target = outline, .pickFrame = pickFrame, .handAtNode = outline,
            .onPick = {show(outline)}, .onFinish = {hide(outline)},
            .then = Cues{wait(0.2), play(moveAnimation), sound(kDragSound), wait(1.5)} + flourish() +
                    Cues{wait(1.5)} + next,
            .back = {.seconds = 0.4, .after = {wait(0.2), play(blink, kLoop), openGate()}}};
}

// The brush and the wiper leave off the bottom of the screen; the next shelf button pulses.
Cues offTheFloor(int nextButton, const char* next) {
    // The button and the step have to belong together: offTheFloor(3, "callWiper") fits because
    // the callWiper row is touched at shelf(3). With a mismatch the pulsing button would not be
    // the one that answers.
    return {move(kTool, kOffTheFloor, 0.2), burst(), voice(kToolVoices), wait(1.5), pulse(shelf(nextButton)),
            ready(next)};
}

// Pick-up pauses the timeline at a frame, so the ready loop has to be started again. The gate
// opens after that, when the tool is back in its loop.
Return backToRest(Vec2 rest, double seconds, const char* blink) {
    return {.to = rest, .seconds = seconds, .after = {wait(0.2), play(blink, kLoop), openGate()}};
}

// House piece N (1 to 4) into the house; then the next piece arrives, or after the fourth the nails
// and the hammer.
Step piece(int n) {
    // Piece 2, for example, plays btnMove2, cheers, then brings in piece 3 with btn3, loops
    // btnBlink3 and makes piece3 ready.
    Cues then{playOn("hut", numbered("btnMove", n)), sound(kDragSound), wait(1.5)};
    if (n < kPieces) {
        Cues arrives{playOn("hut", numbered("btn", n + 1)), wait(1.5),
                     playOn("hut", numbered("btnBlink", n + 1), kLoop), ready(numbered("piece", n + 1)), openGate()};
        // The arrival is a chain of its own on the next piece's node. The gate opens at its end,
        // once that piece is ready to be picked up.
        then = then + placed() + Cues{chainOn(inHouse(numbered("hutBtn", n + 1)), arrives)};
    } else {
        // After the fourth piece there is no next one to wait for, so the gate opens at once and
        // the frame's buttons answer. The nails and the hammer take another 5 s (2.0 + 1.5 + 1.5)
        // before nail1 is ready.
        then = then + Cues{sound(kCompletionSound), openGate(), burst(), voice(kVoices), wait(2.0),
                           playOn("hut", "nailIn"), wait(1.5), playOn("hut", "hammerIn"), wait(1.5),
                           playOn("hut", "hammerBlink1", kLoop), ready("nail1")};
    }
    // The four pieces share one outline, shown at pick-up and hidden on both ways out, by onFinish
    // or by back.before. pickTimeline names "hut" because the pieces move on the house stage's own
    // timeline.
    return {.name = numbered("piece", n), .touched = inHouse(numbered("hutBtn", n)), .target = inHouse("hutShadow"),
            .pickFrame = kPieceFrames[n - 1], .pickTimeline = "hut", .hand = Vec2{510, 345},
            .onPick = {show(inHouse("hutShadow"))}, .closesGate = true, .onFinish = {hide(inHouse("hutShadow"))},
            .then = std::move(then), .thenOnLayer = true,
            .back = {.to = kPieceHomes[n - 1], .onLayer = true, .before = {hide(inHouse("hutShadow"))},
                     .after = {playOn("hut", numbered("btnBlink", n), kLoop), openGate()}}};
}

// The hammer onto nail N (1 or 2); it counts on that nail only.
Step nail(int n, int pickFrame, Vec2 hand, Vec2 rest, Cues after) {
    // Both nail rows are touched at the same hammer, so it is the ready step that decides which
    // nail counts. The hammering sound loops for 5 s and is ended by the stopSounds() at the head
    // of flourish(); without that cue it would go on.
    return {.name = numbered("nail", n), .touched = inHouse("hammer"), .target = inHouse(numbered("nail", n)),
            .pickFrame = pickFrame, .pickTimeline = "hut", .hand = hand,
            .then = Cues{wait(0.2), playOn("hut", numbered("hammerMove", n)),
                         sound("sounds/tool/wrench.mp3", kLoop), wait(5.0)} +
                    flourish() + after,
            .back = {.to = rest, .after = {wait(0.2), playOn("hut", numbered("hammerBlink", n), kLoop), openGate()}}};
}

// After the second nail the whole house stands, the house stage gives way to the garden stage, and the
// first flower pulses.
Cues houseDone() {
    // The cracked house is replaced by the whole one 2 s before the stage starts to fade. Both
    // stages begin at scale 0 and opacity 0, so the garden needs scale() as well as fadeIn(). The
    // house stage is scaled away only after its 0.5 s fade has had 1 s to finish.
    return {hide("crackHous"), show("house"), wait(2.0), fadeOut(kHouse, 0.5), wait(1.0), scale(kHouse, 0),
            scale(kGarden, 1), wait(1.0), fadeIn(kGarden, 0.5), wait(2.0), pulse(inGarden("flowerBtn1")),
            ready("flower1")};
}

// Flower N (1 to 3) into the one bed, gliding to its own spot; the third fills the garden.
Step flower(int n) {
    // The drop is tested against the shared flowerShadow, while this node marks where the flower
    // ends up. The dragged button glides there, is hidden, and the planted flower is shown in its
    // place.
    std::string spot = inGarden(numbered("flower", n));
    Cues then{moveToNode(kTool, spot, 0.5), sound(kDragSound), hide(kTool), show(spot),
              show(inGarden("flowerUpper")), wait(1.0)};
    // Flower 1 makes flower2 ready and pulses flowerBtn2 before the gate opens, so the next touch
    // finds a waiting step.
    if (n < kFlowers) {
        then = then + placed() +
               Cues{ready(numbered("flower", n + 1)), pulse(inGarden(numbered("flowerBtn", n + 1))), openGate()};
    } else {
        // The name flowerFull is used twice: show() means the node and play() the animation. The
        // waits here add up to 7.5 s before the picture is ready, and the hand is placed for it
        // just before.
        then = then + Cues{sound(kCompletionSound), openGate(), burst(), voice(kVoices), wait(2.0),
                           fadeOut(kGarden, 0.5), show("flowerFull"), wait(2.0), scale(kGarden, 0),
                           play("flowerFull"), wait(3.5), handAt({650, 480}), ready("picture")};
    }
    // Here the way back has closesGate set to false, which is why its cues contain no openGate(),
    // unlike those of thing() and piece().
    return {.name = numbered("flower", n), .touched = inGarden(numbered("flowerBtn", n)),
            .target = inGarden("flowerShadow"), .hand = kFlowerHints[n - 1],
            .onPick = {show(inGarden("flowerShadow"))}, .closesGate = true,
            .onFinish = {hide(inGarden("flowerShadow")), count("planted")}, .then = std::move(then),
            .back = {.closesGate = false, .onLayer = true, .after = {pulse(kTool)}}};
}

// A tap here calls something in and lets the touch go.
constexpr Rules kRules{.tapKeepsTouch = false};

// Makes 29 rows: the bin, six things, eleven single steps, four pieces, two nails, three flowers,
// the picture and the bone.
std::vector<Step> cleaningSteps() {
    const std::string spongeIcon = shelf(5) + "/item";
    std::vector<Step> rows{callBin()};
    for (int n = 1; n <= kThings; ++n) rows.push_back(thing(n));
    // The temporary vector lives until the loop ends, and each row is copied from it and moved
    // into the table. The sponge appears in two rows: potSponge is touched at the shelf button but
    // drags the sponge node, while mirrorSponge touches the sponge itself after spongeIn has
    // played. The spray sound loops for 4.5 s until the flourish stops it; then the three bees'
    // own timelines are paused before beeOut carries them off. The house row scales its stage to 1
    // before fading it in, since loadTimelines() leaves it at scale 0.
    for (Step step : std::vector<Step>{
             putBack("vase", "flowerVase", "shadowVase", 250, "vaseMove", "vaseBlink",
                     {play("foodBlink", kLoop), ready("food")}),
             putBack("food", "dogFood", "shadowFood", 360, "foodMove", "foodBlink",
                     {pulse(shelf(2)), ready("callBrush")}),
             shelfButton("callBrush", 2, "brushIn", "brushBlink", "brush"),
             {.name = "brush", .work = Work::Rub, .touched = "brush", .target = "dummy", .pickFrame = 525,
              .handAtNode = "dummy", .particles = {"dustPart"}, .workSound = "sounds/tool/dust-clean.mp3",
              .rub = {{"floorDust", -1}}, .onFinish = {steps::opacity("floorDust", 0)},
              .then = offTheFloor(3, "callWiper"), .back = backToRest({410, 115}, 0.4, "brushBlink")},
             shelfButton("callWiper", 3, "wiperIn", "wiperBlink", "wiper"),
             {.name = "wiper", .work = Work::Rub, .touched = "wiper", .target = "dummy", .pickFrame = 640,
              .hand = Vec2{267, 135}, .particles = {"waterPart"}, .workSound = kWaterSound,
              .rub = {{"florWater", -1}}, .onFinish = {steps::opacity("florWater", 0)},
              .then = offTheFloor(4, "callSpray"), .back = backToRest({320, 115}, 0.4, "wiperBlink")},
             shelfButton("callSpray", 4, "sprayIn", "sprayBlink", "spray"),
             {.name = "spray", .work = Work::Tap, .touched = "spray", .onFinish = {stopTrail()},
              .then = Cues{play("sprayMove"), wait(0.5), sound("sounds/tool/spray.mp3", kLoop), wait(4.5)} +
                      flourish() +
                      Cues{pause("bee1", 0), pause("bee2", 0), pause("bee3", 0), playOn("insect", "beeOut"), wait(1.5),
                           pulse(shelf(5)), ready("potSponge")}},
             // The shelf's last button hands out the sponge, dragged in the same touch; taken back, the
             // sponge goes into the button again and the progress stays.
             {.name = "potSponge", .work = Work::Rub, .touched = shelf(5), .dragged = "sponge", .target = "potDust",
              .hand = Vec2{430, 285}, .onPick = {hide(spongeIcon), show("sponge")}, .particles = {"potPart"},
              .workSound = kWaterSound, .rub = {{"potDust", -1}}, .onFinish = {steps::opacity("potDust", 0)},
              .then = {move(kTool, {905, 98}, 0.2), show(spongeIcon), hide("sponge"), burst(), voice(kToolVoices),
                       wait(1.5), play("gridOut"), wait(1.5), play("spongeIn"), show("sponge"), wait(1.5),
                       play("spongeBlink", kLoop), ready("mirrorSponge")},
              .back = {.to = Vec2{905, 98},
                       .after = {show(spongeIcon), hide("sponge"), openGate(), wait(0.2), pulse(shelf(5))}}},
             {.name = "mirrorSponge", .work = Work::Rub, .touched = "sponge", .target = "mirrorDust", .pickFrame = 1080,
              .hand = Vec2{260, 480}, .workSound = kWaterSound, .rub = {{"mirrorDust", -1}},
              .onFinish = {steps::opacity("mirrorDust", 0)},
              .then = {move(kTool, {-192, 398}, 0.2), burst(), voice(kToolVoices), wait(1.5), handAt({845, 365}),
                       ready("house")},
              .back = backToRest({290, 368}, 0.2, "spongeBlink")},
             {.name = "house", .work = Work::Tap, .touched = "crackHous",
              .onFinish = {stopTrail(), scale(kHouse, 1), hideHand()},
              .then = Cues{fadeIn(kHouse, 0.5), sound("sounds/tool/deco.mp3"), wait(1.5)} + flourish() +
                      Cues{playOn("hut", "btn1"), wait(1.5), playOn("hut", "btnBlink1", kLoop), ready("piece1")}},
         })
        rows.push_back(std::move(step));
    for (int n = 1; n <= kPieces; ++n) rows.push_back(piece(n));
    // The first nail ends by putting the hammer into its second loop, hammerBlink2, which is also
    // the loop it returns to if dropped short of nail 2.
    rows.push_back(nail(1, 735, {628, 395}, {723, 168},
                        {wait(1.5), playOn("hut", "hammerBlink2", kLoop), ready("nail2")}));
    // The garden stage is reached only through these closing cues, which make flower1 ready.
    rows.push_back(nail(2, 950, {407, 399}, {523, 191}, houseDone()));
    for (int n = 1; n <= kFlowers; ++n) rows.push_back(flower(n));
    // The third flower's chain placed the hand for this tap, so the row takes it away again.
    rows.push_back({.name = "picture", .work = Work::Tap, .touched = "pic1", .onFinish = {stopTrail(), hideHand()},
                    .then = Cues{hide("pic1"), show("pic2"), wait(0.5)} + flourish() +
                            Cues{wait(1.5), play("bonBlink", kLoop), ready("bone")}});
    // The pot's bone and the dragged bone are two nodes: pick-up hides potItem and shows bone, and
    // the way back reverses that. finishLevel() is the last cue because it puts the popup over the
    // level; it comes after waits of 3.7 s (0.2 + 1.5 + 2.0).
    rows.push_back({.name = "bone", .touched = "potItem", .dragged = "bone", .target = "boneShadow", .pickFrame = 1190,
                    .showsHand = false, .onPick = {show("boneShadow"), hide("potItem"), show("bone")},
                    .onFinish = {hide("boneShadow")},
                    .then = Cues{wait(0.2), play("boneMove"), sound(kDragSound), wait(1.5)} + flourish() +
                            Cues{wait(2.0), finishLevel()},
                    .back = {.to = Vec2{168, 195}, .seconds = 0.4, .before = {hide("boneShadow")},
                             .after = {show("potItem"), hide("bone"), wait(0.2), play("bonBlink", kLoop),
                                       openGate()}}});
    return rows;
}

// The opening, after the transition: the shelf, then its first button; beside it, the bees.
const Cues kShelfIn{stopSounds(), wait(4.0), sound("sounds/tool/startClean.mp3"), play("gridIn"), wait(1.5),
                    pulse(shelf(1)), ready("bin")};
// Runs beside kShelfIn and does not hold it up: the first button is ready at 5.5 s, and the bees
// change to their endless loop at 11.5 s (6.5 + 5.0).
const Cues kBeesIn{wait(6.5), playOn("insect", "beeIn"), wait(5.0), playOn("insect", "fly", kLoop)};
}  // namespace

// The table is built on the first call and stays for the rest of the program, so references to it
// remain valid from one visit of the level to the next.
const std::vector<Step>& GamePlaySceneCleaning::steps() {
    static const std::vector<Step> table = cleaningSteps();
    return table;
}

// A timeline entry gives its name, the path of its node (empty for the scene root) and its file.
// The name "hut" has to agree with pickTimeline in the rows and with addTimeline() in
// loadTimelines().
const steps::Stage& GamePlaySceneCleaning::stage() {
    static const steps::Stage art{kSceneFile, &steps, {{"scene", "", kSceneFile}, {"hut", kHouse, "Level3_Working1.csb"}}};
    return art;
}

// steps() is static, so it can be called here before any part of the object exists.
GamePlaySceneCleaning::GamePlaySceneCleaning(const Routes& routes, const LevelRow& row)
    : SteppedLevel(routes, row, steps(), kRules) {}

// The layer's init() runs with the scene's world before the layer is added to the scene, and so
// before onEnter().
std::unique_ptr<eng::Scene> GamePlaySceneCleaning::createScene(const Routes& routes, const LevelRow& row) {
    return physicsSceneWith<GamePlaySceneCleaning>(routes, row);
}

void GamePlaySceneCleaning::init(eng::phys::World* physics) {
    // The scene comes first because initFrame() takes one of its nodes and the preparing methods
    // look up the others by name.
    sceneRoot = addChild(eng::requireNode(kSceneFile), 0);
    initFrame(physics, eng::requireChild(*sceneRoot, "apppromotionbtn"));
    loadTimelines();
    prepareRoom();
    prepareStages();
    runner.bind(*sceneRoot, kSceneFile);
}

// The names registered here are the ones playOn(), pause() and pickTimeline use. A timeline that a
// new cue is to address must be added here too.
void GamePlaySceneCleaning::loadTimelines() {
    sceneTimeline = screen::attachPaused(*sceneRoot, kSceneFile);
    runner.addTimeline("scene", *sceneTimeline);
    // The background loops on its own and is not registered, as no cue refers to it.
    eng::requireTimeline(eng::requireChild(*sceneRoot, "bg", eng::Use::shown), "Level3Bg.csb")->play("fly", true);
    eng::Node& insect = eng::requireChild(*sceneRoot, "Insect", eng::Use::shown);
    runner.addTimeline("insect", *screen::attachPaused(insect, "Level3Insect.csb"));
    // Each bee loops a timeline of its own below the insect node, whose timeline flies the group
    // in and out. They are registered one by one so that the spray step can pause them.
    for (int n = 1; n <= 3; ++n) {
        eng::Node& bee = eng::requireChild(insect, numbered("Bee", n), eng::Use::shown);
        eng::Timeline* flying = eng::requireTimeline(bee, numbered("Level3Bee", n) + ".csb");
        flying->play("fly", true);
        runner.addTimeline(numbered("bee", n), *flying);
    }
    // Both stages wait at scale 0 and opacity 0 until the house step and houseDone() bring them
    // up. Only the house timeline is kept, since the garden's cues show, hide, move and fade nodes
    // without playing it.
    for (int n = 1; n <= 2; ++n) {
        eng::Node& stage = eng::requireChild(*sceneRoot, numbered("working", n), eng::Use::shown);
        eng::Timeline* t = screen::attachPaused(stage, numbered("Level3_Working", n) + ".csb");
        if (n == 1) houseTimeline = t;
        stage.setOpacity(0);
        stage.setScale(0);
    }
    runner.addTimeline("hut", *houseTimeline);
}

void GamePlaySceneCleaning::prepareRoom() {
    // The rubbing steps wear these layers down and finish at opacity 0, so they have to start at
    // the full 255.
    for (const char* dirt : {"florWater", "potDust", "floorDust", "mirrorDust"})
        eng::requireChild(*sceneRoot, dirt, eng::Use::shown).setOpacity(255);
    eng::requireChild(*sceneRoot, "pic1", eng::Use::shown).setVisible(true);
    eng::requireChild(*sceneRoot, "pic2", eng::Use::shown).setVisible(false);
    // The outlines begin to swell and shrink now while hidden, so the steps only need to show them
    // at pick-up.
    for (const char* outline : {"shadowFood", "shadowVase", "boneShadow"}) {
        eng::Node& node = eng::requireChild(*sceneRoot, outline, eng::Use::shown);
        node.setVisible(false);
        music.scaleUpDown(&node, 0.3f, 1.1f, 1.0f);
    }
    eng::requireChild(*sceneRoot, "crackHous", eng::Use::shown).setVisible(true);
    // These are the later states of the room: the whole house, the loose sponge, the full garden
    // and the loose bone. A step shows each when its time comes.
    for (const char* hidden : {"house", "sponge", "flowerFull", "bone"})
        eng::requireChild(*sceneRoot, hidden, eng::Use::shown).setVisible(false);
    eng::requireChild(*sceneRoot, "potItem", eng::Use::shown).setVisible(true);
    eng::Node& bar = eng::requireChild(*sceneRoot, "bar", eng::Use::shown);
    bar.setVisible(false);
    bar.setLocalZ(1);
    runner.setProgressBar(bar, eng::requireChild(bar, "inner", eng::Use::shown));
    // These belong to the rubbing steps and must not be emitting when the room first appears.
    for (const char* particles : {"dustPart", "waterPart", "potPart"})
        eng::requireParticles(*sceneRoot, particles).stopSystem();
}

void GamePlaySceneCleaning::prepareStages() {
    // These nodes sit inside the two stages, so they are found by path and not as children of the
    // root.
    eng::Node& shadow = eng::requirePath(*sceneRoot, inHouse("hutShadow"), eng::Use::shown);
    shadow.setVisible(false);
    music.scaleUpDown(&shadow, 0.3f, 1.1f, 1.0f);
    // The planted flowers stay hidden until flower() shows each in place of the dragged one.
    for (int n = 1; n <= kFlowers; ++n)
        eng::requirePath(*sceneRoot, inGarden(numbered("flower", n)), eng::Use::shown).setVisible(false);
    for (const char* hidden : {"flowerShadow", "flowerUpper"})
        eng::requirePath(*sceneRoot, inGarden(hidden), eng::Use::shown).setVisible(false);
}

// Starting the chains here, and not in init(), makes their waits count from the end of the
// transition. They are two separate runs, so neither delays the other.
void GamePlaySceneCleaning::onEnterTransitionDidFinish() {
    LevelFrame::onEnterTransitionDidFinish();
    runner.run(kShelfIn);
    runner.run(kBeesIn);
}
