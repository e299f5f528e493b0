/*
 * Finds out which objects on the board are uncovered by casting a ray through each one's position
 * on screen. LookAtBoard picks the objects and calls TopAt for each; InSight compares the hit with
 * the object itself.
 */
#include "tools/BoardView.h"

#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace tools {

bool SeenObject::InSight() const { return top == d->gameObject(); }

engine::GameObject* TopAt(DragableObject* d, engine::Vec2& screen)
{
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return nullptr;
    engine::Vec3 s = cam->WorldToScreenPoint(d->transform().position());
    screen = {s.x, s.y};
    // Refuses points behind the camera or within a pixel of the screen's edge; `screen` has been
    // written by then.
    if (s.z <= 0 || s.x <= 1 || s.y <= 1 || s.x >= engine::Screen::width - 1 || s.y >= engine::Screen::height - 1)
        return nullptr;
    engine::physics::RaycastHit hit;
    static const int mask = engine::physics::LayerMask::GetMask({"Dragable"});
    // Only the "Dragable" layer is tested, up to 20 units away, so anything on another layer hides
    // nothing.
    if (!engine::physics::Physics::Raycast(cam->ScreenPointToRay(screen), hit, 20, mask)) return nullptr;
    return hit.gameObject();
}

std::vector<SeenObject> LookAtBoard(const GameManager& gm)
{
    std::vector<SeenObject> seen;
    for (DragableObject* d : gm.dragableObjects)
        if (d && !d->isMatching && d->gameObject()->activeInHierarchy()) {
            SeenObject s{d, {}, nullptr};
            s.top = TopAt(d, s.screen);
            seen.push_back(s);
        }
    return seen;
}

}  // namespace tools
