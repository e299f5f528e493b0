#include "board/LightEffectNoLoop.h"

#include "board/LightEffect.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

void LightEffectNoLoop::Awake()
{
    if (!_rect) _rect = GetComponent<engine::ui::RectTransform>();
    if (!_rect) {
        engine::Log::Warning(engine::Log::Format("LightEffectNoLoop on '", name(), "' has no rectangle to glint"));
        return;
    }
    originalPos = _rect->anchoredPosition();
    originalDeltaSize = _rect->sizeDelta();
    _loopTime = loopTime;
}

void LightEffectNoLoop::Init()
{
    transform().SetLocalScale({1, 1, 1});
    // Drawn from the scene's value each time, so repeated glints do not make it grow without end.
    loopTime = engine::Random::Range(_loopTime, _loopTime * 1.5f);
    timeCounter = engine::Random::Range(0.0f, loopTime);
    if (_rect) _rect->SetSizeDelta({0, 0});
}

void LightEffectNoLoop::DoAnim()
{
    gameObject()->SetActive(true);  // a first activation records the rest pose (Awake)
    if (!_rect) return;
    engine::tween::DOKill(*_rect);
    Init();
    _rect->SetAnchoredPosition(originalPos + LightEffect::RandomInsideUnitCircle() * randomRange);
    _rect->SetSizeDelta({0, 0});
    const float v = engine::Random::Value();
    const float s = engine::Random::Range(minSize, maxSize);
    engine::tween::DOSizeDelta(*_rect, originalDeltaSize * s, v * duration).SetUpdate(true);
    engine::GameObject* element = gameObject();
    engine::tween::DOSizeDelta(*_rect, {0, 0}, duration)
        .SetDelay(v * duration)
        .SetUpdate(true)
        .OnComplete([element] { element->SetActive(false); });
}
