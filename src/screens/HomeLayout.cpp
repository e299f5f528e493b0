// The home screen: the game's logo with its floating decorations, the offers down the left side,
// the ranking, shop and piggy bank down the right, settings in the corner, the two chest cards with
// their bars, and Play with the next level's number. The coin display at the top is the state
// machine's.
#include "screens/ScreenLayout.h"

#include "board/FloatingObject.h"
#include "board/LightEffect.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GButton.h"
#include "framework/SafeAreaPanel.h"
#include "services/NotificationCenter.h"
#include "framework/UIChangeAdapterController.h"
#include "screens/PopupParts.h"
#include "screens/RailStack.h"
#include "screens/StateHome.h"

namespace layout {

namespace {

constexpr Color LABEL_EDGE{0.08f, 0.12f, 0.32f, 0.55f};
constexpr Color TIMER_PLATE{0.14f, 0.16f, 0.4f, 0.88f};
constexpr Color LEVEL_BAR{0.36f, 0.80f, 0.26f};
constexpr Color STAR_BAR{1.0f, 0.72f, 0.12f};
constexpr Color CARD_TRACK{0.16f, 0.2f, 0.42f, 0.3f};

// Side rails: button size, the first button's centre below the top, and the step between them.
constexpr float RAIL_BUTTON = 160;
constexpr float RAIL_X = 118;
constexpr float RAIL_TOP = 300;
constexpr float RAIL_STEP = 250;

// Chest cards.
constexpr Vec2 CARD_SIZE{440, 420};
constexpr float CARD_X = 250;
constexpr float CARD_Y = 735;  // centre above the bottom edge

Text* Outlined(Text* t, float thickness = 3)
{
    t->effect = Text::Effect::Outline;
    t->effectColor = LABEL_EDGE;
    t->effectDistance = {thickness, -thickness};
    return t;
}

/// The press sound and pulse of the game's buttons (the renderer sinks the face itself).
void AddPressLook(Button* button) { button->gameObject()->AddComponent<AFramework::GButton>(); }

/// A round button on a rail with a picture on its face and, when given, a caption under it;
/// returns the button. The picture's rectangle is `*picture` when asked for. What hangs under the
/// face (caption, countdown) are the button's children, so the button is switched on and off whole.
Button* MakeRailButton(Scene& scene, const char* name, GameObject* rail, const char* sprite, const char* icon,
                       const char* caption, RectTransform** picture = nullptr)
{
    Button* button = MakeButton(scene, name, rail, {0.5f, 1}, {0, -RAIL_TOP}, {RAIL_BUTTON, RAIL_BUTTON}, sprite, WHITE);
    auto* pic = MakePinned(scene, "Icon", button->gameObject(), {0.5f, 0.5f}, {0, 6}, {RAIL_BUTTON * 0.7f, RAIL_BUTTON * 0.7f});
    AddImage(pic, icon, WHITE);
    if (picture) *picture = pic;
    if (caption) {
        auto* label = MakePinned(scene, "Caption", button->gameObject(), {0.5f, 0}, {0, -24}, {RAIL_BUTTON + 80, 56});
        Outlined(AddText(label, caption, 36, WHITE), 3);
    }
    AddPressLook(button);
    return button;
}

/// The dark rounded plate under an offer's button with its countdown; returns the text.
Text* AddTimerPlate(Scene& scene, Button* button, float width)
{
    auto* plate = MakePinned(scene, "Timer", button->gameObject(), {0.5f, 0}, {0, -26}, {width, 58});
    AddImage(plate, "plate", TIMER_PLATE);
    auto* clock = MakePinned(scene, "Clock", plate->gameObject(), {0, 0.5f}, {26, 2}, {50, 50});
    AddImage(clock, "icon_clock", WHITE);
    auto* rect = MakeRect(scene, "TimeLeft", plate->gameObject(), {0.2f, 0}, {0.98f, 1}, {0, 1});
    return AddText(rect, "00:00:00", 32, WHITE);
}

/// A small tilted badge over a button's top edge.
void AddBadge(Scene& scene, Button* button, const char* text, Color colour)
{
    auto* badge = MakePinned(scene, "Badge", button->gameObject(), {0.5f, 1}, {0, 0}, {132, 52});
    AddImage(badge, "plate", colour);
    badge->transform().SetLocalEulerAngles({0, 0, 8});
    Outlined(AddText(MakeRect(scene, "Text", badge->gameObject(), {0, 0}, {1, 1}, {0, 1}), text, 30, WHITE), 2);
}

/// A glint that twinkles near its spot while the screen shows.
void AddGlint(Scene& scene, GameObject* parent, Vec2 anchor, Vec2 pos, float size, float loopTime)
{
    auto* glint = MakePinned(scene, "Glint", parent, anchor, pos, {size, size});
    AddImage(glint, "icon_sparkle", WHITE);
    auto* effect = glint->gameObject()->AddComponent<LightEffect>();
    effect->randomRange = size * 0.4f;
    effect->loopTime = loopTime;
}

/// A decoration that bobs gently: an icon with a soft glow behind it.
void AddFloater(Scene& scene, GameObject* parent, const char* name, const char* icon, Vec2 pos, float size, float tilt)
{
    auto* holder = MakePinned(scene, name, parent, {0.5f, 0.5f}, pos, {size, size});
    holder->gameObject()->SetActive(false);
    auto* glow = MakePinned(scene, "Glow", holder->gameObject(), {0.5f, 0.5f}, {0, 0}, {size * 1.7f, size * 1.7f});
    AddImage(glow, "glow", {1, 1, 1, 0.35f});
    auto* pic = MakeRect(scene, "Icon", holder->gameObject(), {0, 0}, {1, 1});
    AddImage(pic, icon, WHITE);
    pic->transform().SetLocalEulerAngles({0, 0, tilt});
    auto* bob = holder->gameObject()->AddComponent<FloatingObject>();
    bob->_randomDirection = true;
    bob->_distanceA = 0.06f;
    bob->_distanceB = 0.12f;
    bob->_speedA = 0.01f;
    bob->_speedB = 0.018f;
    holder->gameObject()->SetActive(true);
}

/// Rays that turn slowly for ever behind an element.
RectTransform* AddTurningRays(Scene& scene, GameObject* parent, Vec2 pos, float size, Color colour, float seconds)
{
    auto* rays = MakePinned(scene, "Rays", parent, {0.5f, 0.5f}, pos, {size, size});
    AddImage(rays, "rays", colour);
    engine::tween::DOLocalRotate(rays->transform(), {0, 0, -360}, seconds, engine::tween::RotateMode::FastBeyond360)
        .SetEase(engine::tween::Ease::Linear)
        .SetLoops(-1)
        .SetLink(rays);
    return rays;
}

void BuildLogo(Scene& scene, GameObject* panel)
{
    // Between the side rails: 620 units wide at most.
    auto* logo = MakePinned(scene, "Logo", panel, {0.5f, 1}, {0, -560}, {620, 300});
    GameObject* root = logo->gameObject();
    auto* glow = MakePinned(scene, "Glow", root, {0.5f, 0.5f}, {0, 0}, {900, 620});
    AddImage(glow, "glow", {1, 1, 1, 0.5f});
    AddTurningRays(scene, root, {0, 0}, 820, {1, 1, 1, 0.13f}, 40);

    // The name in chunky letters: a deep blue body under a white face with a blue rim.
    auto* depth = MakePinned(scene, "TitleDepth", root, {0.5f, 0.5f}, {0, 28}, {640, 160});
    Text* back = AddText(depth, "DUOMIRA", 124, {0.13f, 0.22f, 0.62f});
    back->effect = Text::Effect::Outline;
    back->effectColor = {0.13f, 0.22f, 0.62f};
    back->effectDistance = {7, -7};
    auto* title = MakePinned(scene, "Title", root, {0.5f, 0.5f}, {0, 40}, {640, 160});
    Text* text = AddText(title, "DUOMIRA", 124, WHITE);
    text->effect = Text::Effect::Outline;
    text->effectColor = {0.22f, 0.42f, 0.9f};
    text->effectDistance = {5, -5};
    // "3D" on a sunny badge under the name, a little tilted, and the tagline beside it.
    auto* badge = MakePinned(scene, "Badge3D", root, {0.5f, 0.5f}, {170, -70}, {170, 104});
    AddImage(badge, "btn_orange", WHITE);
    badge->transform().SetLocalEulerAngles({0, 0, -6});
    Outlined(AddText(MakeRect(scene, "Text", badge->gameObject(), {0, 0}, {1, 1}, {0, 8}), "3D", 76, WHITE), 4);
    auto* tag = MakePinned(scene, "Tagline", root, {0.5f, 0.5f}, {-80, -72}, {420, 64});
    Outlined(AddText(tag, "MATCH THE TWINS!", 36, WHITE), 3);

    // The game's things bob under the name; glints twinkle over it.
    AddFloater(scene, root, "FloatStar", "icon_star", {-225, -190}, 104, -12);
    AddFloater(scene, root, "FloatBulb", "icon_hint", {-85, -262}, 84, 10);
    AddFloater(scene, root, "FloatCoin", "icon_coin", {85, -258}, 86, -6);
    AddFloater(scene, root, "FloatGift", "icon_gift", {225, -190}, 100, 8);
    AddGlint(scene, root, {0.5f, 0.5f}, {-230, 90}, 64, 2.2f);
    AddGlint(scene, root, {0.5f, 0.5f}, {250, 20}, 52, 2.8f);
    AddGlint(scene, root, {0.5f, 0.5f}, {30, 120}, 44, 3.4f);
}

struct ChestCard {
    Button* button;
    Image* buttonImage;
    RectTransform* picture;
    Image* fill;
    Text* progress;
    GameObject* incomplete;
    GameObject* complete;
};

ChestCard BuildChestCard(Scene& scene, GameObject* panel, const char* name, float x, const char* caption,
                         const char* chest, Color barColour, const char* barIcon)
{
    ChestCard card{};
    card.button = MakeButton(scene, name, panel, {0.5f, 0}, {x, CARD_Y}, CARD_SIZE, "btn", WHITE);
    card.buttonImage = card.button->GetComponent<Image>();
    AddPressLook(card.button);
    GameObject* root = card.button->gameObject();

    auto* title = MakePinned(scene, "Caption", root, {0.5f, 1}, {0, -52}, {CARD_SIZE.x - 40, 60});
    AddText(title, caption, 42, INK);

    // The ready look: rays and a glow behind the chest, an "OPEN!" badge and glints.
    auto* complete = MakeRect(scene, "CompletePart", root, {0, 0}, {1, 1});
    card.complete = complete->gameObject();
    AddTurningRays(scene, card.complete, {0, 14}, 400, {1, 1, 1, 0.85f}, 8);
    auto* glow = MakePinned(scene, "Glow", card.complete, {0.5f, 0.5f}, {0, 14}, {340, 300});
    AddImage(glow, "glow", {1, 1, 1, 0.95f});

    auto* picture = MakePinned(scene, "ChestImage", root, {0.5f, 0.5f}, {0, 14}, {220, 220});
    AddImage(picture, chest, WHITE);
    card.picture = picture;

    auto* badge = MakePinned(scene, "Open", card.complete, {1, 1}, {-50, -8}, {156, 62});
    AddImage(badge, "plate", {0.98f, 0.3f, 0.4f});
    badge->transform().SetLocalEulerAngles({0, 0, -10});
    Outlined(AddText(MakeRect(scene, "Text", badge->gameObject(), {0, 0}, {1, 1}, {0, 1}), "OPEN!", 34, WHITE), 2);
    AddGlint(scene, card.complete, {0.5f, 0.5f}, {-120, 60}, 60, 1.6f);
    AddGlint(scene, card.complete, {0.5f, 0.5f}, {110, -10}, 50, 2.0f);

    // The waiting look: a small "i" that tells a tap shows what the chest needs.
    auto* incomplete = MakeRect(scene, "IncompletePart", root, {0, 0}, {1, 1});
    card.incomplete = incomplete->gameObject();
    auto* info = MakePinned(scene, "Info", card.incomplete, {1, 1}, {-40, -40}, {52, 52});
    AddImage(info, "circle", {0.3f, 0.55f, 1.0f});
    Outlined(AddText(MakeRect(scene, "Text", info->gameObject(), {0, 0}, {1, 1}, {0, 1}), "i", 36, WHITE), 2);

    // The bar along the bottom, its count over it, its icon at its start.
    auto* bar = MakePinned(scene, "Bar", root, {0.5f, 0}, {14, 74}, {CARD_SIZE.x - 110, 58});
    auto* track = MakeRect(scene, "Track", bar->gameObject(), {0, 0}, {1, 1});
    AddImage(track, "bar_track", CARD_TRACK);
    auto* fillRect = MakeRect(scene, "Fill", track->gameObject(), {0, 0}, {1, 1}, {0, 0}, {-8, -8});
    card.fill = AddImage(fillRect, "bar_fill", barColour);
    card.fill->type = Image::Type::Filled;
    card.fill->fillMethod = Image::FillMethod::Horizontal;
    card.fill->SetFillAmount(0);
    auto* count = MakeRect(scene, "Progress", bar->gameObject(), {0, 0}, {1, 1}, {10, 2});
    card.progress = Outlined(AddText(count, "0/0", 38, WHITE), 3);
    auto* icon = MakePinned(scene, "BarIcon", bar->gameObject(), {0, 0.5f}, {-6, 2}, {84, 84});
    AddImage(icon, barIcon, WHITE);
    return card;
}

}  // namespace

StateHome* BuildHome(Scene& scene)
{
    GameObject* layer = MakeLayer(scene, "Home", 1);
    layer->AddComponent<engine::ui::CanvasGroup>();
    auto* state = layer->AddComponent<StateHome>();
    RectTransform* panel =
        AddBackdropAndPanel(scene, state, layer, "bg_home", SCREEN_BG, {0, 0}, {1, 1}, nullptr, WHITE);
    state->uiChangeAdapterController = layer->AddComponent<AFramework::UIChangeAdapterController>();
    GameObject* content = panel->gameObject();

    // Everything along the top edge keeps below a notch.
    auto* safe = MakeRect(scene, "SafeArea", content, {0, 0}, {1, 1});
    safe->gameObject()->AddComponent<AFramework::SafeAreaPanel>();
    // ...and everything along the bottom edge above the banner strip.
    auto* room = MakeRect(scene, "BannerRoom", safe->gameObject(), {0, 0}, {1, 1});
    LeaveBannerRoom(room);
    GameObject* top = room->gameObject();

    BuildLogo(scene, top);

    // [SECTION] Left rail: the offers
    auto* left = MakeRect(scene, "LeftRail", top, {0, 1}, {0, 1}, {RAIL_X, 0}, {RAIL_BUTTON + 60, 1000});
    left->SetPivot({0.5f, 1});
    auto* leftStack = left->gameObject()->AddComponent<RailStack>();
    leftStack->top = RAIL_TOP;
    leftStack->step = RAIL_STEP;
    state->ButtonSpecialOffer = MakeRailButton(scene, "ButtonSpecialOffer", left->gameObject(), "btn_round_purple", "icon_gift", nullptr);
    AddBadge(scene, state->ButtonSpecialOffer, "SALE", {0.98f, 0.3f, 0.4f});
    state->TimeLeft = AddTimerPlate(scene, state->ButtonSpecialOffer, 200);
    state->ButtonSpecialOffer->onClick += [state] { state->OnSpecialClicked(); };

    state->ButtonStarterPack = MakeRailButton(scene, "ButtonStarterPack", left->gameObject(), "btn_round_orange", "icon_rocket", "STARTER");
    state->ButtonStarterPack->onClick += [state] { state->OnStarterClicked(); };

    state->ButtonEventOffer = MakeRailButton(scene, "ButtonEventOffer", left->gameObject(), "btn_round_red", "icon_calendar", nullptr);
    AddBadge(scene, state->ButtonEventOffer, "EVENT", {0.36f, 0.8f, 0.26f});
    state->TimeLeftEventOffer = AddTimerPlate(scene, state->ButtonEventOffer, 226);
    state->ButtonEventOffer->onClick += [state] { state->OnEventClicked(); };

    // [SECTION] Right rail: settings in the corner, ranking and shop (the top-right group), the
    // piggy bank under them
    auto* tr = MakeRect(scene, "TRButton", top, {0, 0}, {1, 1});
    state->TRButton = tr->gameObject();
    Button* settings = MakeButton(scene, "Setting", tr->gameObject(), {1, 1}, {-88, -86}, {124, 124}, "btn_round_blue", WHITE);
    auto* gear = MakePinned(scene, "ImageSetting", settings->gameObject(), {0.5f, 0.5f}, {0, 5}, {78, 78});
    state->ImageSetting = AddImage(gear, "icon_settings", WHITE);
    AddPressLook(settings);
    settings->onClick += [state] { state->OnSettingClicked(); };

    auto* right = MakeRect(scene, "RightRail", tr->gameObject(), {1, 1}, {1, 1}, {-RAIL_X, 0}, {RAIL_BUTTON + 60, 1000});
    right->SetPivot({0.5f, 1});
    auto* rightStack = right->gameObject()->AddComponent<RailStack>();
    rightStack->top = RAIL_TOP;
    rightStack->step = RAIL_STEP;
    Button* ranking = MakeRailButton(scene, "Leaderboard", right->gameObject(), "btn_round_purple", "icon_trophy", "RANKING");
    ranking->onClick += [state] { state->OnLeaderboardClicked(); };
    Button* shop = MakeRailButton(scene, "Shop", right->gameObject(), "btn_round_green", "icon_shop", "SHOP");
    shop->onClick += [state] { state->OnShopClicked(); };
    // The free-coin badge on the shop button's top-right corner; the shop switches it.
    auto* badge = MakePinned(scene, "FreeCoinBadge", shop->gameObject(), {1, 1}, {-14, -14}, {62, 62});
    AddImage(badge, "badge", {0.96f, 0.26f, 0.32f});
    Outlined(AddText(MakeRect(scene, "Count", badge->gameObject(), {0, 0}, {1, 1}, {0, 2}), "1", 40, WHITE), 2);
    badge->gameObject()->SetActive(false);
    scene.CreateGameObject("NotificationCenter")->AddComponent<NotificationCenter>()->freeCoinShopNotification =
        badge->gameObject();

    // The piggy bank stays when popups hide the top-right group: it hangs on a rail of its own,
    // under the other two.
    auto* piggyRail = MakeRect(scene, "PiggyRail", top, {1, 1}, {1, 1}, {-RAIL_X, 0}, {RAIL_BUTTON + 60, 600});
    piggyRail->SetPivot({0.5f, 1});
    auto* piggyStack = piggyRail->gameObject()->AddComponent<RailStack>();
    piggyStack->top = RAIL_TOP + 2 * RAIL_STEP;
    RectTransform* pig = nullptr;
    Button* piggy = MakeRailButton(scene, "ButtonPiggyBank", piggyRail->gameObject(), "btn_round_yellow", "icon_piggy_bank", "PIGGY", &pig);
    state->ButtonPiggyBank = piggy->gameObject();
    state->PiggyBank = pig;
    piggy->onClick += [state] { state->OnPiggyBankClicked(); };

    // [SECTION] Chests
    ChestCard level = BuildChestCard(scene, content, "ButtonLevelChest", -CARD_X, "LEVEL CHEST", "icon_chest", LEVEL_BAR, "icon_chest");
    state->ButtonLevelChest = level.button;
    state->levelChestBtnImg = level.buttonImage;
    state->LevelChestImage = level.picture;
    state->ImageProgressLevel = level.fill;
    state->TextLevelChestProgress = level.progress;
    state->LevelChestIncompletePart = level.incomplete;
    state->LevelChestCompletePart = level.complete;
    level.button->onClick += [state] { state->OnLevelChestClicked(); };

    ChestCard star = BuildChestCard(scene, content, "ButtonStarChest", CARD_X, "STAR CHEST", "icon_star_chest", STAR_BAR, "icon_star");
    state->ButtonStarChest = star.button;
    state->starChestBtnImg = star.buttonImage;
    state->StarChestImage = star.picture;
    state->ImageProgressStar = star.fill;
    state->TextStarChestProgress = star.progress;
    state->StarChestInconpletePart = star.incomplete;
    state->StarChestCompletePart = star.complete;
    star.button->onClick += [state] { state->OnStarChestClicked(); };
    state->normalBtnSprite = "btn";
    state->availableBtnSprite = "btn_yellow";

    // [SECTION] Play
    auto* playGlow = MakePinned(scene, "PlayGlow", content, {0.5f, 0}, {0, 330}, {900, 380});
    AddImage(playGlow, "glow", {1, 1, 0.8f, 0.35f});
    state->ButtonPlay = MakeTextButton(scene, "Play", content, {0.5f, 0}, {0, 330}, {680, 220}, "btn_green", "LEVEL 1", 92,
                                       "icon_play");
    state->TextLevel = ButtonLabel(state->ButtonPlay);
    AddPressLook(state->ButtonPlay);
    // Play breathes, so the eye finds it first.
    engine::tween::DOScale(state->ButtonPlay->transform(), 1.04f, 0.8f)
        .SetEase(engine::tween::Ease::InOutSine)
        .SetLoops(-1, engine::tween::LoopType::Yoyo)
        .SetLink(state->ButtonPlay);
    state->ButtonPlay->onClick += [state] { state->OnPlayClicked(); };
    return state;
}

}  // namespace layout
