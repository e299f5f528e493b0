#include "framework/FPSDisplay.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace AFramework {

void FPSDisplay::Awake()
{
    engine::Scene* scene = gameObject()->scene();
    engine::GameObject* layer = scene->CreateGameObject("FPSDisplay Layer", gameObject());
    auto* canvas = layer->AddComponent<engine::ui::Canvas>();
    canvas->sortingOrder = SORTING_ORDER;
    engine::GameObject* label = scene->CreateGameObject("FPS", layer);
    auto* rect = label->AddComponent<engine::ui::RectTransform>();
    rect->Stretch();
    auto* text = label->AddComponent<engine::ui::Text>();
    text->SetColor(engine::Color::White());
    text->alignment = engine::ui::TextAnchor::UpperLeft;
    _layer = layer;
    _canvas = canvas;
    _text = text;
}

void FPSDisplay::Update()
{
    deltaTime += (engine::Time::Current().unscaledDeltaTime - deltaTime) * 0.1f;
    engine::ui::Text* text = _text.Get();
    engine::ui::Canvas* canvas = _canvas.Get();
    if (!text || !canvas) return;
    // A fortieth of the screen's height in pixels, whatever the layer's scale.
    float scale = canvas->scaleFactor();
    text->fontSize = static_cast<float>(engine::Screen::height) / 40.0f / (scale > 0 ? scale : 1);
    text->SetText(Label(deltaTime));
}

void FPSDisplay::OnDestroy()
{
    if (engine::GameObject* layer = _layer.Get()) layer->scene()->Destroy(layer);
}

std::string FPSDisplay::Label(float smoothedDeltaTime)
{
    long fps = smoothedDeltaTime > 0 ? std::lround(1.0f / smoothedDeltaTime) : 0;
    return "\n\n\n(" + std::to_string(fps) + " fps)";
}

}  // namespace AFramework
