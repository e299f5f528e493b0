#include "board/LightEffect.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

engine::Vec2 LightEffect::RandomInsideUnitCircle()
{
    for (;;) {
        engine::Vec2 p{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1) return p;
    }
}

void LightEffect::Start()
{
    if (!_rect) _rect = GetComponent<engine::ui::RectTransform>();
    if (!_rect) {
        engine::Log::Warning(engine::Log::Format("LightEffect on '", name(), "' has no rectangle to glint"));
        return;
    }
    if (!_canvas) _canvas = _rect->canvas();
    transform().SetLocalScale({1, 1, 1});
    loopTime = engine::Random::Range(loopTime, loopTime * 1.5f);
    timeCounter = engine::Random::Range(0.0f, loopTime);
    originalPos = _rect->anchoredPosition();
    originalDeltaSize = _rect->sizeDelta();
    _rect->SetSizeDelta({0, 0});
}

void LightEffect::Update()
{
    if (!_rect || (_canvas && !_canvas->enabled())) return;
    timeCounter += engine::Time::Current().unscaledDeltaTime;
    if (timeCounter > loopTime) {
        timeCounter = 0;
        DoAnim();
    }
}

void LightEffect::DoAnim()
{
    if (!_rect) return;
    engine::tween::DOKill(*_rect);
    _rect->SetAnchoredPosition(originalPos + RandomInsideUnitCircle() * randomRange);
    _rect->SetSizeDelta({0, 0});
    const float s = engine::Random::Range(minSize, maxSize);
    engine::tween::DOSizeDelta(*_rect, originalDeltaSize * s, duration).SetUpdate(true);
    engine::tween::DOSizeDelta(*_rect, {0, 0}, duration).SetDelay(duration).SetUpdate(true);
}
