/*
 * Plays a timed show of ten coins flying into the bank or bouncing off it. OnEnter books the
 * level's gain first, so the show only changes the display. One sequence, tagged with this popup,
 * launches the coins, times the beats and finally moves on to the next popup. Each coin comes from
 * the pool, is listed in _flying while in the air, and goes back through either Release or
 * StopSequence; that list decides whether a coin is still the popup's to return.
 */
#include "economy/StatePiggyBankAnimation.h"

#include <algorithm>
#include <string>

#include "board/BoardFeedback.h"
#include "economy/PiggyBankController.h"
#include "engine/core/Log.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GPoolManager.h"
#include "screens/StateManager.h"

using engine::Vec2;
using engine::Vec3;
using engine::tween::CatmullRomPath;
using engine::tween::DOTween;
using engine::tween::Ease;

namespace {

// Times of the sequences, real seconds from their start.
constexpr float COIN_SPACING = 0.2f;
// Counted from a coin's launch. In the filling flight the beat comes 0.15 s before the path ends,
// as the coin drops in; for a full bank it matches the end of the first leg, when the coin hits
// the pig.
constexpr float FILL_BEAT_DELAY = 0.65f;
constexpr float FULL_BEAT_DELAY = 0.8f;
constexpr float FLIGHT_SECONDS = 0.8f;
// The curve's middle rises this many reference pixels (1080 wide) above the straight line.
constexpr float ARC_RISE = 250;
constexpr float PULSE = 0.06f;
constexpr float PULSE_SECONDS = 0.15f;

}  // namespace

// [SECTION] Entering and leaving

void StatePiggyBankAnimation::OnEnter(bool isAnim)
{
    _shown = true;
    StopSequence();
    // Read before the gain is added: a level that fills the bank still plays the filling sequence,
    // and FULL shows from the next entry on.
    const bool full = PiggyBankController::IsFull();
    if (full) {
        if (PiggyQuantity) PiggyQuantity->SetText(FULL_TEXT);
    } else {
        // The last beat shows quantityFrom + 10 × 5, so LEVEL_GAIN has to equal FLYING_COINS ×
        // COINS_PER_BEAT for the count to end on the real content.
        PiggyBankController::IncreaseProgress(PiggyBankController::LEVEL_GAIN);
        // From the new content less a level's gain, also when the cap cut the gain short: the
        // count then ends on the cap.
        quantityFrom = PiggyBankController::GetPiggybankProgress() - PiggyBankController::LEVEL_GAIN;
        if (PiggyQuantity) PiggyQuantity->SetText(std::to_string(quantityFrom));
    }
    RunSequence(full);
    if (_canvasGroup) _canvasGroup->SetAlpha(1);
    GameState::OnEnter(isAnim);
}

void StatePiggyBankAnimation::OnExit(bool isAnim)
{
    _shown = false;
    StopSequence();
    GameState::OnExit(isAnim);
}

void StatePiggyBankAnimation::StopSequence()
{
    // This stops the launches and beats only; coin tweens have their own transform as target and
    // are killed one by one below.
    DOTween::Kill(engine::tween::TweenId(this));
    // Coins still in the air go back now: the next entry starts with an empty sky.
    std::vector<engine::GameObject*> flying;
    // Emptying the list first means a Release arriving during the loop finds nothing and cannot
    // return a coin twice.
    flying.swap(_flying);
    for (engine::GameObject* coin : flying) {
        // Without this the tween would go on moving a coin that the pool may already have handed
        // out again.
        engine::tween::DOKill(coin->transform());
        AFramework::GPoolManager::instance()->Despawn(coin);
    }
}

// [SECTION] The sequences

