/*
 * Shows pooled copies of the newest pack's templates on turning slots and keeps a separate camera
 * lined up with the popup's layout. OnEnter releases leftovers, loads the templates, spawns one
 * copy per slot and places the stage; Update then turns the slots and places the stage again.
 * OnExit switches the camera off and gives the copies back to the pool. The _shown flag, set and
 * cleared by these two, gates both Update and the OK button.
 */
#include "economy/StateNewPack.h"

#include <cmath>
#include <string>

#include "board/BoardFeedback.h"
#include "board/DragableObject.h"
#include "board/ObjectTemplates.h"
#include "economy/NewPackController.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/GPoolManager.h"
#include "screens/StateManager.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// The copies stand a little smaller than on the board, the slots smaller still while shown.
constexpr float COPY_SCALE = 0.8f;
constexpr float SHOWN_SLOT_SCALE = 0.9f;
}  // namespace

// [SECTION] Entering and leaving

void StateNewPack::OnEnter(bool isAnim)
{
    _shown = true;
    if (_canvasGroup) _canvasGroup->SetAlpha(1);
    if (CameraPreview) CameraPreview->gameObject()->SetActive(true);
    // Copies left from an entry that had no matching exit go back to the pool before new ones are
    // spawned.
    ReleaseObjects();
    const std::string_view pack = NewPackController::LastUnlockedPackName();
    PreviewObjects = pack.empty() ? std::vector<engine::GameObject*>{} : ObjectTemplates::Load(pack);
    SetSlotScale(1);
    // ShowObjects indexes the slots by template number without a check of its own, so there must
    // be at least as many slots as templates.
    if (static_cast<int>(PreviewObjects.size()) == PACK_SIZE && NewObjectsParent.size() >= PreviewObjects.size())
        ShowObjects();
    else
        engine::Log::Warning("New pack: " + std::string(pack) + " holds " + std::to_string(PreviewObjects.size()) +
                             " objects, not " + std::to_string(PACK_SIZE) + "; the pedestals stay empty");
    SetSlotScale(SHOWN_SLOT_SCALE);
    PlaceStage();
    BoardFeedback::Current().PlayEffect("Achievement 2", 1);
    GameState::OnEnter(isAnim);
}

void StateNewPack::ShowObjects()
{
    for (std::size_t i = 0; i < PreviewObjects.size(); ++i) {
        engine::GameObject* copy = AFramework::GPoolManager::instance()->Spawn(PreviewObjects[i]);
        if (!copy) continue;
        auto* piece = copy->GetComponent<DragableObject>();
        // The component stays on the pooled copy, so it is added and set up just for a copy that
        // lacks one. It is needed below for OriginScale.
        if (!piece) {
            piece = copy->AddComponent<DragableObject>();
            piece->OnFirstSpawn(-1);
        }
        // Held still where the slot puts it; the board frees it again when it next drops it.
        if (auto* body = copy->GetComponent<engine::physics::Rigidbody>()) {
            body->SetConstraints(engine::physics::RigidbodyConstraints::FreezeAll);
            body->SetVelocity({});
            body->SetAngularVelocity({});
        }
        engine::Transform* slot = NewObjectsParent[i];
        copy->transform().SetParent(slot, false);
        // A pooled copy still carries the transform of its last use, so position, rotation and
        // scale are all set anew.
        copy->transform().SetLocalPosition({0, 0, 0});
        copy->transform().SetLocalEulerAngles({0, 0, 0});
        // With the slot at 0.9 the object ends up at 0.8 * 0.9 = 0.72 of its OriginScale.
        copy->transform().SetLocalScale(piece->OriginScale() * COPY_SCALE);
        copy->SetLayer(DragableObject::DRAGABLE_LAYER);
        ShowingObjects.push_back(copy);
    }
}

void StateNewPack::OnExit(bool isAnim)
{
    _shown = false;
    GameState::OnExit(isAnim);
    if (CameraPreview) CameraPreview->gameObject()->SetActive(false);
    if (_canvasGroup) {
        engine::tween::DOKill(*_canvasGroup);
        engine::tween::DOFade(*_canvasGroup, 0.0f, durationOut);
    }
    SetSlotScale(1);
    ReleaseObjects();
}

