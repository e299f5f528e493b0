// The unlock popup of a new object pack: eight pedestals in the panel, the stage far below the
// board where the pack's objects stand, and the camera that draws them into the popup.
#include "screens/RibbonPopup.h"

#include <string>

#include "board/DragableObject.h"
#include "economy/StateNewPack.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/OverlayCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace layout {

namespace {
constexpr int COLUMNS = 4;
constexpr Color PEDESTAL_TOP{0.86f, 0.84f, 1.0f};
constexpr Color PEDESTAL_SIDE{0.62f, 0.56f, 0.9f};
constexpr float PEDESTAL_SQUASH = 0.34f;
// The preview camera looks down on the stage at this angle, through a narrow lens.
constexpr float PREVIEW_PITCH = 50;
constexpr float PREVIEW_FOV = 30;
}  // namespace

GameState* BuildNewPack(Scene& scene, const PopupEntry& entry)
{
    auto popup = BuildRibbonPopup<StateNewPack>(scene, entry, {0.05f, 0.25f}, {0.95f, 0.75f}, {0.34f, 0.78f, 0.4f},
                                                900, 60);
    StateNewPack* state = popup.state;
    GameObject* content = popup.content;

    // Two rows of four pedestals; each one's middle is where its object's middle shows.
    auto* area = MakeRect(scene, "PreviewArea", content, {0.03f, 0.22f}, {0.97f, 0.84f});
    state->PreviewArea = area;
    auto* inner = MakeRect(scene, "Inner", area->gameObject(), {0, 0}, {1, 1});
    AddImage(inner, "panel_inner", WHITE);
    for (int i = 0; i < StateNewPack::PACK_SIZE; ++i) {
        const int row = i / COLUMNS, column = i % COLUMNS;
        const std::string name = "Pedestal" + std::to_string(i);
        const Vec2 at{(static_cast<float>(column) + 0.5f) / COLUMNS, row == 0 ? 0.73f : 0.27f};
        auto* pedestal = MakePinned(scene, name.c_str(), area->gameObject(), at, {0, 0}, {200, 200});
        // A puck seen from above at an angle (discs squashed into ellipses): its side, then its
        // top, under the object's foot.
        auto* side = MakePinned(scene, "Side", pedestal->gameObject(), {0.5f, 0.5f}, {0, -94}, {190, 190});
        side->transform().SetLocalScale({1, PEDESTAL_SQUASH, 1});
        AddImage(side, "circle", PEDESTAL_SIDE);
        auto* top = MakePinned(scene, "Top", pedestal->gameObject(), {0.5f, 0.5f}, {0, -80}, {190, 190});
        top->transform().SetLocalScale({1, PEDESTAL_SQUASH, 1});
        AddImage(top, "circle", PEDESTAL_TOP);
        state->Pedestals.push_back(pedestal);
    }

    // Named after what it does (on to the level-cleared popup); it reads OK.
    Button* ok = MakeButton(scene, "Continue", content, {0.5f, 0}, {0, 115}, {420, 150}, "btn_green", WHITE);
    AddText(MakeRect(scene, "Label", ok->gameObject(), {0, 0}, {1, 1}, {0, 6}), "OK", 72, WHITE);
    ok->onClick += [state] { state->OnOKClicked(); };

    // The stage: the slots, and the camera that draws them right above this popup's layer.
    GameObject* stage = scene.CreateGameObject("NewPackStage");
    stage->transform().SetPosition(StateNewPack::STAGE_ORIGIN);
    for (int i = 0; i < StateNewPack::PACK_SIZE; ++i) {
        GameObject* slot = scene.CreateGameObject("Slot" + std::to_string(i), stage);
        state->NewObjectsParent.push_back(&slot->transform());
    }
    GameObject* eye = scene.CreateGameObject("CameraPreview", stage);
    eye->SetActive(false);
    eye->transform().SetEulerAngles({PREVIEW_PITCH, 0, 0});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetFieldOfView(PREVIEW_FOV);
    camera->SetNearClipPlane(0.3f);
    camera->SetFarClipPlane(40);
    camera->SetCullingMask(1 << DragableObject::DRAGABLE_LAYER);
    eye->AddComponent<engine::OverlayCamera>()->aboveSortingOrder = entry.sortingOrder;
    state->CameraPreview = camera;
    return state;
}

}  // namespace layout