void StatePiggyBankAnimation::RunSequence(bool full)
{
    auto sequence = DOTween::Sequence();
    const float beatDelay = full ? FULL_BEAT_DELAY : FILL_BEAT_DELAY;
    // Coin i starts at i × 0.2 s: the third (i = 2) starts at 0.4 s and has its filling beat at
    // 1.05 s. The tenth starts at 1.8 s and beats at 2.45 s, or at 2.6 s when full, both before
    // the sequence ends.
    for (int i = 0; i < FLYING_COINS; ++i) {
        const float at = static_cast<float>(i) * COIN_SPACING;
        sequence.InsertCallback(at, [this, full] { full ? BounceOff() : FlyIn(); });
        sequence.InsertCallback(at + beatDelay, [this, i, full] { Beat(i + 1, full); });
    }
    // The last bouncing coin would need until 3.4 s, so closing at 3.2 s can leave it in the air
    // for StopSequence to take back. Exit comes before load because ExitPopUp names no popup and
    // must meet this one, not its successor.
    sequence.InsertCallback(SEQUENCE_SECONDS, [] {
        StateManager* sm = StateManager::Find();
        if (!sm) return;
        sm->ExitPopUp(true, true, true);
        sm->LoadPopup("StarMultiple", false, true, false);
    });
    // SetUpdate(true) runs the sequence on unscaled time, the id lets StopSequence find it, and
    // the link ends it with this object, which its callbacks use.
    sequence.SetUpdate(true).SetId(engine::tween::TweenId(this)).SetLink(this);
}

// The number is computed from n, not added up: from 100, the third beat shows 115.
void StatePiggyBankAnimation::Beat(int n, bool full)
{
    if (PiggyQuantity) PiggyQuantity->SetText(full ? std::string(FULL_TEXT) : std::to_string(quantityFrom + COINS_PER_BEAT * n));
    // Finishing a running pulse brings the part back to its resting scale. A late frame can bunch
    // beats closer than the 0.15 s pulse, and a new punch would then start from a swollen scale.
    for (engine::ui::RectTransform* part : {Front, Back, CoinTextHolder})
        if (part) engine::tween::DOComplete(part->transform());
    BoardFeedback::Current().PlayEffect(full ? "Button Click" : "Pick Coin 3", 1);
    for (engine::ui::RectTransform* part : {Front, Back, CoinTextHolder})
        if (part) engine::tween::DOPunchScale(part->transform(), {PULSE, PULSE, PULSE}, PULSE_SECONDS, 1, 1);
}

Vec3 StatePiggyBankAnimation::RaisedMidpoint(Vec2 a, Vec2 b)
{
    // In the layout's units of the 1080-wide reference: ARC_RISE of them is ARC_RISE × (screen
    // width / 1080) pixels.
    const Vec2 mid = (a + b) * 0.5f;
    // For a = (0, 0) and b = (400, 100) this gives (200, 300).
    return {mid.x, mid.y + ARC_RISE, 0};
}

engine::ui::RectTransform* StatePiggyBankAnimation::CoinSpace() const
{
    engine::GameObject* parent = CoinEffectParent ? CoinEffectParent : gameObject();
    return parent->GetComponent<engine::ui::RectTransform>();
}

Vec2 StatePiggyBankAnimation::PointOf(const engine::ui::RectTransform* mark) const
{
    // Coins fly in the local space of their parent, so a panel still zooming in carries them along.
    Vec2 local = mark->screenPosition();
    if (engine::ui::RectTransform* space = CoinSpace()) space->ScreenPointToLocalPoint(mark->screenPosition(), local);
    return local;
}

engine::GameObject* StatePiggyBankAnimation::SpawnCoin()
{
    // InsidePB and RightBorder are not required here, because the flights have substitutes for
    // them.
    if (!Coin || !LeftBorder || !OutsidePB) {
        engine::Log::Warning("Piggy bank animation: no coin template or no path for it; no coin flies");
        return nullptr;
    }
    engine::GameObject* coin = AFramework::GPoolManager::instance()->Spawn(Coin);
    if (!coin) return nullptr;
    engine::GameObject* parent = CoinEffectParent ? CoinEffectParent : gameObject();
    coin->transform().SetParent(&parent->transform(), false);
    coin->SetActive(true);
    // A pooled coin may keep the scale, anchors and position of its last use, so all are set anew.
    coin->transform().SetLocalScale({1, 1, 1});
    auto* rect = coin->GetComponent<engine::ui::RectTransform>();
    if (!rect) rect = coin->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetAnchoredPosition(PointOf(LeftBorder));
    _flying.push_back(coin);
    return coin;
}

