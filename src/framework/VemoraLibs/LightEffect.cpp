#include "framework/VemoraLibs/LightEffect.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace VemoraLibs {

void LightEffect::Start()
{
    if (!_rect) _rect = GetComponent<engine::ui::RectTransform>();
    if (!_rect) {
        engine::Log::Warning(engine::Log::Format("LightEffect on '", name(), "' has no rectangle to glint"));
        return;
    }
    transform().SetLocalScale(vector3Zero);
    loopTime = engine::Random::Range(loopTime, loopTime * 1.5f);
    timeCounter = engine::Random::Range(0.0f, loopTime);
    originalPos = _rect->anchoredPosition();
}

void LightEffect::Update()
{
    if (!_rect) return;
    timeCounter += engine::Time::Current().unscaledDeltaTime;
    if (timeCounter > loopTime) {
        timeCounter = 0;
        DoAnim();
    }
}

void LightEffect::DoAnim()
{
    if (!_rect) return;
    engine::tween::DOKill(transform());
    transform().SetLocalScale(vector3Zero);
    temp = {engine::Random::Value(), engine::Random::Value()};
    _rect->SetAnchoredPosition(originalPos + temp * randomRange);
    const float s = engine::Random::Range(minSize, maxSize);
    engine::tween::DOScale(transform(), s, duration).SetLoops(2, engine::tween::LoopType::Yoyo).SetUpdate(true);
}

}  // namespace VemoraLibs
