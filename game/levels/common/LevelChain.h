#pragma once
// The chain of the four levels: which scene each LevelNumber names (1 hair salon, 2 spa, 3 cleaning,
// 4 dress-up).
#include <memory>

#include "engine/core/Scene.h"

// Creates a level's scene (its createScene).
using LevelSceneFactory = std::unique_ptr<eng::Scene> (*)();

// The factory of level N, or null if N names no level or that level is not part of this build.
LevelSceneFactory levelSceneFactory(int n);