void StatePiggyBankAnimation::Release(engine::GameObject* coin)
{
    auto it = std::find(_flying.begin(), _flying.end(), coin);
    if (it == _flying.end()) return;  // taken back already, when the popup closed
    _flying.erase(it);
    AFramework::GPoolManager::instance()->Despawn(coin);
}

namespace {

/// Moves a coin along a path over seconds (in its parent's space, about the parent's middle), its
/// position following the eased distance.
engine::tween::Tweener<float> AlongPath(engine::GameObject* coin, CatmullRomPath path, float seconds, Ease ease)
{
    auto* rect = coin->GetComponent<engine::ui::RectTransform>();
    auto progress = std::make_shared<float>(0.0f);
    // Getter and setter share one progress value on the heap, and the path is copied in, because
    // the tween outlives this call.
    auto tween = DOTween::To([progress] { return *progress; },
                             [progress, rect, path](float f) {
                                 *progress = f;
                                 const Vec3 p = path.PointAtFraction(f);
                                 rect->SetAnchoredPosition({p.x, p.y});
                             },
                             1.0f, seconds);
    // The target is what lets DOKill on the coin's transform find this tween.
    tween.SetEase(ease).SetTarget(&coin->transform());
    return tween;
}

}  // namespace

void StatePiggyBankAnimation::FlyIn()
{
    engine::GameObject* coin = SpawnCoin();
    if (!coin) return;
    const Vec2 from = PointOf(LeftBorder), over = PointOf(OutsidePB);
    // Without an inside marker the path ends at the slot.
    const Vec2 inside = InsidePB ? PointOf(InsidePB) : over;
    CatmullRomPath path({{from.x, from.y, 0}, RaisedMidpoint(from, over), {over.x, over.y, 0}, {inside.x, inside.y, 0}});
    AlongPath(coin, std::move(path), FLIGHT_SECONDS, Ease::OutSine).OnComplete([this, coin] { Release(coin); });
}

void StatePiggyBankAnimation::BounceOff()
{
    engine::GameObject* coin = SpawnCoin();
    if (!coin) return;
    const Vec2 from = PointOf(LeftBorder), over = PointOf(OutsidePB);
    // Without a right marker the start is mirrored across the slot: from x = -300 with the slot at
    // 0, the coin leaves at 300, at its starting height.
    const Vec2 away = RightBorder ? PointOf(RightBorder) : Vec2{from.x + 2 * (over.x - from.x), from.y};
    // Two separate legs allow two eases: the coin speeds up towards the pig and slows down after
    // the bounce, 1.6 s in all.
    CatmullRomPath in({{from.x, from.y, 0}, RaisedMidpoint(from, over), {over.x, over.y, 0}});
    CatmullRomPath out({{over.x, over.y, 0}, RaisedMidpoint(over, away), {away.x, away.y, 0}});
    engine::WeakRef<StatePiggyBankAnimation> self = this;
    AlongPath(coin, std::move(in), FLIGHT_SECONDS, Ease::InSine).OnComplete([self, coin, out] {
        StatePiggyBankAnimation* popup = self.Get();
        // The weak reference covers a destroyed popup, the list a coin already returned to the
        // pool; in both cases the second leg must not start.
        if (!popup || std::find(popup->_flying.begin(), popup->_flying.end(), coin) == popup->_flying.end()) return;
        AlongPath(coin, out, FLIGHT_SECONDS, Ease::OutQuad).OnComplete([self, coin] {
            if (StatePiggyBankAnimation* p = self.Get()) p->Release(coin);
        });
    });
}
