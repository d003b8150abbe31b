#include "front/MainMenu.h"

#include "engine/core/Engine.h"

std::unique_ptr<eng::Scene> MainMenu::createScene() {
    auto scene = eng::Scene::create();
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

std::unique_ptr<MainMenu> MainMenu::create() {
    auto layer = std::make_unique<MainMenu>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool MainMenu::init() {
    eng::engine().textures().removeAll();
    return true;
}
