#pragma once
// The quit-confirmation dialog raised by the back key on every screen after the loading screen.
// Invisible until the back key is released; then it slides in over a dimmed screen, closes the shared
// touch gate and claims every touch, so that nothing below it reacts. "yes" ends the app with status
// 0; "no" or the back key again close it, and the gate opens 1.5 s later.
#include <memory>

#include "engine/core/Events.h"
#include "engine/core/Scene.h"

namespace eng {
class Menu;
class Timeline;
}  // namespace eng

class exitMenu : public eng::Layer {
public:
    // Both build the dialog for LAYER (the screen's layer); MENU, if given, is disabled while the
    // dialog is open. The screen gives it global z-order 10 and adds it at
    // local z-order 30.
    static std::unique_ptr<exitMenu> createExitMenu(eng::Menu* menu, eng::Node* layer);
    static std::unique_ptr<exitMenu> create(eng::Menu* menu, eng::Node* layer);
    // The dialog with no menu on LAYER, raised above everything (global z-order 10) at local z-order 30.
    static void addTo(eng::Layer& layer);
    ~exitMenu() override;

    // The built-in layout and the back-key handling, used while "downloadExitImageComplete" is false.
    void loadDefault();
    // Back key: opens the dialog, or closes it when open. Other keys are ignored.
    void onKeyReleased(eng::Key key);

    bool isOpen() const { return dialogOpen; }

private:
    void init(eng::Menu* menu, eng::Node* layer);
    bool onTouchBegan(const eng::Touch& touch);
    void openDialog();
    void closeDialog();
    void quitGame();

    eng::Node* hostLayer = nullptr;
    eng::Menu* hostMenu = nullptr;
    eng::Node* dialogRoot = nullptr;
    eng::Timeline* dialogTimeline = nullptr;
    eng::Node* dimCover = nullptr;
    eng::Node* panel = nullptr;
    eng::Node* yesButton = nullptr;
    eng::Node* noButton = nullptr;
    bool dialogOpen = false;
    bool inputBlocked = false;
    // Counts openings, so that the delayed steps of a close do not act on a dialog opened again.
    unsigned openings = 0;
    eng::ListenerId keyListener;
};
