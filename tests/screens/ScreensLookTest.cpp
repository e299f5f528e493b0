// How the result, pre-level and purchase popups, the loading screen and the first-launch panel are
// laid out at the phone size of 540 × 960: every button of the state on top lies on screen, a tap
// at its centre reaches it, and no two of its buttons overlap; drawn offscreen through the real
// interface pass, the panel shows. DUO_SCREENS_PNG=dir writes each picture there to look at.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/OffscreenContext.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/PngFile.h"
#include "engine/render/interface/UiRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/ResultFlowFixture.h"
#include "screens/SceneLoader.h"
#include "screens/ScreenLayout.h"
#include "screens/StateBuyBooster.h"
#include "boosters/BoosterInfo.h"
#include "economy/NewPackController.h"
#include "economy/SpecialOfferController.h"
#include "economy/TimeFromEventHelper.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/Constant.h"
#include "screens/StateLoading.h"
#include "screens/StatePrebooster.h"
#include "services/FirebaseRemoteConfigMgr.h"

namespace screens_tests {
namespace {

/// One offscreen context and interface pass for the whole suite; none where EGL is missing.
struct Painter {
    std::unique_ptr<engine::render::OffscreenContext> context;
    std::unique_ptr<engine::render::UiRenderer> ui;
    std::string why;

    static Painter& Get()
    {
        static Painter p = [] {
            Painter q;
            q.context = engine::render::OffscreenContext::Create(&q.why);
            if (q.context) {
                q.ui = std::make_unique<engine::render::UiRenderer>();
                if (!q.ui->Init()) q.why = "the interface pass did not initialise";
            }
            return q;
        }();
        return p;
    }
    bool Ready() const { return context && ui && why.empty(); }
};

/// The buttons of a state that a player sees now.
std::vector<engine::ui::Button*> VisibleButtons(const engine::GameObject& root)
{
    std::vector<engine::ui::Button*> all, shown;
    root.GetComponentsInChildren<engine::ui::Button>(all, false);
    for (engine::ui::Button* b : all)
        if (b->gameObject()->activeInHierarchy()) shown.push_back(b);
    return shown;
}

bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class ScreensLook : public ResultFlow {
protected:
    static constexpr int W = 540, H = 960;

    /// Checks the layout of the state on top (or `root`) and draws the frame as `shot`.
    void Judge(const engine::GameObject& root, const std::string& shot, int expectedButtons)
    {
        SCOPED_TRACE(shot);
        std::vector<engine::ui::Button*> buttons = VisibleButtons(root);
        EXPECT_EQ(static_cast<int>(buttons.size()), expectedButtons);
        for (size_t i = 0; i < buttons.size(); ++i) {
            auto* rect = buttons[i]->GetComponent<engine::ui::RectTransform>();
            engine::ui::Rect r = rect->ScreenRect();
            const std::string& name = buttons[i]->gameObject()->name();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= W && r.y + r.height <= H) << name << " leaves the screen";
            // 44 px is about the smallest a finger hits reliably on a phone of this size.
            EXPECT_GE(std::min(r.width, r.height), 44) << name << " is too small to press";
            EXPECT_TRUE(testing_support::TapWouldReach(scene(), root, name))
                << name << " is covered by " << NameOf(testing_support::WhatATapReaches(scene(), r.center()));
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(Overlap(r, buttons[j]->GetComponent<engine::ui::RectTransform>()->ScreenRect()))
                    << name << " overlaps " << buttons[j]->gameObject()->name();
        }
        Draw(shot);
    }

