// A singleton component as the popups reach it: the live one, found, never made, so popups built
// without it (tools, tests of the popups alone) do not conjure one with its start-up work.
#pragma once

#include "engine/core/Scene.h"

template <class T>
T* FindLive()
{
    if (T::IsInstanceValid()) return T::instance();
    engine::Scene* scene = engine::Scene::ActivePtr();
    return scene ? scene->FindObjectOfType<T>(true) : nullptr;
}
