#include "screens/ScreenStatesBuilder.h"

#include <array>

#include "board/ClockController.h"
#include "board/ComboBar.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/GameState.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateLoading.h"
#include "screens/StateManager.h"

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using namespace engine::ui;

namespace {

// [SECTION] Look

constexpr Color INK{0.23f, 0.16f, 0.38f};          // titles and captions on light panels
constexpr Color PANEL{1.0f, 0.97f, 0.92f};         // popup panels
constexpr Color SCREEN_BG{0.36f, 0.62f, 0.95f};    // home and loading backdrops
constexpr Color DIM{0.05f, 0.04f, 0.12f};          // popup backdrops (the sprite carries the see-through)
constexpr Color ACCENT{1.0f, 0.74f, 0.2f};         // bars, badges and the play colours
constexpr Color HUD_PLATE{0.16f, 0.2f, 0.42f, 0.85f};
constexpr Color WHITE = Color::White();

// Layers: screens at the bottom, popups above in the order the flows stack them, the coin display
// above popups, the touch shield above everything.
constexpr int COIN_LAYER_ORDER = 50;
constexpr int SHIELD_LAYER_ORDER = 1000;

struct PopupSpec {
    const char* name;
    const char* title;
    int sortingOrder;
};
const PopupSpec POPUPS[] = {
    {"Prebooster", "LEVEL", 20},        {"Shop", "SHOP", 31},
    {"BuyBooster", "BOOSTER", 30},      {"Pause", "PAUSED", 20},
    {"TimeUp", "TIME'S UP!", 21},       {"Fail", "LEVEL FAILED", 22},
    {"Clear", "LEVEL COMPLETE", 25},    {"StarMultiple", "STAR BONUS", 22},
    {"StatePiggyBankAnimation", "PIGGY BANK", 21}, {"NewPackProgress", "NEW PACK", 23},
    {"NewPack", "NEW PACK UNLOCKED", 24}, {"Rating", "ENJOYING THE GAME?", 26},
    {"Setting", "SETTINGS", 20},        {"OpenChest", "CHEST", 21},
    {"ChestDetail", "CHEST", 21},       {"StatePiggyBank", "PIGGY BANK", 21},
    {"StateSpecialOffer", "SPECIAL OFFER", 21}, {"StateEventOffer", "EVENT OFFER", 21},
    {"Starter", "STARTER PACK", 21},    {"StateAdbreak", "AD BREAK", 40},
};

// [SECTION] Element helpers

GameObject* MakeLayer(Scene& scene, const std::string& name, int sortingOrder)
{
    GameObject* go = scene.CreateGameObject(name);
    go->SetActive(false);  // activated once its state's fields are set
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->matchWidthOrHeight = 0.5f;
    return go;
}

RectTransform* MakeRect(Scene& scene, const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                        Vec2 pos = {0, 0}, Vec2 size = {0, 0})
{
    auto* rt = scene.CreateGameObject(name, parent)->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

/// An element pinned at one anchor point with a fixed size.
RectTransform* MakePinned(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size)
{
    return MakeRect(scene, name, parent, anchor, anchor, pos, size);
}

Image* AddImage(RectTransform* rt, const char* sprite, Color color, bool raycast = false)
{
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->SetColor(color);
    image->raycastTarget = raycast;
    return image;
}

Text* AddText(RectTransform* rt, const std::string& text, float fontSize, Color color,
              TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = true)
{
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->SetColor(color);
    label->alignment = alignment;
    label->bold = bold;
    return label;
}

Text* MakeLabel(Scene& scene, const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                const std::string& text, float fontSize, Color color)
{
    return AddText(MakeRect(scene, name, parent, anchorMin, anchorMax), text, fontSize, color);
}

Button* MakeButton(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   const char* sprite, Color color)
{
    auto* rt = MakePinned(scene, name, parent, anchor, pos, size);
    AddImage(rt, sprite, color, true);
    return rt->gameObject()->AddComponent<Button>();
}

/// Backdrop and zooming panel of a state; the panel holds the state's content.
RectTransform* AddBackdropAndPanel(Scene& scene, GameState* state, GameObject* layer, const char* backdropSprite,
                                   Color backdropColor, Vec2 panelMin, Vec2 panelMax, const char* panelSprite,
                                   Color panelColor)
{
    auto* backdrop = MakeRect(scene, "Background", layer, {0, 0}, {1, 1});
    // The backdrop catches touches so nothing under an open popup can be pressed.
    state->background = AddImage(backdrop, backdropSprite, backdropColor, true);
    auto* panel = MakeRect(scene, "Panel", layer, panelMin, panelMax);
    if (panelSprite) AddImage(panel, panelSprite, panelColor, true);
    state->moveablePanel = panel;
    return panel;
}

// [SECTION] States

StateLoading* BuildLoading(Scene& scene)
{
    GameObject* layer = MakeLayer(scene, "Loading", 2);
    auto* state = layer->AddComponent<StateLoading>();
    RectTransform* panel =
        AddBackdropAndPanel(scene, state, layer, "bg_loading", SCREEN_BG, {0, 0}, {1, 1}, nullptr, WHITE);
    MakeLabel(scene, "Title", panel->gameObject(), {0.1f, 0.55f}, {0.9f, 0.68f}, "DUOMIRA 3D", 120, WHITE);
    auto* track = MakeRect(scene, "BarTrack", panel->gameObject(), {0.15f, 0.2f}, {0.85f, 0.23f});
    AddImage(track, "bar_track", {0.12f, 0.16f, 0.35f, 0.6f});
    auto* fill = MakeRect(scene, "BarFill", track->gameObject(), {0, 0}, {1, 1});
    state->loadingImage = AddImage(fill, "bar_fill", ACCENT);
    state->loadingImage->type = Image::Type::Filled;
    state->loadingImage->fillMethod = Image::FillMethod::Horizontal;
    state->loadingImage->SetFillAmount(0);
    state->loadingText = MakeLabel(scene, "Percent", panel->gameObject(), {0.3f, 0.14f}, {0.7f, 0.19f}, "0%", 56, WHITE);
    return state;
}

StateHome* BuildHome(Scene& scene)
{
    GameObject* layer = MakeLayer(scene, "Home", 1);
    auto* state = layer->AddComponent<StateHome>();
    RectTransform* panel =
        AddBackdropAndPanel(scene, state, layer, "bg_home", SCREEN_BG, {0, 0}, {1, 1}, nullptr, WHITE);
    MakeLabel(scene, "Title", panel->gameObject(), {0.1f, 0.62f}, {0.9f, 0.74f}, "DUOMIRA 3D", 120, WHITE);
    auto* tr = MakeRect(scene, "TRButton", panel->gameObject(), {0.55f, 0.9f}, {0.97f, 0.97f});
    state->TRButton = tr->gameObject();
    return state;
}

GameState* BuildPopup(Scene& scene, const PopupSpec& popup)
{
    GameObject* layer = MakeLayer(scene, popup.name, popup.sortingOrder);
    auto* state = layer->AddComponent<GameState>();
    RectTransform* panel = AddBackdropAndPanel(scene, state, layer, "popup_dim", DIM, {0.07f, 0.3f}, {0.93f, 0.7f},
                                               "panel_rounded", PANEL);
    MakeLabel(scene, "Title", panel->gameObject(), {0.05f, 0.8f}, {0.95f, 0.95f}, popup.title, 78, INK);
    // Until the popup's own content exists, its one control closes it as every close in the game does.
    // The close sprite carries its red-pink and its cross; white shows it as drawn.
    Button* close = MakeButton(scene, "Close", panel->gameObject(), {1, 1}, {-40, -40}, {110, 110}, "btn_close", WHITE);
    close->onClick += [] { StateManager::instance()->ExitPopUp(true, true, true); };
    return state;
}

/// One in-level booster button: lock and unlocked looks, the count badge and the buy badge.
struct BoosterButtonParts {
    Button* button;
    std::array<GameObject*, 2> looks;
    Text* count;
    GameObject* badge;
    GameObject* more;
};
BoosterButtonParts BuildBoosterButton(Scene& scene, GameObject* parent, const char* name, Vec2 anchor,
                                      const char* iconSprite)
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
    auto* more = MakePinned(scene, "More", root, {1, 1}, {-20, -20}, {80, 80});
    AddImage(more, "badge_plus", {0.3f, 0.78f, 0.36f});
    AddText(MakeRect(scene, "Plus", more->gameObject(), {0, 0}, {1, 1}), "+", 56, WHITE);
    return {button, {locked->gameObject(), unlocked->gameObject()}, count, badge->gameObject(), more->gameObject()};
}

::StateGame* BuildGame(Scene& scene, ScreenStatesParts& parts)
{
    GameObject* layer = MakeLayer(scene, "Game", 0);
    auto* state = layer->AddComponent<::StateGame>();
    // The board shows through: no backdrop, and a panel that only groups the display.
    auto* panel = MakeRect(scene, "Panel", layer, {0, 0}, {1, 1});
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
    BoosterButtonParts hint = BuildBoosterButton(scene, boosters->gameObject(), "Hint", {0.2f, 0.5f}, "icon_hint");
    BoosterButtonParts freeze =
        BuildBoosterButton(scene, boosters->gameObject(), "Freeze", {0.8f, 0.5f}, "icon_freeze");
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
    return state;
}

}  // namespace

