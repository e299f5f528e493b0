#include "harness/UiTap.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/runtime/PointerScript.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

engine::GameObject* FindByName(engine::GameObject* root, std::string_view name)
{
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (engine::Transform* child : root->transform().children())
        if (engine::GameObject* found = FindByName(child->gameObject(), name)) return found;
    return nullptr;
}

engine::ui::RectTransform* FindRectByName(engine::GameObject* root, std::string_view name)
{
    engine::GameObject* found = FindByName(root, name);
    return found ? found->GetComponent<engine::ui::RectTransform>() : nullptr;
}

bool TapByName(engine::PointerScript& pointer, engine::GameObject* root, std::string_view name)
{
    engine::ui::RectTransform* rect = FindRectByName(root, name);
    if (!rect) {
        ADD_FAILURE() << "no element named " << name << " to tap";
        return false;
    }
    if (!rect->gameObject()->activeInHierarchy()) {
        ADD_FAILURE() << name << " is not shown";
        return false;
    }
    pointer.Tap(rect->ScreenRect().center());
    return true;
}

}  // namespace testing_support
