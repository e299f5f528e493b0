#include "screens/ScreenLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/GameState.h"

namespace layout {

using engine::ui::Canvas;

GameObject* MakeLayer(Scene& scene, const std::string& name, int sortingOrder)
{
    GameObject* go = scene.CreateGameObject(name);
    go->SetActive(false);  // activated once its state's fields are set
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->matchWidthOrHeight = 0.5f;
    return go;
}

RectTransform* MakeRect(Scene& scene, const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                        Vec2 pos, Vec2 size)
{
    auto* rt = scene.CreateGameObject(name, parent)->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

/// An element pinned at one anchor point with a fixed size.
RectTransform* MakePinned(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size)
{
    return MakeRect(scene, name, parent, anchor, anchor, pos, size);
}

Image* AddImage(RectTransform* rt, const char* sprite, Color color, bool raycast)
{
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->SetColor(color);
    image->raycastTarget = raycast;
    return image;
}

Text* AddText(RectTransform* rt, const std::string& text, float fontSize, Color color,
              TextAnchor alignment, bool bold)
{
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->SetColor(color);
    label->alignment = alignment;
    label->bold = bold;
    return label;
}

Text* MakeLabel(Scene& scene, const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                const std::string& text, float fontSize, Color color)
{
    return AddText(MakeRect(scene, name, parent, anchorMin, anchorMax), text, fontSize, color);
}

Button* MakeButton(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   const char* sprite, Color color)
{
    auto* rt = MakePinned(scene, name, parent, anchor, pos, size);
    AddImage(rt, sprite, color, true);
    return rt->gameObject()->AddComponent<Button>();
}

/// Backdrop and zooming panel of a state; the panel holds the state's content.
RectTransform* AddBackdropAndPanel(Scene& scene, GameState* state, GameObject* layer, const char* backdropSprite,
                                   Color backdropColor, Vec2 panelMin, Vec2 panelMax, const char* panelSprite,
                                   Color panelColor)
{
    auto* backdrop = MakeRect(scene, "Background", layer, {0, 0}, {1, 1});
    // The backdrop catches touches so nothing under an open popup can be pressed.
    state->background = AddImage(backdrop, backdropSprite, backdropColor, true);
    auto* panel = MakeRect(scene, "Panel", layer, panelMin, panelMax);
    if (panelSprite) AddImage(panel, panelSprite, panelColor, true);
    state->moveablePanel = panel;
    return panel;
}

}  // namespace layout
