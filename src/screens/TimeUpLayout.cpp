// The time-up popup: two faces in the upper part (the clock with its "+60" offer, and the stars
// about to be lost), the two continue buttons (coins, video) and "No thanks" below them; under the
// panel, the piggy-bank banner with the bank's content and its price, and the store's confirmation.
#include "economy/PiggyBannerController.h"
#include "economy/StatePiggyBank.h"
#include "economy/StorePurchase.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/PopupParts.h"
#include "screens/StateTimeUp.h"

namespace layout {

namespace {
constexpr Color BADGE_GREEN{0.3f, 0.78f, 0.36f};
constexpr Color BANNER_PINK{1.0f, 0.86f, 0.9f};
constexpr Color PIGGY_PINK{0.95f, 0.45f, 0.6f};

/// The piggy-bank banner: the pig, what it holds with a bar to 600, and the buy button.
PiggyBannerController* BuildPiggyBanner(Scene& scene, GameObject* layer)
{
    auto* banner = MakePinned(scene, "PiggyBanner", layer, {0.5f, 0.2f}, {0, 0}, {880, 210});
    AddImage(banner, "panel_rounded", BANNER_PINK, true);
    GameObject* b = banner->gameObject();
    auto* pig = MakePinned(scene, "Pig", b, {0, 0.5f}, {110, 4}, {170, 170});
    AddImage(pig, "icon_piggy_bank", WHITE);
    MakeLabel(scene, "Caption", b, {0.22f, 0.56f}, {0.66f, 0.94f}, "PIGGY BANK", 44, INK);
    Image* bar = AddProgressBar(scene, "Progress", b, {0.23f, 0.34f}, {0.65f, 0.5f}, PIGGY_PINK);
    Text* amount = MakeLabel(scene, "Amount", b, {0.22f, 0.05f}, {0.66f, 0.32f}, "0/600", 36, INK);
    Button* buy = MakeTextButton(scene, "BuyPiggyBank", b, {0.83f, 0.5f}, {0, 0}, {250, 120}, "btn_orange", "$2.99", 50);
    auto* controller = b->AddComponent<PiggyBannerController>();
    controller->rect = banner;
    controller->progressImage = bar;
    controller->progressText = amount;
    buy->onClick += [controller] { controller->OnBuyClicked(); };
    b->SetActive(false);
    return controller;
}
}

GameState* BuildTimeUp(Scene& scene, const PopupEntry& entry)
{
    GameObject* layer = MakePopupLayer(scene, entry);
    auto* state = layer->AddComponent<StateTimeUp>();
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.07f, 0.285f}, {0.93f, 0.705f});
    GameObject* p = panel->gameObject();
    AddRibbonTitle(scene, p, "TIME'S UP!");

    // The clock face: more time on offer.
    auto* clockFace = MakeRect(scene, "ClockPart", p, {0, 0.43f}, {1, 0.9f});
    state->ClockPart = clockFace;
    auto* clock = MakePinned(scene, "Clock", clockFace->gameObject(), {0.5f, 0.62f}, {0, 0}, {230, 230});
    AddImage(clock, "icon_clock", WHITE);
    auto* plus = MakePinned(scene, "Plus", clock->gameObject(), {1, 0}, {20, 40}, {130, 130});
    AddImage(plus, "badge", BADGE_GREEN);
    Text* plusText = AddText(MakeRect(scene, "Value", plus->gameObject(), {0, 0}, {1, 1}), "+60", 50, WHITE);
    plusText->effect = Text::Effect::Outline;
    plusText->effectColor = {0.05f, 0.25f, 0.08f, 0.5f};
    MakeLabel(scene, "Caption", clockFace->gameObject(), {0.05f, 0}, {0.95f, 0.22f}, "Keep playing with 60 more seconds?",
              46, INK);

    // The star face: what declining costs.
    auto* starFace = MakeRect(scene, "StarPart", p, {0, 0.43f}, {1, 0.9f});
    state->StarPart = starFace;
    MakeLabel(scene, "Caption", starFace->gameObject(), {0.05f, 0.72f}, {0.95f, 0.95f}, "If you give up you lose", 50, INK);
    auto* row = MakeRect(scene, "Stars", starFace->gameObject(), {0, 0.22f}, {1, 0.72f});
    state->StarImage = MakePinned(scene, "StarImage", row->gameObject(), {0.5f, 0.5f}, {-50, 0}, {170, 170});
    AddImage(state->StarImage, "star", WHITE);
    state->SadStarQuantity = AddText(MakePinned(scene, "SadStarQuantity", row->gameObject(), {0.5f, 0.5f}, {80, 0},
                                                {200, 150}),
                                     "0", 120, INK, TextAnchor::MiddleLeft);
    MakeLabel(scene, "Note", starFace->gameObject(), {0.05f, 0}, {0.95f, 0.22f}, "stars earned in this level", 44,
              {0.45f, 0.4f, 0.55f});
    starFace->gameObject()->SetActive(false);

    // Continue with coins, or by a video.
    Button* coins = MakeTextButton(scene, "CoinContinue", p, {0.5f, 0.29f}, {-200, 0}, {370, 160}, "btn_orange", "", 60);
    state->TextCoinToContinue = AddCoinPrice(scene, coins->gameObject(), {0.5f, 0.5f}, {-8, 11}, 96, "100");
    coins->onClick += [state] { state->OnCoinClicked(); };
    state->VideoContinue =
        MakeTextButton(scene, "VideoContinue", p, {0.5f, 0.29f}, {200, 0}, {370, 160}, state->videoSprite.c_str(), "FREE",
                       60, "icon_video");
    state->VideoContinue->onClick += [state] { state->OnVideoRewardClicked(); };

    Button* no = MakeTextButton(scene, "NoThanks", p, {0.5f, 0.09f}, {0, 0}, {380, 110}, "btn_red", "NO THANKS", 46);
    no->onClick += [state] { state->OnNoThanksClicked(); };

    StatePiggyBank::RegisterProduct();
    state->piggyBannerController = BuildPiggyBanner(scene, layer);
    Text* notice = MakeLabel(scene, "PiggyNotice", layer, {0.1f, 0.08f}, {0.9f, 0.12f}, "", 36, {0.8f, 0.15f, 0.15f});
    state->piggyBannerController->purchase = AddStoreConfirmation(scene, layer, notice);
    return state;
}

}  // namespace layout
