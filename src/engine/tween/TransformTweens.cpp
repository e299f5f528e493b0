#include "engine/tween/TransformTweens.h"

#include "engine/tween/DOTween.h"

namespace engine::tween {

namespace {

auto WorldPos(Transform& t)
{
    return std::pair{[&t] { return t.position(); }, [&t](Vec3 v) { t.SetPosition(v); }};
}
auto LocalPos(Transform& t)
{
    return std::pair{[&t] { return t.localPosition(); }, [&t](Vec3 v) { t.SetLocalPosition(v); }};
}
auto LocalScale(Transform& t)
{
    return std::pair{[&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }};
}

template <class Handle>
Handle Targeted(Handle h, Transform& t)
{
    h.SetTarget(&t);
    return h;
}

template <class Access>
Tweener<Vec3> Whole(Transform& t, Access a, Vec3 end, float d)
{
    return Targeted(DOTween::To(a.first, a.second, end, d), t);
}

template <class Access>
Tweener<Vec3> Axis(Transform& t, Access a, float end, float d, AxisConstraint axis)
{
    return Targeted(DOTween::ToAxis(a.first, a.second, end, d, axis), t);
}

}  // namespace

Tweener<Vec3> DOMove(Transform& t, Vec3 e, float d) { return Whole(t, WorldPos(t), e, d); }
Tweener<Vec3> DOMoveX(Transform& t, float e, float d) { return Axis(t, WorldPos(t), e, d, AxisConstraint::X); }
Tweener<Vec3> DOMoveY(Transform& t, float e, float d) { return Axis(t, WorldPos(t), e, d, AxisConstraint::Y); }
Tweener<Vec3> DOMoveZ(Transform& t, float e, float d) { return Axis(t, WorldPos(t), e, d, AxisConstraint::Z); }
Tweener<Vec3> DOLocalMove(Transform& t, Vec3 e, float d) { return Whole(t, LocalPos(t), e, d); }
Tweener<Vec3> DOLocalMoveX(Transform& t, float e, float d) { return Axis(t, LocalPos(t), e, d, AxisConstraint::X); }
Tweener<Vec3> DOLocalMoveY(Transform& t, float e, float d) { return Axis(t, LocalPos(t), e, d, AxisConstraint::Y); }
Tweener<Vec3> DOLocalMoveZ(Transform& t, float e, float d) { return Axis(t, LocalPos(t), e, d, AxisConstraint::Z); }

Tweener<Vec3> DOScale(Transform& t, Vec3 e, float d) { return Whole(t, LocalScale(t), e, d); }
Tweener<Vec3> DOScale(Transform& t, float e, float d) { return Whole(t, LocalScale(t), Vec3{e, e, e}, d); }
Tweener<Vec3> DOScaleX(Transform& t, float e, float d) { return Axis(t, LocalScale(t), e, d, AxisConstraint::X); }
Tweener<Vec3> DOScaleY(Transform& t, float e, float d) { return Axis(t, LocalScale(t), e, d, AxisConstraint::Y); }
Tweener<Vec3> DOScaleZ(Transform& t, float e, float d) { return Axis(t, LocalScale(t), e, d, AxisConstraint::Z); }

Tweener<Vec3> DORotate(Transform& t, Vec3 e, float d, RotateMode mode)
{
    return Targeted(DOTween::ToEuler([&t] { return t.rotation(); }, [&t](Quat q) { t.SetRotation(q); }, e, d, mode), t);
}

Tweener<Vec3> DOLocalRotate(Transform& t, Vec3 e, float d, RotateMode mode)
{
    return Targeted(
        DOTween::ToEuler([&t] { return t.localRotation(); }, [&t](Quat q) { t.SetLocalRotation(q); }, e, d, mode), t);
}

Tweener<Quat> DORotateQuaternion(Transform& t, Quat e, float d)
{
    return Targeted(DOTween::To([&t] { return t.rotation(); }, [&t](Quat q) { t.SetRotation(q); }, e, d), t);
}

Tweener<Quat> DOLocalRotateQuaternion(Transform& t, Quat e, float d)
{
    return Targeted(DOTween::To([&t] { return t.localRotation(); }, [&t](Quat q) { t.SetLocalRotation(q); }, e, d),
                    t);
}

Tween DOPunchScale(Transform& t, Vec3 punch, float d, int vibrato, float elasticity)
{
    auto a = LocalScale(t);
    return Targeted(DOTween::Punch(a.first, a.second, punch, d, vibrato, elasticity), t);
}

Tween DOPunchPosition(Transform& t, Vec3 punch, float d, int vibrato, float elasticity)
{
    auto a = LocalPos(t);
    return Targeted(DOTween::Punch(a.first, a.second, punch, d, vibrato, elasticity), t);
}

Tween DOPunchRotation(Transform& t, Vec3 punch, float d, int vibrato, float elasticity)
{
    return Targeted(DOTween::Punch([&t] { return t.localEulerAngles(); },
                                   [&t](Vec3 e) { t.SetLocalRotation(Quat::Euler(e)); }, punch, d, vibrato,
                                   elasticity),
                    t);
}

Tween DOPath(Transform& t, std::vector<Vec3> waypoints, float d, PathType type, int resolution)
{
    auto a = WorldPos(t);
    return Targeted(DOTween::Path(a.first, a.second, std::move(waypoints), d, type, resolution), t);
}

Tween DOLocalPath(Transform& t, std::vector<Vec3> waypoints, float d, PathType type, int resolution)
{
    auto a = LocalPos(t);
    return Targeted(DOTween::Path(a.first, a.second, std::move(waypoints), d, type, resolution), t);
}

}  // namespace engine::tween
