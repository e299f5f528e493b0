/*
 * Restacks the active children in sibling order on each LateUpdate, keeping their x: with top 0
 * and step 240 they land at y 0, -240, -480.
 */
#include "screens/RailStack.h"

#include "engine/ui/RectTransform.h"

void RailStack::LateUpdate() { Arrange(); }

void RailStack::Arrange()
{
    float y = -top;
    for (engine::Transform* child : transform().children()) {
        if (!child->gameObject()->activeSelf()) continue;
        if (auto* rect = child->gameObject()->GetComponent<engine::ui::RectTransform>()) {
            rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
            y -= step;
        }
    }
}
