// The unlock popup of a new object pack ("NewPack"): the pack's eight objects turn together on
// their pedestals, as real 3D copies seen by a camera of their own, then OK leads to "Clear".
//
// How the 3D shows inside the popup: the copies stand on a stage far below the board, where the
// board's camera never looks; CameraPreview (with an OverlayCamera) looks at the stage, and the
// frame draws its picture right above this popup's layer, into the popup's preview area. Each
// frame the slots are placed where the camera sees the pedestals of the layout, so the objects
// stand on them at any window size.
//
// Scene set-up: as for every popup, the object carries its Canvas; the layout sets the fields and
// builds the stage (slots and camera, the camera's object inactive).
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "screens/GameState.h"

namespace engine {
class Camera;
namespace ui {
class RectTransform;
}
}  // namespace engine

class StateNewPack : public GameState {
public:
    // [SECTION] Scene data
    /// The slots the objects stand in, one per pedestal; they turn together.
    std::vector<engine::Transform*> NewObjectsParent;
    /// The camera that draws the objects into the popup; on only while the popup is shown.
    engine::Camera* CameraPreview = nullptr;
    /// The pedestals of the layout, one per slot, and the area the camera draws into.
    std::vector<engine::ui::RectTransform*> Pedestals;
    engine::ui::RectTransform* PreviewArea = nullptr;
    /// The slots' shared rotation (Euler degrees).
    engine::Vec3 angle{0, 0, 0};
    /// The pack's templates and the copies on show.
    std::vector<engine::GameObject*> PreviewObjects;
    std::vector<engine::GameObject*> ShowingObjects;

    /// A pack shows only when its folder holds exactly this many templates.
    static constexpr int PACK_SIZE = 8;
    /// Degrees per game second about the vertical.
    static constexpr float TURN_SPEED = 50;
    /// Where the stage stands: far below the board, out of the board camera's view.
    static constexpr engine::Vec3 STAGE_ORIGIN{0, -500, 0};
    /// The stage units across one pedestal; the camera stands back far enough to show them so.
    static constexpr float PEDESTAL_WORLD_WIDTH = 1.35f;

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void Update() override;

    void OnOKClicked();

    /// Puts the camera on the preview area and the slots over their pedestals (also each frame).
    void PlaceStage();

private:
    void ShowObjects();
    void ReleaseObjects();
    void SetSlotScale(float scale);

    bool _shown = false;
};
