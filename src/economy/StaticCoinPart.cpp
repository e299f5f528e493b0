#include "economy/StaticCoinPart.h"

#include <algorithm>
#include <string>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/AudioSystem.h"
#include "framework/GPoolManager.h"
#include "framework/UIShiny.h"
#include "framework/VibrateManager.h"
#include "screens/StateManager.h"

namespace {

constexpr float FIRST_WAIT = 0.1f;          // before the coins appear
constexpr float COUNT_AFTER_COINS = 0.7f;   // from the burst to the count: the last coins still fly
constexpr float SCATTER_SECONDS = 0.3f;
constexpr float FLY_SECONDS = 0.5f;
constexpr float FLY_STAGGER = 0.02f;        // seconds between the coins' departures

/// The scene's state machine, never made for the occasion (a made one would have no screens).
StateManager* States()
{
    if (StateManager::IsInstanceValid()) return StateManager::instance();
    engine::Scene* scene = engine::Scene::ActivePtr();
    return scene ? scene->FindObjectOfType<StateManager>() : nullptr;
}

void LowerShield()
{
    if (StateManager* states = States()) states->DisableShield();
}

}  // namespace

// [SECTION] Balance display

void StaticCoinPart::Awake() { UpdateUI(); }

void StaticCoinPart::OnEnable()
{
    if (!_subscribed) {
        _gemToken = GameData::OnGemCountChanged.Subscribe([this] { UpdateUI(); });
        _subscribed = true;
    }
    UpdateUI();  // changes made while hidden were not shown
}

void StaticCoinPart::OnDisable()
{
    if (_subscribed) GameData::OnGemCountChanged.Unsubscribe(_gemToken);
    _subscribed = false;
}

void StaticCoinPart::UpdateUI()
{
    if (_ableToChange) UpdateCoinQuantity();
}

void StaticCoinPart::UpdateCoinQuantity() { SetCoinQuantity(GameData::GetGem()); }

void StaticCoinPart::SetCoinQuantity(int volume)
{
    if (amount) amount->SetText(std::to_string(volume));
}

void StaticCoinPart::ToShop()
{
    StateManager* states = States();
    if (!states) {
        engine::Log::Warning("StaticCoinPart: no state machine to open the shop");
        return;
    }
    states->LoadPopup("Shop", true, true, true);
}

// [SECTION] Animations

void StaticCoinPart::AnimateChangeGem(int volume, bool addCoinBeforeAnimation, std::function<void()> callBack)
{
    if (StateManager* states = States()) states->EnableShield();
    if (addCoinBeforeAnimation) {
        _ableToChange = false;  // before the store changes, so its notice leaves the number alone
        GameData::IncreaseGem(volume);
    }
    ++_running;
    engine::WeakRef<StaticCoinPart> self = this;
    // No owner: hiding the counter (a popup closing its coin display) must not cut the sequence
    // short, since its end lowers the shield and runs the caller's follow-up.
    if (volume < 0)
        engine::StartRoutine(nullptr, C_Decrease(self, volume, std::move(callBack)));
    else
        engine::StartRoutine(nullptr, C_Increase(self, volume, std::move(callBack)));
}

engine::Routine StaticCoinPart::C_Increase(engine::WeakRef<StaticCoinPart> self, int volume,
                                           std::function<void()> callBack)
{
    co_await engine::WaitForSecondsRealtime(FIRST_WAIT);
    if (StaticCoinPart* part = self.Get()) part->LaunchCoins(volume);
    co_await engine::WaitForSecondsRealtime(COUNT_AFTER_COINS);
    if (self.Get()) AFramework::AudioSystem::instance.playEffect(COIN_SOUND, 1);
    co_await C_Count(self, GameData::GetGem() - volume, volume);
    Finish(self, true, callBack);
}

engine::Routine StaticCoinPart::C_Decrease(engine::WeakRef<StaticCoinPart> self, int volume,
                                           std::function<void()> callBack)
{
    co_await C_Count(self, GameData::GetGem() - volume, volume);
    Finish(self, false, callBack);
}

engine::Routine StaticCoinPart::C_Count(engine::WeakRef<StaticCoinPart> self, int start, int volume)
{
    // One value per frame on real time, the first frame showing the start.
    float timer = 0;
    while (timer < COUNT_SECONDS) {
        if (StaticCoinPart* part = self.Get())
            part->SetCoinQuantity(static_cast<int>(
                static_cast<float>(start) + static_cast<float>(volume) * std::clamp(timer / COUNT_SECONDS, 0.0f, 1.0f)));
        co_await engine::NextFrame();
        timer += engine::Time::Current().unscaledDeltaTime;
    }
}

void StaticCoinPart::Finish(engine::WeakRef<StaticCoinPart> self, bool shine, const std::function<void()>& callBack)
{
    StaticCoinPart* part = self.Get();
    if (part) {
        part->UpdateCoinQuantity();
        if (shine && part->coinShiny) part->coinShiny->Play(SHINE_SECONDS);
        part->_ableToChange = true;
        --part->_running;
    }
    // A destroyed counter took its screens with it: their follow-up has nothing left to act on.
    if (part && callBack) callBack();
    LowerShield();
}

void StaticCoinPart::LaunchCoins(int volume)
{
    const int count = std::min(volume, MAX_FLYING_COINS);
    if (count <= 0) return;
    if (!target || !parent) {
        engine::Log::Warning(engine::Log::Format("StaticCoinPart on '", name(), "' has no ", target ? "parent" : "target",
                                                 " for flying coins; the number counts up alone"));
        return;
    }
    AFramework::GPoolManager* pool = AFramework::GPoolManager::instance();
    if (!pool) return;
    const engine::Vec2 landing = target->screenPosition();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* coin = pool->Spawn(target->gameObject());
        if (!coin) return;
        coin->transform().SetParent(&parent->transform(), false);
        coin->transform().SetLocalScale({1, 1, 1});
        auto* rect = coin->GetComponent<engine::ui::RectTransform>();
        if (!rect) {
            pool->Despawn(coin);
            return;
        }
        rect->SetAnchoredPosition({0, 0});
        using namespace engine::tween;
        const engine::Vec2 scatter{static_cast<float>(engine::Random::Range(-SCATTER, SCATTER)),
                                   static_cast<float>(engine::Random::Range(-SCATTER, SCATTER))};
        DOAnchorPos(*rect, scatter, SCATTER_SECONDS);
        // The icon's place on screen: the coins fly to it wherever the container sits.
        DOTween::To([rect] { return rect->screenPosition(); }, [rect](engine::Vec2 p) { rect->SetScreenPosition(p); },
                    landing, FLY_SECONDS)
            .SetDelay(SCATTER_SECONDS + FLY_STAGGER * static_cast<float>(i))
            .SetEase(Ease::InBack)
            .SetTarget(rect)
            .OnComplete([coin] {
                if (AFramework::VibrateManager* v = AFramework::VibrateManager::instance())
                    v->Haptic(AFramework::HapticTypes::LightImpact);
                if (AFramework::GPoolManager* p = AFramework::GPoolManager::instance()) p->Despawn(coin);
            });
    }
}
