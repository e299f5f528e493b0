// The coin counter on the headless engine: a canvas at the reference resolution, the state
// machine's touch shield, and a counter (icon, balance, shine, burst container) registered with
// the shared registry through its linker, the way a screen carries it.
#pragma once

#include <string>
#include <vector>

#include "data/GameData.h"
#include "economy/GameServiceHub.h"
#include "economy/GameServiceLinker.h"
#include "economy/StaticCoinPart.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/AudioSystem.h"
#include "framework/GPoolManager.h"
#include "framework/UIShiny.h"
#include "harness/HeadlessEngine.h"
#include "screens/StateManager.h"

// Builds the whole scene afresh for each test, so a test can hide or destroy the counter freely.
// The counter is made last, when the canvas it sits on and the shield its animations raise already
// exist.
class CoinCounterTest : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        // Positions are laid out for this size; TearDown puts 540 x 960 back for the tests that
        // follow.
        engine::Screen::SetSize(1080, 1920);
        canvas = scene().CreateGameObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        MakeStateManager();
        RunFrame();  // the first frame has no length: start the clock before timing anything
        AFramework::AudioSystem::instance.Init();
        // The pulse counts are static, so counts from an earlier test would otherwise add to this
        // one's.
        engine::Haptics::ResetCounts();
        counter = MakeCounter("CoinBar");
    }
    void TearDown() override
    {
        // Stops sounds still playing, so that they do not reach into the next test.
        engine::Audio::StopAll();
        HeadlessEngineTest::TearDown();
        engine::Screen::SetSize(540, 960);
    }

    // The host stays inactive while the component is added and its fields are filled, and is
    // activated last. The state manager therefore starts with its shield and popups in place.
    void MakeStateManager()
    {
        engine::GameObject* host = scene().CreateGameObject("StateManager");
        host->SetActive(false);
        states = host->AddComponent<StateManager>();
        engine::GameObject* layer = scene().CreateGameObject("ShieldLayer");
        // A high sorting order puts the shield above the canvas that holds the counter.
        layer->AddComponent<engine::ui::Canvas>()->sortingOrder = 100;
        auto* shield = scene().CreateGameObject("Shield", layer)->AddComponent<engine::ui::RectTransform>();
        shield->Stretch();
        states->Shield = shield->gameObject()->AddComponent<engine::ui::Image>();
        // Fully transparent: the shield is there to catch touches, not to be seen.
        states->Shield->SetColor({0, 0, 0, 0});
        engine::GameObject* shop = scene().CreateGameObject("Shop");
        shop->AddComponent<engine::ui::Canvas>();
        // One popup is enough: it is the one the counter's button opens.
        states->popups = {shop->AddComponent<GameState>()};
        host->SetActive(true);  // no screens: it starts with the shield down
    }

    /// A counter at the top right of the screen, coins bursting from the middle.
    StaticCoinPart* MakeCounter(const char* name)
    {
        engine::GameObject* bar = scene().CreateGameObject(name, canvas);
        // Inactive until the part and its linker are both complete. Activating the bar is what
        // registers the counter, so a second call tries to register a second one.
        bar->SetActive(false);
        auto* barRect = bar->AddComponent<engine::ui::RectTransform>();
        // Anchored to the top right corner, with the offset pointing inwards: 250 to the left and
        // 100 down.
        barRect->SetAnchors({1, 1}, {1, 1});
        barRect->SetAnchoredPosition({-250, -100});
        barRect->SetSizeDelta({400, 100});
        auto* icon = scene().CreateGameObject("Coin", bar)->AddComponent<engine::ui::RectTransform>();
        icon->SetAnchoredPosition({-140, 0});
        icon->SetSizeDelta({90, 90});
        icon->gameObject()->AddComponent<engine::ui::Image>()->sprite = "coin";
        auto* shine = scene().CreateGameObject("Shine", bar)->AddComponent<engine::ui::RectTransform>();
        shine->SetAnchoredPosition({-140, 0});
        shine->SetSizeDelta({60, 60});
        auto* glow = shine->gameObject()->AddComponent<engine::ui::Image>();
        glow->sprite = "glow";
        // The glow lies over the icon and must not take touches meant for what is below it.
        glow->raycastTarget = false;
        auto* text = scene().CreateGameObject("Amount", bar)->AddComponent<engine::ui::RectTransform>();
        text->SetSizeDelta({200, 80});
        // The burst container hangs under the canvas, not under the bar, so flying coins and the
        // icon have different parents and their anchored positions cannot be compared directly.
        auto* burst = scene().CreateGameObject("Burst", canvas)->AddComponent<engine::ui::RectTransform>();
        burst->SetAnchoredPosition({0, -200});

        auto* part = bar->AddComponent<StaticCoinPart>();
        part->amount = text->gameObject()->AddComponent<engine::ui::Text>();
        // The icon is both the place where the coins land and the object they are copied from,
        // which is why FlyingCoins looks up its pool.
        part->target = icon;
        part->parent = burst;
        part->coinShiny = shine->gameObject()->AddComponent<AFramework::UIShiny>();
        bar->AddComponent<GameServiceLinker>();
        bar->SetActive(true);
        return part;
    }

    std::string Shown() const { return counter->amount->text(); }
    // Works because the counter writes plain digits; a separator would cut the number short.
    int ShownNumber() const { return std::stoi(Shown()); }
    /// Coins in flight: copies of the icon out of the pool.
    int FlyingCoins() const
    {
        // Neither the pool manager nor the icon's pool has to exist before the first flight, and
        // both cases count as no coins.
        auto* pool = AFramework::GPoolManager::IsInstanceValid()
                         ? AFramework::GPoolManager::instance()->FindPool(counter->target->gameObject())
                         : nullptr;
        return pool ? static_cast<int>(pool->SpawnedCount()) : 0;
    }
    // Counts the audio slots that hold a clip of this name at the moment, skipping empty ones. It
    // is not a total since the start, so a test that expects zero first lets earlier sounds run
    // out.
    static int Sounds(const std::string& name)
    {
        int n = 0;
        for (auto& r : AFramework::AudioSystem::instance.sfxs)
            if (r.Get() && r.Get()->name() == name) ++n;
        return n;
    }
    bool Shielded() const { return states->IsShieldRaised(); }
    // Unscaled time, so measured durations do not depend on the time scale.
    double Now() const { return engine->time().unscaledTime; }
    /// Sets the stored balance without any animation.
    static void SetBalance(int coins) { GameData::IncreaseGem(coins - GameData::GetGem()); }

    engine::GameObject* canvas = nullptr;
    StateManager* states = nullptr;
    StaticCoinPart* counter = nullptr;
    GameServiceHub& hub = GameServiceHub::Shared();
};
