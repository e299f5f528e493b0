// The piggy-bank animation popup: the pig with its number, the path the coins fly along, and the
// layer they fly in between the pig's back and its front.
#include "screens/RibbonPopup.h"

#include "economy/StatePiggyBankAnimation.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace layout {

namespace {
constexpr Vec2 PIG_CENTRE{0, -95};  // from the panel's middle
constexpr float PIG_SIZE = 500;
// Where the slot is on the pig's picture (fractions of its square, from the bottom left).
constexpr Vec2 SLOT{0.44f, 0.69f};
}  // namespace

GameState* BuildPiggyBankAnimation(Scene& scene, const PopupEntry& entry)
{
    auto popup = BuildRibbonPopup<StatePiggyBankAnimation>(scene, entry, {0.07f, 0.28f}, {0.93f, 0.72f},
                                                           {1.0f, 0.45f, 0.62f}, 780, 72);
    GameObject* layer = popup.layer;
    StatePiggyBankAnimation* state = popup.state;
    GameObject* content = popup.content;

    auto* rays = MakePinned(scene, "Rays", content, {0.5f, 0.5f}, PIG_CENTRE, {760, 760});
    AddImage(rays, "rays", {1.0f, 0.78f, 0.3f, 0.8f});

    // Back, the coins, then Front: Front is the pig again, cut at the slot, so a coin dropping in
    // goes behind the pig's body.
    auto* back = MakePinned(scene, "Back", content, {0.5f, 0.5f}, PIG_CENTRE, {PIG_SIZE, PIG_SIZE});
    AddImage(back, "icon_piggy_bank", WHITE);
    auto* coins = MakeRect(scene, "CoinEffectParent", content, {0, 0}, {1, 1});
    auto* front = MakePinned(scene, "Front", content, {0.5f, 0.5f}, PIG_CENTRE, {PIG_SIZE, PIG_SIZE});
    auto* cut = MakeRect(scene, "FrontMask", front->gameObject(), {-0.2f, 0}, {1.2f, SLOT.y});
    cut->gameObject()->AddComponent<engine::ui::RectMask>();
    // The picture fills Front again: its mask is the lower part of it, widened for the snout.
    auto* frontImage = MakeRect(scene, "FrontImage", cut->gameObject(), {1.0f / 7, 0}, {6.0f / 7, 1 / SLOT.y});
    AddImage(frontImage, "icon_piggy_bank", WHITE);

    auto* holder = MakePinned(scene, "CoinTextHolder", content, {0.5f, 0.5f}, PIG_CENTRE + Vec2{-30, -48}, {236, 100});
    AddImage(holder, "plate", {1, 1, 1, 0.92f});
    state->PiggyQuantity = AddText(MakeRect(scene, "PiggyQuantity", holder->gameObject(), {0, 0}, {1, 1}), "0", 66, INK);

    // The coins' path: in from the left, over the slot, into the pig, away to the right.
    const Vec2 slot = PIG_CENTRE + Vec2{(SLOT.x - 0.5f) * PIG_SIZE, (SLOT.y - 0.5f) * PIG_SIZE};
    // The borders sit at the pig's middle height, so the arcs peak below the title.
    state->LeftBorder = MakePinned(scene, "LeftBorder", content, {0, 0.5f}, {-30, PIG_CENTRE.y}, {10, 10});
    state->OutsidePB = MakePinned(scene, "OutsidePB", content, {0.5f, 0.5f}, slot + Vec2{0, 90}, {10, 10});
    state->InsidePB = MakePinned(scene, "InsidePB", content, {0.5f, 0.5f}, slot + Vec2{0, -110}, {10, 10});
    state->RightBorder = MakePinned(scene, "RightBorder", content, {1, 0.5f}, {30, PIG_CENTRE.y}, {10, 10});

    state->Front = front;
    state->Back = back;
    state->CoinTextHolder = holder;
    state->CoinEffectParent = coins->gameObject();

    // The flying coin's template: kept inactive, copied through the pool.
    auto* coin = MakePinned(scene, "Coin", layer, {0.5f, 0.5f}, {0, 0}, {96, 96});
    AddImage(coin, "coin", WHITE);
    coin->gameObject()->SetActive(false);
    state->Coin = coin->gameObject();
    return state;
}

}  // namespace layout
