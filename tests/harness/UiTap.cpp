#include "harness/UiTap.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/runtime/PointerScript.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

namespace testing_support {

engine::GameObject* FindByName(const engine::GameObject& root, std::string_view name)
{
    for (engine::Transform* child : root.transform().children()) {
        engine::GameObject* go = child->gameObject();
        if (go->name() == name) return go;
        if (engine::GameObject* found = FindByName(*go, name)) return found;
    }
    return nullptr;
}

std::optional<engine::Vec2> CentreOf(const engine::GameObject& root, std::string_view name)
{
    engine::GameObject* go = FindByName(root, name);
    if (!go || !go->activeInHierarchy()) return std::nullopt;
    auto* rect = go->GetComponent<engine::ui::RectTransform>();
    if (!rect) return std::nullopt;
    engine::ui::Rect r = rect->ScreenRect();
    return engine::Vec2{r.x + r.width / 2, r.y + r.height / 2};
}

engine::GameObject* WhatATapReaches(const engine::Scene& scene, engine::Vec2 screen)
{
    engine::ui::Graphic* hit = engine::ui::UIEventSystem::Raycast(scene, screen);
    return hit ? hit->gameObject() : nullptr;
}

bool TapWouldReach(const engine::Scene& scene, const engine::GameObject& root, std::string_view name)
{
    engine::GameObject* target = FindByName(root, name);
    std::optional<engine::Vec2> centre = CentreOf(root, name);
    if (!target || !centre) return false;
    engine::GameObject* hit = WhatATapReaches(scene, *centre);
    return hit && (hit == target || hit->transform().IsChildOf(&target->transform()));
}

std::optional<std::string> QueueTap(engine::PointerScript& pointer, const engine::GameObject& root,
                                    std::string_view name)
{
    engine::GameObject* go = FindByName(root, name);
    if (!go) return "no element named \"" + std::string(name) + "\" under " + root.name();
    std::optional<engine::Vec2> centre = CentreOf(root, name);
    if (!centre) return "\"" + std::string(name) + "\" under " + root.name() + " is hidden or has no rectangle";
    pointer.Tap(*centre);
    return std::nullopt;
}

}  // namespace testing_support