void StateNewPack::ReleaseObjects()
{
    std::vector<engine::GameObject*> showing;
    // The member list is emptied before the first Despawn, so a nested call would find nothing and
    // no copy is returned twice.
    showing.swap(ShowingObjects);
    for (engine::GameObject* copy : showing) AFramework::GPoolManager::instance()->Despawn(copy);
}

void StateNewPack::SetSlotScale(float scale)
{
    for (engine::Transform* slot : NewObjectsParent)
        if (slot) slot->SetLocalScale({scale, scale, scale});
}

// [SECTION] Each frame

void StateNewPack::Update()
{
    if (!_shown) return;
    // At 50 degrees a second a frame of 0.02 s adds 1 degree, and a full turn takes 7.2 s. The
    // angle is not reset on entry, so the next opening goes on from it.
    angle = angle + Vec3{0, 1, 0} * (engine::Time::Current().deltaTime * TURN_SPEED);
    for (engine::Transform* slot : NewObjectsParent)
        if (slot) slot->SetLocalEulerAngles(angle);
    PlaceStage();
}

void StateNewPack::PlaceStage()
{
    if (!CameraPreview || !PreviewArea) return;
    const engine::ui::Rect area = PreviewArea->ScreenRect();
    if (area.width < 1 || area.height < 1) return;
    CameraPreview->SetPixelRect({area.x, area.y, area.width, area.height});

    // Back far enough that one pedestal's width in pixels spans PEDESTAL_WORLD_WIDTH at the stage.
    float pedestalPixels = area.width / 4;
    // At least one pixel, as the width is a divisor below. Without pedestals a quarter of the
    // area's width stands in.
    if (!Pedestals.empty() && Pedestals[0]) pedestalPixels = std::max(1.0f, Pedestals[0]->ScreenRect().width);
    const float tanHalf = std::tan(CameraPreview->fieldOfView() * 0.5f * engine::DEG2RAD);
    // At distance d the view is 2 * d * tanHalf units high over area.height pixels; solving for
    // the pedestal's width gives this. With a height of 800, a pedestal of 200 pixels and a 60
    // degree field of view it is 1080 / 230.9, about 4.68 units.
    const float distance = area.height * PEDESTAL_WORLD_WIDTH / (2 * tanHalf * pedestalPixels);
    engine::Transform& eye = CameraPreview->transform();
    // Moves the camera along its own line of sight and keeps its rotation, so the stage's origin
    // stays in the centre of the view. This has to come before the rays below, which start from
    // the camera.
    eye.SetPosition(STAGE_ORIGIN - eye.forward() * distance);

    // Each slot where the camera sees its pedestal, on the stage's level.
    for (std::size_t i = 0; i < NewObjectsParent.size() && i < Pedestals.size(); ++i) {
        if (!NewObjectsParent[i] || !Pedestals[i]) continue;
        const engine::Ray ray = CameraPreview->ScreenPointToRay(Pedestals[i]->screenPosition());
        if (std::fabs(ray.direction.y) < 1e-4f) continue;
        // Solves origin.y + t * direction.y = -500: from a height of -497 with direction.y -0.5, t
        // is 6. Rays almost level with the stage were skipped above, and a hit behind the camera
        // leaves the slot where it was.
        const float t = (STAGE_ORIGIN.y - ray.origin.y) / ray.direction.y;
        if (t > 0) NewObjectsParent[i]->SetPosition(ray.GetPoint(t));
    }
}

// [SECTION] Buttons

void StateNewPack::OnOKClicked()
{
    // OnExit clears the flag, so a second tap after the popup has left cannot load "Clear" again.
    if (!_shown) return;
    StateManager* sm = StateManager::Find();
    if (!sm) return;
    sm->ExitPopUp(true, true, true);
    sm->LoadPopup("Clear", false, true, false);
}