    void Draw(const std::string& shot)
    {
        Painter& painter = Painter::Get();
        if (!painter.Ready()) return;  // the layout checks above stand on their own
        painter.context->MakeCurrent();
        engine::render::OffscreenTarget target;
        ASSERT_TRUE(target.Resize(W, H, 4));
        target.Bind();
        // The pale floor of the board, which the 3D pass draws under the popups in the game.
        glClearColor(0.93f, 0.91f, 1.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        painter.ui->Draw(scene(), W, H);
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(target.ReadPixels(rgba));
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        // Something is drawn over the floor in the middle of the screen.
        const size_t mid = (static_cast<size_t>(H / 2) * W + W / 2) * 4;
        EXPECT_FALSE(rgba[mid] == 237 && rgba[mid + 1] == 232 && rgba[mid + 2] == 255) << "nothing drawn in the middle";
        if (const char* dir = std::getenv("DUO_SCREENS_PNG")) {
            EXPECT_TRUE(engine::render::WritePng(std::string(dir) + "/" + shot + ".png", W, H, rgba));
        }
    }
    void Settle() { RunFor(1.6); }
};

TEST_F(ScreensLook, TheWonPopup)
{
    SetInt("rate", 1);
    SetInt(NewPackController::totalPackUnlockKey, 2);
    SetCoins(1250);
    OpenClearAfterWinning(5, 12);
    SetInt(NewPackController::levelProgressUnlockPackKey, 3);
    manager->ExitPopUpAll();
    RunFor(0.5);
    manager->LoadPopup("Clear", false, true, false);
    Settle();
    Judge(*StateObject("Clear"), "clear", 2);
}

TEST_F(ScreensLook, TheWonPopupWithAChestReady)
{
    SetInt("rate", 1);
    GameData::IncreaseStarChestProgress(1000);
    OpenClearAfterWinning(5, 7);
    Judge(*StateObject("Clear"), "clear_chest_ready", 1);
}

TEST_F(ScreensLook, TheTimeUpPopupOnBothFaces)
{
    SetCoins(1250);
    TimeUpOn(5, 12);
    Settle();
    Judge(*StateObject("TimeUp"), "timeup_clock", 3);
    Tap("TimeUp", "NoThanks");
    Settle();
    Judge(*StateObject("TimeUp"), "timeup_stars", 3);
}

TEST_F(ScreensLook, TheFailedPopupWithHomeAndWithEachSkip)
{
    struct Case {
        const char* shot;
        int option;
    };
    StartLevel(5);
    for (auto c : {Case{"fail_home", 0}, Case{"fail_skip_video", 3}, Case{"fail_skip_coins", 2}}) {
        PlayerFailData& fails = gm->PlayerFailData();
        fails.failValue = 1;
        fails.optionSkipLevel = c.option;
        clock->Init(0.3f, 300);
        ASSERT_TRUE(WaitForPopup("TimeUp"));
        Tap("TimeUp", "NoThanks");
        Settle();
        Judge(*StateObject("Fail"), c.shot, 2);
        Tap("Fail", "Restart", 1.0);
        ASSERT_TRUE(engine->RunUntil([&] { return !gm->isSpawning; }, 10));
    }
}

TEST_F(ScreensLook, ThePreLevelPopupInBothModes)
{
    Tap("Home", "Play");
    Settle();
    Judge(*StateObject("Prebooster"), "prebooster", 2);
    Tap("Prebooster", "Close");
    StartLevel(5);
    gm->OnFailed();
    manager->StatePrebooster->SetIsPlay(false);
    manager->LoadPopup("Prebooster", false, true, false);
    Settle();
    Judge(*StateObject("Prebooster"), "prebooster_restart", 1);
}

TEST_F(ScreensLook, TheBuyBoosterPopup)
{
    SetCoins(1250);
    StartLevel(5);
    manager->StateBuyBooster->SetUpData(Constant::FREEZE_PRICE, Constant::FREEZE_AMOUNT,
                                        BoosterInfo::Of(StateBuyBooster::Booster::freeze), [] {});
    manager->LoadPopup("BuyBooster", false, true, true);
    Settle();
    Judge(*StateObject("BuyBooster"), "buybooster", 2);
}

TEST_F(ScreensLook, TheHomeScreenWithTheCoinDisplay)
{
    SetCoins(1250);
    Settle();
    Judge(*StateObject("Home"), "home", 8);
}

// [SECTION] The home screen with everything on it, and the chest popups

class HomeLook : public ScreensLook {
protected:
    /// Back on the home screen with the store as it is now.
    void ReenterHome()
    {
        manager->LoadState("Game");
        RunFor(0.5);
        manager->LoadState("Home");
        Settle();
    }
};

TEST_F(HomeLook, EveryButtonWithADueChestAndTheOffersCountingDown)
{
    SetCoins(1250);
    FirebaseRemoteConfigMgr::eventOffer = "3/6/2025 11:59:59 PM,Spring";
    SetInt("PiggyBankProgress", 150);
    SetInt("LevelChestReward", 2);
    SetInt("StarChestProgress", 1000);
    GameData::ForceUpdateLevel(6);
    ReenterHome();
    ASSERT_EQ(Top(), "Home");
    Judge(*StateObject("Home"), "home_full", 10);
}

TEST_F(HomeLook, TheChestPopupWithTheBonusOnOfferAndAfterIt)
{
    FirebaseRemoteConfigMgr::BonusRewardChest = true;
    StartAds();
    RewardReady(false);
    SetCoins(300);
    SetInt("LevelChestReward", 1);
    GameData::ForceUpdateLevel(24);
    ReenterHome();
    Tap("Home", "ButtonLevelChest", 1.2);
    ASSERT_EQ(Top(), "OpenChest");
    Judge(*StateObject("OpenChest"), "chest_bonus_grey", 2);

    RewardReady(true);
    RunFrames(2);
    Judge(*StateObject("OpenChest"), "chest_bonus", 2);
    Tap("OpenChest", "BonusReward", 0.1);
    adapter->FinishReward(true);
    RunFor(0.35);
    Draw("chest_doubling");
    Settle();
    Judge(*StateObject("OpenChest"), "chest_doubled", 1);
    Tap("OpenChest", "Claim", 0.6);
    Draw("chest_claim_coins");
}

TEST_F(HomeLook, TheChestDetails)
{
    SetInt("LevelChestReward", 2);
    SetInt("StarChestProgress", 350);
    ReenterHome();
    Tap("Home", "ButtonLevelChest");
    Settle();
    Judge(*StateObject("ChestDetail"), "chest_details_level", 2);
    Tap("ChestDetail", "OK");
    Tap("Home", "ButtonStarChest");
    Settle();
    Judge(*StateObject("ChestDetail"), "chest_details_star", 2);
}

// [SECTION] Before the board: loading and the splash

class StartLook : public ScreensLook {};

TEST_F(StartLook, TheLoadingScreenHalfWay)
{
    // A fresh loading screen on the same scene: the board's screens are hidden for it.
    for (GameState* s : manager->states) s->SetLayerVisible(false);
    manager->coinDisplay->SetActive(false);
    StateLoading* loading = layout::BuildLoading(scene());
    loading->gameObject()->SetActive(true);
    loading->Init();
    loading->SetLayerVisible(true);
    loading->current = loading->time / 2;
    RunFrame();
    EXPECT_EQ(loading->loadingText->text(), "50%");
    EXPECT_NEAR(loading->loadingImage->fillAmount(), 0.5f, 0.02f);
    Judge(*loading->gameObject(), "loading", 0);
}

TEST_F(StartLook, TheLoadingScreenWithItsNoticeThatProgressWillNotBeSaved)
{
    for (GameState* s : manager->states) s->SetLayerVisible(false);
    manager->coinDisplay->SetActive(false);
    StateLoading* loading = layout::BuildLoading(scene());
    loading->gameObject()->SetActive(true);
    loading->Init();
    loading->SetLayerVisible(true);
    loading->saveNoticeText->SetText("Progress will not be saved: the data folder is read-only");
    loading->saveNotice->SetActive(true);
    RunFrame();
    // The notice keeps clear of the bar and its percentage, and stays on the screen.
    const engine::ui::Rect notice = loading->saveNotice->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    const engine::ui::Rect percent = loading->loadingText->rectTransform()->ScreenRect();
    EXPECT_FALSE(Overlap(notice, percent));
    EXPECT_TRUE(notice.x >= 0 && notice.y >= 0 && notice.x + notice.width <= W && notice.y + notice.height <= H);
    Judge(*loading->gameObject(), "loading_save_notice", 0);
}

TEST_F(StartLook, TheFirstLaunchPanel)
{
    for (GameState* s : manager->states) s->SetLayerVisible(false);
    manager->coinDisplay->SetActive(false);
    auto* loader = scene().CreateGameObject("SceneLoader")->AddComponent<SceneLoader>();
    layout::BuildSplash(scene(), *loader);
    RunFrame();
    ASSERT_NE(loader->firstSplashPanel, nullptr);
    Judge(*loader->firstSplashPanel, "first_launch", 1);
}

}  // namespace
}  // namespace screens_tests

