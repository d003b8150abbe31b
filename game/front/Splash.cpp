/*
 * Shows a loading animation for a fixed time and then switches to the title. Set-up empties the
 * texture cache, resets the promotion keys and queues the whole timed sequence, so nothing else
 * has to be called. The time does not depend on any loading being finished.
 */
#include "front/Splash.h"

#include "app/Keys.h"
#include "app/Screen.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "front/MainMenu.h"

namespace {
const char* const kLoadingFile = "promotion/loadingSc.csb";
}

std::unique_ptr<eng::Scene> Splash::createScene() { return screen::sceneWith(create()); }

std::unique_ptr<Splash> Splash::create() {
    auto layer = std::make_unique<Splash>();
    layer->init();
    return layer;
}

void Splash::init() {
    // Every front-end screen starts from an empty texture cache.
    eng::engine().textures().removeAll();
    // These keys get the text "NULL", not an empty value or a null pointer.
    for (auto* key : {&keys::rulesMetaResponce, &keys::rulesExitMetaResponce, &keys::exitImagePath,
                      &keys::adImagePath, &keys::newImagePath})
        key->set("NULL");
    keys::laodingImages.set(true);
    for (auto* key : {&keys::downloadAdImageComplete, &keys::downloadExitImageComplete,
                      &keys::downloadThumbImageComplete, &keys::status})
        key->set(false);
    showLoading();
}

void Splash::showLoading() {
    // Touches stay off until makeLoad's last step turns them on again, just before the switch.
    music.disableSceneTouch();
    auto node = eng::loadNode(kLoadingFile);
    auto timeline = eng::loadTimeline(kLoadingFile);
    // Both parts are needed: if just the timeline fails, the loaded node is not shown either.
    if (node && timeline) {
        loadingNode = addChild(node.take(), 20);
        loadingTimeline = eng::runOn(*loadingNode, timeline.take());
    } else {
        // An empty screen still leaves for the title on time.
        eng::engine().log.debug("Splash", node ? timeline.error() : node.error());
    }
    makeLoad();
}

void Splash::makeLoad() {
    using namespace eng::act;
    // The timeline is tested when the step runs, so without an animation the delays still add up
    // to 3.0 + 0.5 = 3.5 s.
    auto play = [this](const char* name, bool loop) {
        return call([this, name, loop] {
            if (loadingTimeline) loadingTimeline->play(name, loop);
        });
    };
    runAction(seq(play("loadingAni", true), delay(3.0), play("Empty", false), delay(0.5), call([this] {
                      music.enableSceneTouch();
                      eng::engine().events.removeAll();
                      music.runScene(MainMenu::createScene());
                  })));
}
