#include "board/RotateMe.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace {

/// The centre of a renderer's world-space bounding box.
engine::Vec3 BoundsCentre(const engine::MeshRenderer& r)
{
    engine::Vec3 mn, mx;
    r.mesh->Bounds(mn, mx);
    const engine::Mat4 m = r.gameObject()->transform().localToWorldMatrix();
    engine::Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        engine::Vec3 corner{(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
        engine::Vec3 w = m.MultiplyPoint(corner);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return (lo + hi) * 0.5f;
}

}  // namespace

void RotateMe::Start()
{
    std::vector<engine::MeshRenderer*> renderers;
    gameObject()->GetComponentsInChildren(renderers, true);
    engine::Vec3 sum;
    int n = 0;
    for (const engine::MeshRenderer* r : renderers)
        if (r->mesh) {
            sum = sum + BoundsCentre(*r);
            ++n;
        }
    if (n == 0) {
        engine::Log::Warning(engine::Log::Format("RotateMe on '", name(), "' has no renderers; it turns about its own position"));
        center_to_ratate = transform().position();
        return;
    }
    center_to_ratate = sum / static_cast<float>(n);
}

void RotateMe::Update()
{
    const float dt = engine::Time::Current().deltaTime;
    RotateAround(transform(), center_to_ratate, {0, 1, 0}, UP_SPEED * dt);
    RotateAround(transform(), center_to_ratate, {0, 0, 1}, FORWARD_SPEED * dt);
}

void RotateMe::RotateAround(engine::Transform& t, const engine::Vec3& point, const engine::Vec3& axis, float degrees)
{
    const engine::Quat q = engine::Quat::AngleAxis(degrees, axis);
    t.SetPosition(point + q * (t.position() - point));
    t.SetRotation(q * t.rotation());
}
