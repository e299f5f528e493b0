#include "app/UiButtons.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "screens/GameState.h"
#include "screens/StateManager.h"

namespace app {
namespace {

const engine::GameObject* FindNamed(const engine::GameObject& root, std::string_view name)
{
    if (root.name() == name && root.activeInHierarchy() && root.GetComponent<engine::ui::Button>()) return &root;
    for (const engine::Transform* child : root.transform().children())
        if (const engine::GameObject* found = FindNamed(*child->gameObject(), name)) return found;
    return nullptr;
}

bool IsUnder(const engine::GameObject* go, const engine::GameObject* root)
{
    for (const engine::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

}  // namespace

std::optional<engine::Vec2> TappableButtonUnder(const engine::GameObject& root, std::string_view buttonName)
{
    const engine::GameObject* go = FindNamed(root, buttonName);
    if (!go) return std::nullopt;
    auto* button = go->GetComponent<engine::ui::Button>();
    auto* rect = go->GetComponent<engine::ui::RectTransform>();
    if (!button || !rect || !button->IsInteractable()) return std::nullopt;
    const engine::Vec2 centre = rect->ScreenRect().center();
    // What a tap there meets first decides: a popup above, or the raised shield, takes it.
    const engine::ui::Graphic* hit = engine::ui::UIEventSystem::Raycast(engine::Scene::Active(), centre);
    if (!hit || !IsUnder(hit->gameObject(), go)) return std::nullopt;
    return centre;
}

std::optional<engine::Vec2> TappableButton(const StateManager& states, std::string_view stateName,
                                           std::string_view buttonName)
{
    const GameState* state = states.FindPopupByName(stateName);
    if (!state) state = states.FindStateByName(stateName);
    if (!state || !state->IsLayerVisible()) return std::nullopt;
    return TappableButtonUnder(*state->gameObject(), buttonName);
}

}  // namespace app
