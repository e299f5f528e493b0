// The chest popup: the chest in a burst of light, the row of rewards it gives, the bonus video
// button and the claim (a link under the bonus, or a button of its own).
#include "screens/PopupParts.h"

#include "board/LightEffectNoLoop.h"
#include "economy/NumberCounter.h"
#include "economy/RewardElementOpenChest.h"
#include "economy/StateOpenChest.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GButton.h"

namespace layout {

namespace {

constexpr Color LABEL_EDGE{0.1f, 0.1f, 0.25f, 0.6f};
// The bonus and the claim button share this spot. The link's centre is 145 lower: half the bonus
// height (85) plus half the link height (45) is 130, so 15 units stay free between them. Changing
// either height or position means checking that gap again.
constexpr Vec2 BONUS_POS{0, -845};
constexpr Vec2 BONUS_SIZE{600, 170};
constexpr Vec2 LINK_POS{0, -990};

// Makes one reward of the row from back to front: burst, plate, icon, amount. Each element is
// built at the row's centre and left inactive, so placing it and showing it fall to the code that
// uses it afterwards.
RewardElementOpenChest* BuildRewardElement(Scene& scene, GameObject* row, const char* name, const char* icon)
{
    auto* rect = MakePinned(scene, name, row, {0.5f, 0.5f}, {0, 0}, {220, 220});
    GameObject* root = rect->gameObject();
    auto* element = root->AddComponent<RewardElementOpenChest>();

    // The burst a doubled reward plays: a glow that swells and glints around it.
    auto* burst = MakePinned(scene, "DoubleEffect", root, {0.5f, 0.5f}, {0, 20}, {300, 300});
    AddImage(burst, "glow", {1, 0.9f, 0.3f, 0.95f});
    for (int i = 0; i < 3; ++i) {
        auto* glint = MakePinned(scene, "Glint", burst->gameObject(), {0.5f, 0.5f}, {0, 0}, {90, 90});
        AddImage(glint, "icon_sparkle", WHITE);
        auto* effect = glint->gameObject()->AddComponent<LightEffectNoLoop>();
        effect->randomRange = 110;
        effect->duration = 0.6f;
        // Each glint has its own switch besides the burst's. Activating the burst alone brings up
        // its glow, while a glint stays hidden until it is activated too, which is why the effects
        // are collected in the element's list.
        glint->gameObject()->SetActive(false);
        element->glints.push_back(effect);
    }
    element->doubleEffect = burst->gameObject();
    burst->gameObject()->SetActive(false);

    auto* plate = MakePinned(scene, "Plate", root, {0.5f, 0.5f}, {0, 20}, {190, 190});
    AddImage(plate, "circle", {0.2f, 0.3f, 0.7f, 0.12f});
    AddImage(MakePinned(scene, "Icon", root, {0.5f, 0.5f}, {0, 24}, {150, 150}), icon, WHITE);
    auto* amount = MakePinned(scene, "Amount", root, {0.5f, 0.5f}, {0, -78}, {220, 80});
    Text* text = AddText(amount, "+0", 60, WHITE);
    text->effect = Text::Effect::Outline;
    text->effectColor = LABEL_EDGE;
    text->effectDistance = {4, -4};
    // The element and its counter hold the same Text, so a number written through either one
    // appears in this single label. The counter also gets the label's rect.
    element->amountText = text;
    auto* counter = amount->gameObject()->AddComponent<NumberCounter>();
    counter->Text = text;
    counter->_rect = amount;
    element->NumberCounterEffect = counter;
    // Switched off last, once the components are added and their fields are filled.
    root->SetActive(false);
    return element;
}

}  // namespace

// Adds the state to the popup layer first, because the panel helper and the button handlers need
// it. Each piece the state has to change later is then stored in one of its fields, and both
// buttons report back to the state. Adding a piece here without setting its field leaves the state
// unable to reach it.
GameState* BuildOpenChest(Scene& scene, const PopupEntry& entry)
{
    GameObject* layer = MakePopupLayer(scene, entry);
    auto* state = layer->AddComponent<StateOpenChest>();
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.06f, 0.22f}, {0.94f, 0.78f});
    GameObject* p = panel->gameObject();
    state->title = AddRibbonTitle(scene, p, entry.title, RIBBON_BLUE);

    // The chest in its light.
    auto* stage = MakePinned(scene, "ChestStage", p, {0.5f, 1}, {0, -320}, {380, 380});
    auto* glow = MakePinned(scene, "Glow", stage->gameObject(), {0.5f, 0.5f}, {0, 0}, {640, 560});
    AddImage(glow, "glow", {1, 0.95f, 0.6f, 0.9f});
    auto* rays = MakePinned(scene, "Rays", stage->gameObject(), {0.5f, 0.5f}, {0, 0}, {760, 760});
    AddImage(rays, "rays", {1, 0.9f, 0.5f, 0.45f});
    // One full turn in 12 seconds, or 30 degrees a second. FastBeyond360 is needed because a plain
    // rotation to -360 ends where it began and would not turn. Linear easing keeps the speed even
    // where one loop meets the next, -1 repeats without end, and the link ends the tween together
    // with the rays object.
    engine::tween::DOLocalRotate(rays->transform(), {0, 0, -360}, 12, engine::tween::RotateMode::FastBeyond360)
        .SetEase(engine::tween::Ease::Linear)
        .SetLoops(-1)
        .SetLink(rays);
    auto* chest = MakePinned(scene, "ImageChest", stage->gameObject(), {0.5f, 0.5f}, {0, 0}, {370, 370});
    state->ImageChest = AddImage(chest, "icon_chest", WHITE);

    // The rewards, side by side.
    auto* row = MakePinned(scene, "CanvasGroupReward", p, {0.5f, 1}, {0, -600}, StateOpenChest::REWARD_ROW_SIZE);
    // The state is given the row's rect, not this group, so the group must stay on the same object
    // to be found from that rect.
    row->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    state->CanvasGroupReward = row;
    state->CoinReward = BuildRewardElement(scene, row->gameObject(), "CoinReward", "coin");
    state->HintReward = BuildRewardElement(scene, row->gameObject(), "HintReward", "icon_hint");
    state->FreezeReward = BuildRewardElement(scene, row->gameObject(), "FreezeReward", "icon_freeze");
    state->LightningReward = BuildRewardElement(scene, row->gameObject(), "LightningReward", "icon_lightning");
    state->ExtraTimeReward = BuildRewardElement(scene, row->gameObject(), "ExtraTimeReward", "icon_time_plus");

    // The bonus video: every reward times the multiplier.
    Button* bonus = MakeTextButton(scene, "BonusReward", p, {0.5f, 1}, BONUS_POS, BONUS_SIZE, "btn_green",
                                   "x" + std::to_string(state->multipleValue) + " BONUS", 68, "icon_video");
    bonus->gameObject()->AddComponent<AFramework::GButton>();
    state->buttonBonusReward = bonus;
    bonus->onClick += [state] { state->OnBonusRewardsClick(); };

    // The claim: a button of its own, or an underlined link under the bonus.
    Button* claim = MakeButton(scene, "Claim", p, {0.5f, 1}, BONUS_POS, {480, 170}, "btn_green", WHITE);
    claim->gameObject()->AddComponent<AFramework::GButton>();
    state->buttonClaim = claim;
    state->buttonClaimImg = claim->GetComponent<Image>();
    auto* normal = MakeRect(scene, "TextClaimNormal", claim->gameObject(), {0, 0}, {1, 1}, {0, 10});
    Text* normalText = AddText(normal, "CLAIM", 72, WHITE);
    normalText->effect = Text::Effect::Outline;
    normalText->effectColor = LABEL_EDGE;
    normalText->effectDistance = {3, -3};
    state->textClaimNormal = normalText;
    // The link label lies in the same button as the normal one, and both start active. The
    // underline is a child of the link text, so it appears and disappears with it.
    auto* link = MakeRect(scene, "TextClaimUnderline", claim->gameObject(), {0, 0}, {1, 1});
    state->textClaimUnderline = AddText(link, "Claim", 52, {INK.r, INK.g, INK.b, 0.8f});
    auto* underline = MakePinned(scene, "Underline", link->gameObject(), {0.5f, 0.5f}, {0, -30}, {130, 6});
    AddImage(underline, "rounded", {INK.r, INK.g, INK.b, 0.6f});
    // Both forms of the claim are handed over as a position and a size, so the state can switch
    // between them. The button size repeats the one given to MakeButton above; keep the two equal
    // or the claim changes size when it returns to button form.
    state->claimButtonPos = BONUS_POS;
    state->claimButtonSize = {480, 170};
    state->claimLinkPos = LINK_POS;
    state->claimLinkSize = {300, 90};
    claim->onClick += [state] { state->OnClaimClick(); };
    return state;
}

}  // namespace layout
