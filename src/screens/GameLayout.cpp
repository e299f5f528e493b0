// The in-level head-up display.
#include "screens/ScreenLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "board/ClockController.h"
#include "board/ComboBar.h"
#include "boosters/BoosterInfo.h"
#include "board/LightEffectNoLoop.h"
#include "engine/ui/CanvasGroup.h"
#include "screens/StateGame.h"

#include <array>

namespace layout {

using engine::ui::CanvasGroup;

namespace {

/// One in-level booster button: lock and unlocked looks, the count badge and the buy badge.
struct BoosterButtonParts {
    Button* button;
    std::array<GameObject*, 2> looks;
    Text* count;
    GameObject* badge;
    GameObject* more;
};
BoosterButtonParts BuildBoosterButton(Scene& scene, GameObject* parent, const char* name, const char* moreName,
                                      Vec2 anchor, const char* iconSprite)
{
    Button* button = MakeButton(scene, name, parent, anchor, {0, 0}, {190, 190}, "btn_round", WHITE);
    GameObject* root = button->gameObject();
    auto* locked = MakeRect(scene, "Locked", root, {0.15f, 0.15f}, {0.85f, 0.85f});
    AddImage(locked, "icon_lock", WHITE);
    auto* unlocked = MakeRect(scene, "Unlocked", root, {0.1f, 0.1f}, {0.9f, 0.9f});
    AddImage(unlocked, iconSprite, WHITE);
    auto* badge = MakePinned(scene, "Count", root, {1, 1}, {-20, -20}, {80, 80});
    AddImage(badge, "badge", {0.9f, 0.25f, 0.3f});
    Text* count = AddText(MakeRect(scene, "Value", badge->gameObject(), {0, 0}, {1, 1}), "0", 44, WHITE);
    auto* more = MakePinned(scene, moreName, root, {1, 1}, {-20, -20}, {80, 80});
    AddImage(more, "badge_plus", {0.3f, 0.78f, 0.36f});
    AddText(MakeRect(scene, "Plus", more->gameObject(), {0, 0}, {1, 1}), "+", 56, WHITE);
    return {button, {locked->gameObject(), unlocked->gameObject()}, count, badge->gameObject(), more->gameObject()};
}

}  // namespace

::StateGame* BuildGame(Scene& scene, ScreenStatesParts& parts)
{
    GameObject* layer = MakeLayer(scene, "Game", 0);
    auto* state = layer->AddComponent<::StateGame>();
    // The board shows through: no backdrop, and a panel that only groups the display.
    auto* panel = MakeRect(scene, "Panel", layer, {0, 0}, {1, 1});
    // The booster buttons and the lessons' lifted buttons sit above the banner strip.
    LeaveBannerRoom(panel);
    state->moveablePanel = panel;
    GameObject* hud = panel->gameObject();

    // Level caption, top left.
    auto* caption = MakeRect(scene, "LevelPanel", hud, {0.03f, 0.905f}, {0.34f, 0.965f});
    AddImage(caption, "plate", HUD_PLATE);
    state->TransformTextLevel = caption;
    state->TextLevel = MakeLabel(scene, "LevelText", caption->gameObject(), {0, 0}, {1, 1}, "LEVEL 1", 54, WHITE);

    // Time panel, top centre, with the clock the extra time flies to.
    auto* time = MakeRect(scene, "TimePanel", hud, {0.36f, 0.895f}, {0.66f, 0.975f});
    AddImage(time, "plate", HUD_PLATE);
    state->TransformTimeProgress = time;
    auto* clock = MakePinned(scene, "Clock", time->gameObject(), {0, 0.5f}, {60, 0}, {100, 100});
    AddImage(clock, "icon_clock", WHITE);
    state->clock = clock;
    // Glints that flash around the clock when extra time lands on it.
    for (int i = 0; i < 3; ++i) {
        auto* glint = MakePinned(scene, "Glint", time->gameObject(), {0, 0.5f}, {60, 0}, {130, 130});
        AddImage(glint, "glow", {1.0f, 0.95f, 0.7f});
        auto* fx = glint->gameObject()->AddComponent<LightEffectNoLoop>();
        fx->randomRange = 70;
        state->LightEffectNoLoops.push_back(fx);
    }
    state->RectStart01 = clock;
    auto* clockController = time->gameObject()->AddComponent<ClockController>();
    clockController->TimeText =
        AddText(MakeRect(scene, "TimeText", time->gameObject(), {0.35f, 0}, {1, 1}), "00:00", 64, WHITE);
    auto* tint = MakeRect(scene, "FreezeTint", time->gameObject(), {0, 0}, {1, 1});
    clockController->FreezeImage = AddImage(tint, "plate", {0.55f, 0.85f, 1.0f, 0});
    auto* frost = MakeRect(scene, "FreezeEfx", hud, {0, 0}, {1, 1});
    clockController->efxFreezeImg = AddImage(frost, "frost_overlay", {0.7f, 0.9f, 1.0f, 0.35f});
    frost->gameObject()->SetActive(false);
    parts.clockController = clockController;

    // Top-right group: the pause button (none on the tutorial level).
    auto* tr = MakeRect(scene, "TRButton", hud, {0.78f, 0.895f}, {0.97f, 0.975f});
    state->TRButton = tr->gameObject();
    tr->gameObject()->SetActive(false);  // shown on entering a level other than the first
    Button* pause = MakeButton(scene, "Pause", tr->gameObject(), {0.5f, 0.5f}, {0, 0}, {130, 130}, "btn_pause", WHITE);
    state->ImagePause = pause->GetComponent<Image>();
    pause->onClick += [state] { state->OnPauseClicked(); };

    // Stars earned, under the caption.
    auto* stars = MakeRect(scene, "StarCounter", hud, {0.03f, 0.85f}, {0.2f, 0.895f});
    auto* starIcon = MakePinned(scene, "StarIcon", stars->gameObject(), {0, 0.5f}, {40, 0}, {70, 70});
    AddImage(starIcon, "star", WHITE);  // the star is drawn gold
    state->RectTo = starIcon;
    // Dark ink: the count sits on the pale board, not on a plate.
    state->StarQuanlity = AddText(MakeRect(scene, "StarText", stars->gameObject(), {0.45f, 0}, {1, 1}), "0", 52,
                                  INK, TextAnchor::MiddleLeft);

    // Combo meter above the booster buttons; the board keeps the pile above its area.
    auto* combo = MakeRect(scene, "Combo", hud, {0.25f, 0.125f}, {0.75f, 0.155f});
    state->comboRect = combo;
    state->ComboCanvasGroup = combo->gameObject()->AddComponent<CanvasGroup>();
    AddImage(combo, "bar_track", {0.12f, 0.16f, 0.35f, 0.6f});
    auto* comboFill = MakeRect(scene, "ComboFill", combo->gameObject(), {0, 0}, {1, 1});
    auto* comboBar = combo->gameObject()->AddComponent<ComboBar>();
    comboBar->ComboBackground = AddImage(comboFill, "bar_fill", ACCENT);
    comboBar->ComboBackground->type = Image::Type::Filled;
    comboBar->ComboBackground->SetFillAmount(0);
    comboBar->ComboText =
        AddText(MakePinned(scene, "ComboText", combo->gameObject(), {1, 0.5f}, {70, 0}, {120, 70}), "X1", 48, INK);
    state->ComboBar = comboBar;
    parts.comboBar = comboBar;

    // Booster buttons, bottom corners, in one group that fades and takes touches as a whole.
    auto* boosters = MakeRect(scene, "Boosters", hud, {0, 0}, {1, 0.12f});
    state->BoosterCanvasGroup = boosters->gameObject()->AddComponent<CanvasGroup>();
    BoosterButtonParts hint =
        BuildBoosterButton(scene, boosters->gameObject(), "ButtonHint", "btnMoreHint", {0.2f, 0.5f}, "icon_hint");
    BoosterButtonParts freeze =
        BuildBoosterButton(scene, boosters->gameObject(), "ButtonFreeze", "btnMoreFreeze", {0.8f, 0.5f}, "icon_freeze");
    hint.button->onClick += [state] { state->OnHintClicked(); };
    freeze.button->onClick += [state] { state->OnFreezeTimeClicked(); };
    state->hintInfo = &BoosterInfo::Of(StateBuyBooster::Booster::hint);
    state->freezeInfo = &BoosterInfo::Of(StateBuyBooster::Booster::freeze);
    state->ButtonHint = hint.button;
    state->Hints = hint.looks;
    state->HintQuanlity = hint.count;
    state->hintCountBadge = hint.badge;
    state->btnMoreHint = hint.more;
    state->ButtonFreeze = freeze.button;
    state->Freeze = freeze.looks;
    state->FreezeQuanlity = freeze.count;
    state->freezeCountBadge = freeze.badge;
    state->btnMoreFreeze = freeze.more;
    clockController->Freeze = freeze.button;

    // The extra-time token and the middle of its flight.
    auto* token = MakePinned(scene, "ExtraTimeToken", hud, {0.5f, 0.5f}, {0, 0}, {140, 140});
    AddImage(token, "icon_time_plus", WHITE);
    token->gameObject()->SetActive(false);
    state->preboosterTimeImage = token;
    state->magicPos = MakePinned(scene, "MagicPos", hud, {0.2f, 0.7f}, {0, 0}, {10, 10});

    // The flying star's template: kept inactive, copied through the pool.
    auto* star = MakePinned(scene, "Star", layer, {0.5f, 0.5f}, {0, 0}, {70, 70});
    AddImage(star, "star", WHITE);
    star->gameObject()->SetActive(false);
    state->Star = star->gameObject();
    // The hint and freeze lessons: drawn over everything of the screen.
    state->boosterTutorial = BuildBoosterTutorial(scene, hud, boosters, {0.08f, 0.14f}, {0.92f, 0.25f}, {0, 0});
    return state;
}

}  // namespace layout
