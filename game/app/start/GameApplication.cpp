#include "app/start/GameApplication.h"

#include "app/Keys.h"
#include "engine/core/Engine.h"
#include "front/Splash.h"
#include "promotion/Promotion.h"

namespace {
// Resolved against the asset root, after it, in this order.
const char* const kSearchPaths[] = {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"};
}

void GameApplication::initGLContextAttrs() {
    // RGBA 8/8/8/8, depth 24, stencil 8, no multisampling: what the renderers draw with anyway.
}

bool GameApplication::applicationDidFinishLaunching() {
    auto& engine = eng::engine();
    // The engine's view is always the 960 x 640 design area by exact fit, without a statistics overlay.
    engine.view.frameInterval = 0.033333335;
    for (const char* folder : kSearchPaths) engine.files.addSearchPath(folder);

    auto splash = Splash::createScene();
    for (auto* key : {&keys::downloadBigBanner, &keys::downloadmoreapps, &keys::dDone, &keys::exitVisible})
        key->set(false);
    Promotion::shared().callforMoreApps();
    Promotion::shared().callForLinks();
    engine.runWithScene(std::move(splash));
    return true;
}

void GameApplication::applicationDidEnterBackground() { eng::engine().setPaused(true); }

void GameApplication::applicationWillEnterForeground() { eng::engine().setPaused(false); }
