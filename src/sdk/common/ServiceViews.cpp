#include "sdk/common/ServiceViews.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace sdk::views {

using engine::GameObject;
using engine::ui::RectTransform;

RectTransform* Rect(GameObject* parent, const char* name, engine::Vec2 mn, engine::Vec2 mx, engine::Vec2 pos,
                    engine::Vec2 size)
{
    auto* rt = parent->scene()->CreateGameObject(name, parent)->AddComponent<RectTransform>();
    rt->SetAnchors(mn, mx);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

engine::ui::Image* Picture(RectTransform* rt, const char* sprite, engine::Color color, bool raycast)
{
    auto* image = rt->gameObject()->AddComponent<engine::ui::Image>();
    image->sprite = sprite;
    image->SetColor(color);
    image->raycastTarget = raycast;
    return image;
}

engine::ui::Text* Label(RectTransform* rt, const std::string& text, float size, engine::Color color, bool bold,
                        engine::ui::TextAnchor anchor)
{
    auto* label = rt->gameObject()->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->fontSize = size;
    label->SetColor(color);
    label->alignment = anchor;
    label->bold = bold;
    return label;
}

GameObject* Layer(GameObject& host, const char* name, int order)
{
    GameObject* layer = host.scene()->CreateGameObject(name, &host);
    auto* canvas = layer->AddComponent<engine::ui::Canvas>();
    canvas->sortingOrder = order;
    canvas->matchWidthOrHeight = 0.5f;
    return layer;
}

}  // namespace sdk::views
