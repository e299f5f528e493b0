// One board piece: the behaviour the spawner adds to a copy of an object template. It gives the
// copy a body and a convex collider, remembers its pair index and rest pose, and plays the piece's
// transitions: appearing from the pile, held, dropped back, hovered as a candidate, flying to its
// twin. The board decides when each happens.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Outline;
namespace physics {
class Collider;
class MeshCollider;
class Rigidbody;
struct Collision;
}  // namespace physics
}  // namespace engine

class DragableObject : public engine::Cloneable<DragableObject> {
public:
    /// The full outline width every transition that shows the outline grows it to.
    static constexpr float OUTLINE_WIDTH = 8.0f;
    /// The pickable layer (named "Dragable") and the lifted one the pick does not see.
    static constexpr int DRAGABLE_LAYER = 9;
    static constexpr int LIFTED_LAYER = 10;
    /// Rest scale factor: a little smaller on phones whose safe area is shorter than the screen (a
    /// notch), where the play area is too. The catalogue's readability checks size pieces by it.
    static constexpr float SCALE_FULL_SCREEN = 1.21f;
    static constexpr float SCALE_NOTCHED = 1.1f;

    DragableObject() = default;
    /// A copy of the settings; the copy finds its own body, collider and outline.
    DragableObject(const DragableObject& o);

    engine::physics::Rigidbody* rig = nullptr;
    engine::physics::MeshCollider* meshCollider = nullptr;
    /// Pair index; both pieces of a spawned pair carry the same one.
    int index = 0;
    /// Dropped back and not yet stopped: a wall contact within 3 s stops it dead.
    bool isFlying = false;
    bool canUseForHint = true;
    /// Rest rotation (local Euler angles, degrees) and rest scale (times the device factor).
    engine::Vec3 originRot;
    engine::Outline* _outline = nullptr;
    engine::Vec3 originScale{1, 1, 1};
    /// The running outline-width tween; killed before each new one.
    engine::tween::Tweener<float> _tweener;
    bool isTutorial = false;  ///< not used
    bool isMatching = false;
    /// −1 for the normal catalogue, else the special pack the piece came from.
    int fromSpecificPackIndex = -1;

    engine::Vec3 OriginScale() const { return originScale; }
    int Index() const { return index; }
    bool IsFlying() const { return isFlying; }
    int FromSpecificPackIndex() const { return fromSpecificPackIndex; }
    void SetFromSpecificPackIndex(int p) { fromSpecificPackIndex = p; }
    engine::physics::Rigidbody* Rig() const { return rig; }
    void SetRig(engine::physics::Rigidbody* r) { rig = r; }
    engine::physics::MeshCollider* MeshCollider() const { return meshCollider; }
    void SetMeshCollider(engine::physics::MeshCollider* c) { meshCollider = c; }
    bool IsMatching() const { return isMatching; }
    void SetIsMatching(bool m) { isMatching = m; }

    /// Once per copy, when the component is added: rest scale and rotation, pack index.
    void OnFirstSpawn(int specificPackIndex);
    /// Resets the piece for a new level and hides it.
    void InitStep1(int i);
    /// Shows the piece at pos; with a pile head it is thrown out of the pile and grows in. rot and
    /// isTutorial have no effect.
    void InitStep2(engine::Vec3 pos, engine::Vec3 rot, engine::physics::Rigidbody* pileHead, bool isTutorial);
    /// The pile drop's way in: shown at from, growing in as from the pile, the piece flies over
    /// `seconds` on a low arc to `to`, tumbling and touching nothing; there it drops into the pile
    /// under gravity, keeping a little of its heading and its turn.
    void PourIn(engine::Vec3 from, engine::Vec3 to, float seconds);
    /// Still flying in from the drop.
    bool IsPouring() const { return _pouring; }
    /// Lifted out of the pick for holding.
    void OnDrag();
    /// Dropped back into the pile.
    void EndDrag(bool isObjectSlot1);
    /// Pickable again, where it floats.
    void EnableDrag();
    /// The held piece's twin has just come under it: its outline shows and pulses until it is
    /// selected, matched or left.
    void OnHoverTwin();
    /// Candidate feedback: a blue outline for the held piece's twin, else a red colour.
    void OnSelect();
    void OnDeselect(bool isMouseUp);
    /// Raised for a hint that is about to match it.
    void PrepareDropToTarget();
    /// Frozen for the match.
    void OnDropToTarget();
    /// How much bigger than its rest scale a held piece shows, so it reads as lifted out of a
    /// dense pile.
    static constexpr float HELD_SCALE = 1.18f;

    /// The held piece's turn of one frame: 2° about the vertical, whatever the frame time.
    void Spin();
    bool IsOut() const;
    void Relocate();
    void FreezePosition();
    void ResetRotation();

    void OnCollisionEnter(const engine::physics::Collision& c) override;
    void OnTriggerEnter(engine::physics::Collider* other) override;

private:
    void TakeOutline();
    void OutlineOn();
    /// Kills _tweener and tweens the outline width from its value to w over d seconds.
    engine::tween::Tweener<float>& OutlineWidthTo(float w, float d);
    void SetTrigger(bool on);
    void ContactWith(const engine::GameObject* other);
    /// The end of the pour's flight: back among the bodies with this velocity and spin.
    void EndPour(engine::Vec3 velocity, engine::Vec3 angularVelocity);

    bool _pouring = false;
};
