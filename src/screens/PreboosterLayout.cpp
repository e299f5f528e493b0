// The pre-level popup: "Level N" on the ribbon, the lightning and extra-time holders (each with its
// locked face), Play, the close button and the pieces of the two boosters' lessons.
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "framework/UIChangeAdapterController.h"
#include "screens/ButtonUIController.h"
#include "screens/PopupParts.h"
#include "screens/PreBoosterHolder.h"
#include "screens/StatePrebooster.h"

namespace layout {

using Project::Scripts::Manager::HardLevelSpriteData;

// Creates the state early and fills in its pointers as the parts are made; the click handlers
// capture the state or a holder, both of which live on objects under this same layer.
GameState* BuildPrebooster(Scene& scene, const PopupEntry& entry)
{
    GameObject* layer = MakePopupLayer(scene, entry);
    auto* state = layer->AddComponent<StatePrebooster>();
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.08f, 0.30f}, {0.92f, 0.66f});
    GameObject* p = panel->gameObject();
    state->title = AddRibbonTitle(scene, p, "Level 1", RIBBON_BLUE);

    // The lightning and extra-time holders side by side; each has a locked face until its level.
    state->boosterHolders = MakeRect(scene, "BoosterHolders", p, {0.07f, 0.40f}, {0.93f, 0.84f});
    AddImage(state->boosterHolders, "panel_inner", WHITE);
    GameObject* tray = state->boosterHolders->gameObject();
    // Sits on the tray rather than on a holder, because it switches the holders' objects off and
    // must itself stay active to hear of level changes.
    auto* blocker = tray->AddComponent<PreBoosterBlocker>();
    state->blocker = blocker;
    struct Face {
        const char* name;
        const char* lockName;
        const char* icon;
        const char* caption;
        const char* lockCaption;
        float x;
    };
    // x is more than a position: below 0.5 means lightning, anything else extra time, both here
    // and in the tests in the loop. Moving lightning to 0.5 or beyond would make two extra-time
    // holders. The lock captions are the blocker's unlock indexes plus one (14 gives "Level 15",
    // 19 gives "Level 20") and must change with them.
    const Face faces[] = {{"Lightning", "LightningLocked", "icon_lightning", "Lightning", "Level 15", 0.3f},
                          {"Time", "TimeLocked", "icon_time_plus", "+60s", "Level 20", 0.7f}};
    for (const Face& f : faces) {
        Button* button = MakeButton(scene, f.name, tray, {f.x, 0.58f}, {0, 0}, {230, 230}, "btn_round", WHITE);
        GameObject* root = button->gameObject();
        // The casts give both branches the common base type that the conditional expression needs.
        PreBoosterHolder* holder = f.x < 0.5f ? static_cast<PreBoosterHolder*>(root->AddComponent<PreLightningHolder>())
                                              : static_cast<PreBoosterHolder*>(root->AddComponent<PreTimeHolder>());
        holder->normalSprite = "btn_round_blue";
        holder->needBuySprite = "btn_round_grey";
        holder->selectedSprite = "btn_round_green";
        // The button's own image serves as the selection background, so UpdateUI changes the look
        // of the button itself by swapping this sprite.
        holder->selectionBgImg = root->GetComponent<Image>();
        auto* icon = MakeRect(scene, "Icon", root, {0.18f, 0.18f}, {0.82f, 0.82f});
        holder->boosterImg = AddImage(icon, f.icon, WHITE);
        // The quantity badge, the "+" and the check share one corner and one size. They can
        // overlap because the holder's UpdateUI leaves just one of them shown.
        auto* badge = MakePinned(scene, "Quantity", root, {1, 1}, {-26, -26}, {90, 90});
        AddImage(badge, "badge", {0.9f, 0.25f, 0.3f});
        holder->quantity = AddText(MakeRect(scene, "Value", badge->gameObject(), {0, 0}, {1, 1}), "0", 50, WHITE);
        holder->quantityBadge = badge->gameObject();
        auto* more = MakePinned(scene, "NeedBuy", root, {1, 1}, {-26, -26}, {90, 90});
        AddImage(more, "badge_plus", {0.3f, 0.78f, 0.36f});
        AddText(MakeRect(scene, "Plus", more->gameObject(), {0, 0}, {1, 1}), "+", 64, WHITE);
        holder->needBuyMark = more->gameObject();
        auto* check = MakePinned(scene, "Selected", root, {1, 1}, {-26, -26}, {90, 90});
        AddImage(check, "icon_check", WHITE);
        holder->selectedMark = check->gameObject();
        // Captures the pointer by value, so each button keeps its own holder after the loop moves
        // on.
        button->onClick += [holder] { holder->OnClick(); };
        AddText(MakePinned(scene, "Caption", root, {0.5f, 0}, {0, -58}, {300, 70}), f.caption, 48, INK);

        // The locked face is a sibling of the button at the same spot, not a child: the blocker
        // hides one while showing the other, and a child would vanish with its parent. It gets its
        // own caption for the same reason.
        auto* locked = MakePinned(scene, f.lockName, tray, {f.x, 0.58f}, {0, 0}, {230, 230});
        AddImage(locked, "btn_round_grey", WHITE);
        AddImage(MakeRect(scene, "Lock", locked->gameObject(), {0.22f, 0.22f}, {0.78f, 0.78f}), "icon_lock", WHITE);
        AddText(MakePinned(scene, "Caption", locked->gameObject(), {0.5f, 0}, {0, -58}, {300, 70}), f.lockCaption, 44, INK);
        (f.x < 0.5f ? state->lightningHolder : state->timeHolder) = holder;
        // Each pair must belong to the same booster, since the blocker always shows one of the two
        // and hides the other.
        if (f.x < 0.5f) {
            blocker->lightningPart = root;
            blocker->blockLightning = locked->gameObject();
        } else {
            blocker->timePart = root;
            blocker->blockTime = locked->gameObject();
        }
    }
    // Run once all four pointers are set, because the blocker skips null ones; from here each
    // booster shows either its holder or its lock.
    blocker->UpdateUI();

    state->playButton = MakeTextButton(scene, "Play", p, {0.5f, 0.2f}, {0, 0}, {560, 180}, "btn_green", "PLAY", 80);
    state->playButton->onClick += [state] { state->OnPlayClicked(); };

    // On a hard level Play takes a warmer colour and a tag over its corner.
    static const HardLevelSpriteData HARD_LOOK{"badge", "badge", "btn_orange", "btn_red"};
    // HARD_LOOK above is static because the button's controller keeps a pointer to it, which must
    // outlive this function.
    GameObject* play = state->playButton->gameObject();
    auto* tag = MakePinned(scene, "HardLevelTag", play, {1, 1}, {-40, -10}, {200, 80});
    Image* tagImage = AddImage(tag, "badge", {0.9f, 0.25f, 0.3f});
    Text* tagText = AddText(MakeRect(scene, "Text", tag->gameObject(), {0, 0}, {1, 1}), "HARD", 44, WHITE);
    tagText->effect = Text::Effect::Outline;
    tagText->effectColor = {0.35f, 0.05f, 0.1f, 0.5f};
    // The tag starts hidden, so a level that is not hard needs no step to remove it.
    tag->gameObject()->SetActive(false);
    auto* look = play->AddComponent<ButtonUIController>();
    look->hardLevelSpriteData = &HARD_LOOK;
    look->buttonImg = play->GetComponent<Image>();
    look->hardLevelTag = tagImage;
    state->uiChangeAdapterController = layer->AddComponent<AFramework::UIChangeAdapterController>();
    // The controller sits on the layer and is given the Play button's object, the one that carries
    // the ButtonUIController.
    state->uiChangeAdapterController->adapters = {play};

    state->buttonClose = MakeButton(scene, "Close", p, {1, 1}, {-40, -40}, {110, 110}, "btn_close", WHITE);
    state->buttonClose->onClick += [state] { state->OnCloseClicked(); };
    // The lightning and extra-time lessons, over the whole popup.
    state->boosterTutorial =
        BuildBoosterTutorial(scene, p, state->boosterHolders, {0.04f, 1.04f}, {0.96f, 1.3f}, {0, 24});
    return state;
}

}  // namespace layout
