// The board controller as the screens reach it: found, never made, so screens built without a
// board (tools, tests of the screens alone) do not conjure one with its start-up work.
#pragma once

#include "board/GameManager.h"
#include "engine/core/Scene.h"

inline GameManager* FindBoard()
{
    if (GameManager::IsInstanceValid()) return GameManager::instance();
    engine::Scene* scene = engine::Scene::ActivePtr();
    return scene ? scene->FindObjectOfType<GameManager>(true) : nullptr;
}
