#include "harness/UiTap.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/PointerScript.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

engine::GameObject* FindNamed(engine::GameObject* root, std::string_view name)
{
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (engine::Transform* child : root->transform().children())
        if (engine::GameObject* found = FindNamed(child->gameObject(), name)) return found;
    return nullptr;
}

bool ScreenCentre(const engine::GameObject* element, engine::Vec2& centre)
{
    auto* rect = element ? element->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) return false;
    engine::ui::Rect r = rect->ScreenRect();
    centre = {r.x + r.width / 2, r.y + r.height / 2};
    return true;
}

bool TapElement(engine::Engine& engine, engine::PointerScript& pointer, engine::GameObject* element)
{
    if (!element) {
        ADD_FAILURE() << "no element to tap";
        return false;
    }
    if (!element->activeInHierarchy()) {
        ADD_FAILURE() << element->name() << " is not active: the player cannot see it";
        return false;
    }
    engine::Vec2 centre;
    if (!ScreenCentre(element, centre)) {
        ADD_FAILURE() << element->name() << " has no rectangle on screen";
        return false;
    }
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    if (centre.x < 0 || centre.y < 0 || centre.x > w || centre.y > h) {
        ADD_FAILURE() << element->name() << " is off screen at (" << centre.x << ", " << centre.y << ")";
        return false;
    }
    pointer.Tap(centre);
    // A tap is a press, a frame at rest and a release; one more frame lets the click's work run.
    for (int i = 0; i < 30 && !pointer.Done(); ++i) engine.RunFrame();
    engine.RunFrame();
    return true;
}

bool TapNamed(engine::Engine& engine, engine::PointerScript& pointer, engine::GameObject* root, std::string_view name)
{
    engine::GameObject* element = FindNamed(root, name);
    if (!element) {
        ADD_FAILURE() << "no element named " << name << " under " << (root ? root->name() : std::string("(none)"));
        return false;
    }
    return TapElement(engine, pointer, element);
}

}  // namespace testing_support
