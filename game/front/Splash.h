#pragma once
// The loading screen: the loading animation for 3.5 s, the per-run promotion resets, then the title.
#include <memory>

#include "app/Music.h"
#include "engine/core/Scene.h"

namespace eng {
class Timeline;
}

class Splash : public eng::Layer {
public:
    static std::unique_ptr<eng::Scene> createScene();
    static std::unique_ptr<Splash> create();

    void showLoading();
    void makeLoad();

private:
    void init();

    Music music;
    eng::Node* loadingNode = nullptr;
    eng::Timeline* loadingTimeline = nullptr;
};