const std::vector<std::string>& ScreenStateNames()
{
    static const std::vector<std::string> names{"Loading", "Home", "Game"};
    return names;
}

const std::vector<std::string>& PopupStateNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const PopupSpec& p : POPUPS) v.push_back(p.name);
        return v;
    }();
    return names;
}

ScreenStatesParts BuildScreenStates(Scene& scene, StateManager& manager)
{
    ScreenStatesParts parts;
    StateLoading* loading = BuildLoading(scene);
    StateHome* home = BuildHome(scene);
    ::StateGame* game = BuildGame(scene, parts);
    manager.states = {loading, home, game};
    manager.stateLoading = loading;
    manager.StateHome = home;
    manager.StateGame = game;

    manager.popups.clear();
    for (const PopupSpec& popup : POPUPS) manager.popups.push_back(BuildPopup(scene, popup));
    manager.StatePrebooster = manager.FindPopupByName("Prebooster");
    manager.StateShop = manager.FindPopupByName("Shop");
    manager.StateTimeUp = manager.FindPopupByName("TimeUp");
    manager.StateBuyBooster = manager.FindPopupByName("BuyBooster");

    GameObject* coinLayer = MakeLayer(scene, "CoinLayer", COIN_LAYER_ORDER);
    coinLayer->SetActive(true);
    parts.coinDisplayLayer = coinLayer;

    GameObject* shieldLayer = MakeLayer(scene, "ShieldLayer", SHIELD_LAYER_ORDER);
    auto* shield = MakeRect(scene, "Shield", shieldLayer, {0, 0}, {1, 1});
    manager.Shield = AddImage(shield, "", Color::Clear(), true);
    shieldLayer->SetActive(true);

    for (GameState* s : manager.states) s->gameObject()->SetActive(true);
    for (GameState* p : manager.popups) p->gameObject()->SetActive(true);
    return parts;
}
