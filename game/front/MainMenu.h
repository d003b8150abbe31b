#pragma once
// The title screen.
#include <memory>

#include "app/Music.h"
#include "engine/core/Scene.h"

class MainMenu : public eng::Layer {
public:
    static std::unique_ptr<eng::Scene> createScene();
    static std::unique_ptr<MainMenu> create();

private:
    bool init();

    Music music;
};