namespace screens_tests {
namespace {

// [SECTION] The shop and the piggy bank

TEST_F(HomeLook, TheShopAndItsConfirmation)
{
    SetCoins(1250);
    ReenterHome();
    Tap("Home", "Shop");
    Settle();
    ASSERT_EQ(Top(), "Shop");
    // Close, free coins, video, the beginner pack, the special offer's double pack and eleven
    // bundles and packs.
    Judge(*StateObject("Shop"), "shop", 16);
    auto* shop = StateObject("Shop");
    testing_support::FindByName(*shop, "ConfirmText")->GetComponent<engine::ui::Text>()->SetText("Buy Mega Bundle for $19.99?");
    testing_support::FindByName(*shop, "ConfirmPurchase")->SetActive(true);
    RunFrame();
    Draw("shop_confirm");
}

TEST_F(HomeLook, ThePiggyBankPopupBuyableAndNot)
{
    SetInt("PiggyBankProgress", 450);
    GameData::ForceUpdateLevel(6);
    TimeFromEventHelper::OnEventExecute(StateHome::AutoShowPiggyBank);
    ReenterHome();
    Tap("Home", "ButtonPiggyBank");
    Settle();
    ASSERT_EQ(Top(), "StatePiggyBank");
    Judge(*StateObject("StatePiggyBank"), "shop_piggy_buyable", 2);
    Tap("StatePiggyBank", "Close");
    SetInt("PiggyBankProgress", 150);
    Tap("Home", "ButtonPiggyBank");
    Settle();
    Judge(*StateObject("StatePiggyBank"), "shop_piggy_short", 2);
}

}  // namespace
}  // namespace screens_tests

