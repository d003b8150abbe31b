#include "promotion/exitMenu.h"

#include "app/BuildSettings.h"
#include "app/Keys.h"
#include "app/ParentsGate.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Menu.h"

namespace {
const char* const kDialogFile = "exitMenu.csb";
const char* const kCoverFile = "Armatures/black.csb";

// Centred on the design area. The dialog's nodes take the dialog's own global z, so the dialog is
// drawn above every overlay of its screen (the more-apps page, the level-complete popup), as it
// answers before them.
void placeCentred(eng::Node& node) {
    node.setPosition(eng::kDesignCentre);
    node.setAnchor({0.5f, 0.5f});
}
}  // namespace

std::unique_ptr<exitMenu> exitMenu::createExitMenu(eng::Menu* menu, eng::Node* layer) { return create(menu, layer); }

std::unique_ptr<exitMenu> exitMenu::create(eng::Menu* menu, eng::Node* layer) {
    auto dialog = std::make_unique<exitMenu>();
    dialog->init(menu, layer);
    return dialog;
}

void exitMenu::addTo(eng::Layer& layer) {
    auto dialog = createExitMenu(nullptr, &layer);
    dialog->setGlobalZ(10);
    layer.addChild(std::move(dialog), 30);
}

exitMenu::~exitMenu() {
    // The key listener has a fixed priority, so it does not go with the node by itself.
    if (keyListener) eng::engine().events.remove(keyListener);
}

void exitMenu::init(eng::Menu* menu, eng::Node* layer) {
    hostMenu = menu;
    hostLayer = layer;
    bool customLayout = keys::downloadExitImageComplete.get();
    eng::TouchHandlers touch;
    touch.began = [this](const eng::Touch& t) { return onTouchBegan(t); };
    touch.swallow = true;
    eng::engine().events.addTouchListener(this, std::move(touch));
    yesButton = nullptr;
    noButton = nullptr;
    // A downloaded layout ignores taps for its first second; the default one clears this at once.
    inputBlocked = true;
    using namespace eng::act;
    runAction(seq(delay(1.0), call([this] { inputBlocked = false; })));
    if (!customLayout) loadDefault();
}

void exitMenu::loadDefault() {
    keys::touchState.set(true);
    inputBlocked = false;
    dialogOpen = false;
    eng::KeyHandlers keyHandlers;
    keyHandlers.released = [this](eng::Key key) { onKeyReleased(key); };
    keyListener = eng::engine().events.addKeyListener(3, std::move(keyHandlers));

    auto cover = eng::requireNode(kCoverFile);
    placeCentred(*cover);
    cover->setVisible(false);
    dimCover = addChild(std::move(cover), 0);

    auto root = eng::requireNode(kDialogFile);
    placeCentred(*root);
    dialogRoot = addChild(std::move(root), 0);
    dialogTimeline = eng::requireTimeline(*dialogRoot, kDialogFile);
    dialogTimeline->pauseAt(0);

    panel = &eng::requireChild(*dialogRoot, "text", eng::Use::shown);
    yesButton = &eng::requireChild(*panel, "yes");
    noButton = &eng::requireChild(*panel, "no");
}

void exitMenu::onKeyReleased(eng::Key key) {
    if (key != eng::Key::Back) return;
    if (dialogOpen)
        closeDialog();
    else
        openDialog();
}

void exitMenu::openDialog() {
    dialogOpen = true;
    ++openings;
    keys::touchState.set(false);
    dialogTimeline->play("exitIn", false);
    dimCover->setVisible(true);
    keys::exitVisible.set(true);
    if (hostMenu) hostMenu->setEnabled(false);
}

void exitMenu::closeDialog() {
    dialogOpen = false;
    using namespace eng::act;
    const unsigned closing = openings;
    auto unlessReopened = [this, closing](std::function<void()> step) {
        return call([this, closing, step = std::move(step)] {
            if (openings == closing) step();
        });
    };
    runAction(seq(delay(1.5), unlessReopened([] { keys::touchState.set(true); })));
    dialogTimeline->play("exitOut", false);
    dimCover->setVisible(false);
    runAction(seq(delay(0.1), unlessReopened([] { keys::exitVisible.set(false); })));
    if (hostMenu) hostMenu->setEnabled(true);
}

// In kiosk mode a grown-up must pass the parents' gate first; the dialog stays up meanwhile.
void exitMenu::quitGame() {
    auto quit = [] {
        keys::exitVisible.set(false);
        eng::engine().quit(0);
    };
    if (build::on(build::kKiosk))
        parentsGate::ask("quit", quit);
    else
        quit();
}

bool exitMenu::onTouchBegan(const eng::Touch& touch) {
    // An open dialog claims the touch, so the screen below (its buttons, menus, popups and pages) does
    // not react to it, nor to the tap on "no" that closes the dialog.
    const bool claimed = dialogOpen;
    // Without the built-in layout there are no buttons to test.
    if (inputBlocked || !panel) return claimed;
    // In world space: buttons under a panel shrunk to nothing are never hit.
    const eng::Vec2 at = touch.location;
    if (noButton->worldBoundingBox().contains(at)) closeDialog();
    if (yesButton->worldBoundingBox().contains(at)) quitGame();
    return claimed;
}
