#include "board/RotateYoYo.h"

#include "engine/tween/Tweens.h"

void RotateYoYo::Start()
{
    using namespace engine::tween;
    transform().SetLocalScale({1, 1, 1});
    transform().SetLocalEulerAngles({0, 0, 0});
    struct Swing {
        float degrees, seconds;
    };
    constexpr Swing swings[] = {{-28, 0.125f}, {28, 0.25f}, {-24, 0.25f}, {20, 0.25f},
                                {-15, 0.25f},  {10, 0.25f}, {-5, 0.25f},  {0, 0.25f}};
    labelSequence = DOTween::Sequence();
    for (const Swing& s : swings)
        labelSequence.Append(DOLocalRotate(transform(), {0, 0, s.degrees}, s.seconds).SetEase(Ease::InOutSine));
    labelSequence.AppendInterval(REST).SetLoops(-1).SetDelay(START_DELAY).SetLink(this);
}