namespace screens_tests {
namespace {

// [SECTION] The offers, the shop button's badge and the piggy-bank banner

TEST_F(HomeLook, TheSpecialOfferWithEachDoublePack)
{
    SetCoins(1250);
    ReenterHome();
    Tap("Home", "ButtonSpecialOffer");
    Settle();
    ASSERT_EQ(Top(), "StateSpecialOffer");
    // Close and the buy button.
    Judge(*StateObject("StateSpecialOffer"), "offer_special_coins", 2);
    Tap("StateSpecialOffer", "Close");
    SpecialOfferController::instance()->ResetSepecialOffer();
    Tap("Home", "ButtonSpecialOffer");
    Settle();
    Judge(*StateObject("StateSpecialOffer"), "offer_special_boosters", 2);
}

TEST_F(HomeLook, TheEventOfferWithOnePackBought)
{
    SetCoins(1250);
    FirebaseRemoteConfigMgr::eventOffer = "3/6/2025 11:59:59 PM,Spring";
    SetInt("3/6/2025 11:59:59 PM,Spring", 1);
    GameData::ForceUpdateLevel(6);
    ReenterHome();
    Tap("Home", "ButtonEventOffer");
    Settle();
    ASSERT_EQ(Top(), "StateEventOffer");
    // The locked pack's price stays under its lock, so only Close and the active pack's price
    // can be pressed (the layout check of Judge would count the locked one).
    engine::GameObject* offer = StateObject("StateEventOffer");
    EXPECT_TRUE(testing_support::TapWouldReach(scene(), *offer, "Close"));
    EXPECT_TRUE(testing_support::TapWouldReach(scene(), *testing_support::FindByName(*offer, "Pack2"), "Buy"));
    EXPECT_FALSE(testing_support::TapWouldReach(scene(), *testing_support::FindByName(*offer, "Pack3"), "Buy"));
    Draw("offer_event");
}

TEST_F(HomeLook, TheShopButtonsBadgeWhileFreeCoinsWait)
{
    SetCoins(1250);
    ReenterHome();
    ASSERT_TRUE(Shown("Home", "FreeCoinBadge"));
    Draw("home_free_coin_badge");
}

TEST_F(ScreensLook, TheTimeUpPopupWithThePiggyBankBanner)
{
    SetCoins(1250);
    SetInt("PiggyBankProgress", 450);
    FirebaseRemoteConfigMgr::PiggyBanner = true;
    TimeUpOn(5, 12);
    Settle();
    ASSERT_TRUE(Shown("TimeUp", "PiggyBanner"));
    // The three of the popup and the banner's buy button.
    Judge(*StateObject("TimeUp"), "timeup_piggy_banner", 4);
}

}  // namespace
}  // namespace screens_tests
