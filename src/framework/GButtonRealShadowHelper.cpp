#include "framework/GButtonRealShadowHelper.h"

namespace AFramework {

void GButtonRealShadowHelper::OnPointerDown(engine::ui::PointerEventData& e)
{
    if (!e.interactable || !shadow) return;
    shadow->SetEnabled(false);
    _hidden = true;
}

void GButtonRealShadowHelper::OnPointerUp(engine::ui::PointerEventData& e)
{
    // A hidden shadow comes back even if the button stopped taking presses meanwhile.
    if (!shadow || !(e.interactable || _hidden)) return;
    shadow->SetEnabled(true);
    _hidden = false;
}

}  // namespace AFramework
