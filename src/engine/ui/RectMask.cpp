#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

bool RectMask::ClipRectFor(const GameObject* obj, Rect& clip)
{
    bool any = false;
    Vec2 mn, mx;
    for (const GameObject* g = obj; g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr) {
        auto* mask = g->GetComponent<RectMask>();
        auto* rt = mask && mask->enabled() ? g->GetComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        Rect r = rt->ScreenRect();
        if (!any) {
            mn = r.min();
            mx = r.max();
            any = true;
        } else {
            mn = {std::max(mn.x, r.x), std::max(mn.y, r.y)};
            mx = {std::min(mx.x, r.max().x), std::min(mx.y, r.max().y)};
        }
    }
    if (any) clip = Rect::MinMax(mn, {std::max(mn.x, mx.x), std::max(mn.y, mx.y)});
    return any;
}

}  // namespace engine::ui
