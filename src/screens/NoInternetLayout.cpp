// The banner strip, the house banners and the offline notice.
#include "screens/ScreenLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/NoInternetController.h"

namespace layout {

namespace {
// Just under the ad banner's own layer, over every screen and popup.
constexpr int NO_INTERNET_LAYER_ORDER = 3990;
constexpr Color STRIP{0.13f, 0.15f, 0.32f};
constexpr Color NOTICE{0.93f, 0.33f, 0.4f};

/// One house banner filling the strip: an icon, a line of text and a colour of its own.
GameObject* HouseBanner(Scene& scene, GameObject* parent, const char* name, Color colour, const char* icon, const char* text)
{
    auto* banner = MakeRect(scene, name, parent, {0, 0}, {1, 1}, {0, 0}, {-24, -14});
    AddImage(banner, "rounded", colour);
    auto* pic = MakeRect(scene, "Icon", banner->gameObject(), {0.02f, 0.1f}, {0.14f, 0.9f});
    AddImage(pic, icon, WHITE);
    AddText(MakeRect(scene, "Text", banner->gameObject(), {0.16f, 0}, {0.98f, 1}), text, 40, WHITE, TextAnchor::MiddleLeft);
    banner->gameObject()->SetActive(false);
    return banner->gameObject();
}
}  // namespace

NoInternetController* BuildNoInternet(Scene& scene)
{
    GameObject* layer = scene.CreateGameObject("NoInternet");
    layer->SetActive(false);  // the controller starts once its fields are set
    auto* canvas = layer->AddComponent<engine::ui::Canvas>();
    canvas->sortingOrder = NO_INTERNET_LAYER_ORDER;
    canvas->matchWidthOrHeight = 0.5f;  // as the screens', so the strip and their room agree
    auto* root = MakeRect(scene, "CanvasRect", layer, {0, 0}, {1, 1});

    auto* strip = MakeRect(scene, "BannerBackground", layer, {0, 0}, {1, 0});
    strip->SetPivot({0.5f, 0});
    strip->SetSizeDelta({0, 120});  // sized from the screen when the controller starts
    // Touches on the strip never reach the board under it.
    AddImage(strip, "white", STRIP, true);
    auto* parent = MakeRect(scene, "BannerParent", strip->gameObject(), {0, 0}, {1, 1});
    parent->gameObject()->SetActive(false);

    // Over the coin counter at the top edge, clear of the buttons under it.
    auto* top = MakeRect(scene, "Top", layer, {0.04f, 1}, {0.96f, 1}, {0, -88}, {0, 136});
    AddImage(top, "rounded", NOTICE);
    auto* topGroup = top->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    topGroup->blocksRaycasts = false;  // a notice, never in the way of a button
    topGroup->SetAlpha(0);
    AddText(MakeRect(scene, "Title", top->gameObject(), {0.04f, 0.45f}, {0.96f, 0.95f}), "NO INTERNET CONNECTION", 46, WHITE);
    AddText(MakeRect(scene, "Text", top->gameObject(), {0.04f, 0.06f}, {0.96f, 0.5f}),
            "Videos and rewards come back when you are online", 34, WHITE, TextAnchor::MiddleCenter, false);
    top->gameObject()->SetActive(false);

    auto* controller = layer->AddComponent<NoInternetController>();
    controller->_canvasRect = root;
    controller->Top = topGroup;
    controller->BannerParent = parent->gameObject();
    controller->BannerBackground = strip;
    controller->Banners = {
        HouseBanner(scene, parent->gameObject(), "HouseBanner0", {0.3f, 0.72f, 0.36f}, "icon_star",
                    "No connection needed: keep matching!"),
        HouseBanner(scene, parent->gameObject(), "HouseBanner1", {0.55f, 0.42f, 0.96f}, "icon_star_chest",
                    "Quick matches fill your star chest"),
    };
    layer->SetActive(true);
    return controller;
}

void LeaveBannerRoom(RectTransform* content)
{
    if (!content) return;
    auto* room = content->GetComponent<BannerRoom>();
    if (!room) room = content->gameObject()->AddComponent<BannerRoom>();
    room->Apply();
}

}  // namespace layout
