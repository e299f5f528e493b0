/*
 * Draws a chest's rewards, adds them to the player's balances on entry and lets the animation
 * catch up afterwards. OnEnter resets the widgets, schedules the opening, then draws and runs the
 * grants, which fill _receiveDic, the record of this chest. A watched video adds the bonus on top
 * of that record, and the claim button just closes the popup and plays the coin count. The number
 * in _visit rises on each entry and exit, so late timers and video answers can tell that their
 * opening is over.
 */
#include "economy/StateOpenChest.h"

#include <algorithm>
#include <memory>

#include "ads/AdsManager.h"
#include "board/BoardFeedback.h"
#include "data/AnalyticsBridge.h"
#include "data/GameData.h"
#include "economy/GameServiceHub.h"
#include "economy/NumberCounter.h"
#include "economy/RewardElementOpenChest.h"
#include "economy/StaticCoinPart.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ExtensionMethods.h"
#include "screens/StateManager.h"
#include "services/FirebaseRemoteConfigMgr.h"

using AFramework::Ads::AdsManager;
using engine::Vec2;
using engine::Vec3;

namespace {

// The chest shakes, then opens and the rewards pop up.
constexpr float SHAKE_DELAY = 0.5f;
constexpr float SHAKE_SECONDS = 0.3f;
constexpr Vec3 SHAKE_PUNCH{0, -0.3f, 0};
// Falls halfway through the shake, which runs from 0.5 to 0.8 s, so the picture changes while the
// chest is moving.
constexpr float OPEN_DELAY = 0.65f;  // real time
constexpr float ROW_SECONDS = 0.2f;
constexpr const char* OPEN_SOUND = "Decide";

// Elements of the row, centre to centre.
constexpr float ELEMENT_SPACING = 250;

// Changes the stored balance alone; the record in _receiveDic and the display are left to the
// callers.
void IncreaseOf(StateOpenChest::RewardType type, int amount)
{
    using RT = StateOpenChest::RewardType;
    switch (type) {
        case RT::Coin: GameData::IncreaseGem(amount); return;
        case RT::Hint: GameData::IncreaseHint(amount); return;
        case RT::Lightning: GameData::IncreaseLightning(amount); return;
        case RT::ExtraTime: GameData::IncreaseExtraTime(amount); return;
        case RT::Freeze: GameData::IncreaseFreeze(amount); return;
    }
}

void SetShown(engine::Component* c, bool shown)
{
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

// [SECTION] The draw

StateOpenChest::Draw StateOpenChest::DrawRewards(int level)
{
    Draw d;
    // A roll of 1 gives 10 coins and a roll of 3 gives 20, so the chest is never without coins.
    d.coins = 5 * engine::Random::Range(1, 4) + 5;
    // About 40 in 100 chests from the unlock level on add one of these two. This roll and the next
    // are independent, so a chest holds one to three kinds of reward.
    if (engine::Random::Range(0.0f, 100.0f) <= 40 && level >= LEVEL_UNLOCK_CHEST_CASE3)
        d.lightningOrTime = engine::Random::Range(1, 3) == 2 ? RewardType::ExtraTime : RewardType::Lightning;
    if (engine::Random::Range(0.0f, 100.0f) <= 60)
        d.hintOrFreeze = engine::Random::Range(1, 3) == 2 ? RewardType::Freeze : RewardType::Hint;
    return d;
}

int StateOpenChest::Received(RewardType type) const
{
    // A linear search is enough, as the list has one entry per type at most. A type that was not
    // drawn reads as 0.
    for (const auto& [t, amount] : _receiveDic)
        if (t == type) return amount;
    return 0;
}

RewardElementOpenChest* StateOpenChest::ElementOf(RewardType type) const
{
    switch (type) {
        case RewardType::Coin: return CoinReward;
        case RewardType::Hint: return HintReward;
        case RewardType::Lightning: return LightningReward;
        case RewardType::ExtraTime: return ExtraTimeReward;
        case RewardType::Freeze: return FreezeReward;
    }
    return nullptr;
}

// [SECTION] Entering and leaving

void StateOpenChest::OnEnter(bool isAnim)
{
    // Kept in a local so that the delayed opening below can compare it with the number current
    // when it fires.
    const int visit = ++_visit;
    _shown = true;
    _claimed = false;
    _bonusTaken = false;
    _waitingForVideo = false;

    const bool bonus = FirebaseRemoteConfigMgr::BonusRewardChest;
    SetShown(buttonBonusReward, bonus);
    SetShown(buttonClaim, true);
    ShowClaimLook(bonus);

    for (RewardElementOpenChest* e : {CoinReward, HintReward, FreezeReward, LightningReward, ExtraTimeReward}) {
        if (!e) continue;
        // A count still running from the last opening must not write over this one's amount.
        if (e->NumberCounterEffect) e->NumberCounterEffect->UpdateText(0, 0, "+", "", false);
        e->TurnOffEffect();
        // Takes back the colour a bonus left on the element at the last opening.
        e->ChangeTextColor(engine::Color::White());
        // Hidden until Grant shows those that were drawn.
        e->gameObject()->SetActive(false);
    }
    action1 = action2 = action3 = {};
    // Must be empty before the grants run, or rewards of the last chest would appear in the row
    // and be multiplied by the bonus.
    _receiveDic.clear();
    GameState::OnEnter(isAnim);

    if (title) title->SetText(IsStarChest ? "STAR CHEST" : "LEVEL CHEST");
    if (ImageChest) {
        ImageChest->sprite = IsStarChest ? StarChestClose : LevelChestClose;
        engine::Transform& chest = ImageChest->transform();
        // A punch cut off midway leaves the chest off its size, so it is stopped and the scale
        // restored before a new one starts.
        engine::tween::DOKill(chest);
        chest.SetLocalScale({1, 1, 1});
        engine::tween::DOPunchScale(chest, SHAKE_PUNCH, SHAKE_SECONDS, 10, 1).SetDelay(SHAKE_DELAY);
    }
    if (CanvasGroupReward) {
        engine::tween::DOKill(CanvasGroupReward->transform());
        // The row is arranged right away but stays at zero size until the chest opens, so the
        // early grant does not show.
        CanvasGroupReward->transform().SetLocalScale({0, 0, 0});
    }
    engine::WeakRef<StateOpenChest> self = this;
    engine::tween::DOVirtual::DelayedCall(OPEN_DELAY, [self, visit] {
        StateOpenChest* popup = self.Get();
        // Leaving the popup within the delay, or opening it again, changes _visit; the old timer
        // then plays no sound and opens nothing.
        if (!popup || popup->_visit != visit) return;
        BoardFeedback::Current().PlayEffect(OPEN_SOUND, 1);
        if (popup->ImageChest) popup->ImageChest->sprite = IsStarChest ? popup->StarChestOpen : popup->LevelChestOpen;
        if (popup->CanvasGroupReward) engine::tween::DOScale(popup->CanvasGroupReward->transform(), 1.0f, ROW_SECONDS);
    });

    // Drawn and granted at once: the rewards are the player's even if the popup is left early.
    const Draw draw = DrawRewards(GameData::GetCurrentLevel());
    // The total this chest has added to the coin balance; the bonus raises it and the claim counts
    // it up.
    coinReward = draw.coins;
    if (CoinReward) CoinReward->ChangeTextValue("+" + std::to_string(coinReward));
    action1 = [this, coins = draw.coins] { Grant(RewardType::Coin, coins); };
    if (draw.hintOrFreeze) {
        if (RewardElementOpenChest* e = ElementOf(*draw.hintOrFreeze)) e->ChangeTextValue("+1");
        action2 = [this, type = *draw.hintOrFreeze] { Grant(type, 1); };
    }
    if (draw.lightningOrTime) {
        if (RewardElementOpenChest* e = ElementOf(*draw.lightningOrTime)) e->ChangeTextValue("+1");
        action3 = [this, type = *draw.lightningOrTime] { Grant(type, 1); };
    }
    if (CanvasGroupReward) CanvasGroupReward->SetSizeDelta(REWARD_ROW_SIZE);
    // The order of the steps is the order in _receiveDic and so the order in the row: coins first,
    // then hint or freeze, then lightning or time.
    for (const auto& step : {action1, action2, action3})
        if (step) step();
    // Has to follow the grants, since the positions depend on how many elements there are.
    ArrangeRewardRow();
}

void StateOpenChest::OnExit(bool isAnim)
{
    // Makes the pending opening and a video answer still to come belong to a past visit.
    ++_visit;
    _shown = false;
    _waitingForVideo = false;
    GameState::OnExit(isAnim);
}

// The one place where a drawn reward takes effect: balance, record and visible element change
// together. A type granted twice adds up in a single entry.
void StateOpenChest::Grant(RewardType type, int amount)
{
    IncreaseOf(type, amount);
    auto it = std::find_if(_receiveDic.begin(), _receiveDic.end(), [type](const auto& e) { return e.first == type; });
    if (it != _receiveDic.end())
        it->second += amount;
    else
        _receiveDic.emplace_back(type, amount);
    if (RewardElementOpenChest* e = ElementOf(type)) e->gameObject()->SetActive(true);
}

void StateOpenChest::ArrangeRewardRow()
{
    std::vector<engine::ui::RectTransform*> shown;
    for (const auto& [type, amount] : _receiveDic)
        if (RewardElementOpenChest* e = ElementOf(type))
            if (auto* rect = e->GetComponent<engine::ui::RectTransform>()) shown.push_back(rect);
    // Centres the row on zero: three elements stand at -250, 0 and 250, two at -125 and 125.
    const float first = -ELEMENT_SPACING * static_cast<float>(shown.size() - 1) / 2;
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->SetAnchoredPosition({first + ELEMENT_SPACING * static_cast<float>(i), shown[i]->anchoredPosition().y});
}

void StateOpenChest::ShowClaimLook(bool underlined)
{
    if (textClaimNormal) textClaimNormal->gameObject()->SetActive(!underlined);
    if (textClaimUnderline) textClaimUnderline->gameObject()->SetActive(underlined);
    // The link look hides the button's image by its alpha and leaves the button's object active,
    // because the link is the same button.
    if (buttonClaimImg) AFramework::ExtensionMethods::SetAlpha(buttonClaimImg, underlined ? 0.0f : 1.0f);
    // The link sits under the bonus button; the button alone takes the bonus button's place.
    if (buttonClaim)
        if (auto* rect = buttonClaim->GetComponent<engine::ui::RectTransform>()) {
            rect->SetAnchoredPosition(underlined ? claimLinkPos : claimButtonPos);
            rect->SetSizeDelta(underlined ? claimLinkSize : claimButtonSize);
        }
}

// [SECTION] Per frame

void StateOpenChest::Update()
{
    // Nothing to refresh once the bonus button is hidden, be it by the remote setting or after the
    // bonus was taken.
    if (!_shown || !buttonBonusReward || !buttonBonusReward->gameObject()->activeSelf()) return;
    AdsManager* ads = AdsManager::Find();
    // Asked each frame, as a video can become available or be lost while the popup is open.
    const bool available = ads && ads->IsRewardAvailable();
    buttonBonusReward->interactable = available;
    buttonBonusRewardEffect = available ? 0.0f : 1.0f;
    if (auto* image = buttonBonusReward->GetComponent<engine::ui::Image>())
        image->sprite = available ? bonusSprite : bonusGreySprite;
}

// [SECTION] Bonus and claim

void StateOpenChest::OnBonusRewardsClick()
{
    // One video at a time, one bonus per chest, and none after the claim.
    if (!_shown || _claimed || _bonusTaken || _waitingForVideo) return;
    AdsManager* ads = AdsManager::Find();
    if (!ads || !ads->IsRewardAvailable()) return;
    _waitingForVideo = true;
    engine::WeakRef<StateOpenChest> self = this;
    const int visit = _visit;
    // Tells whether the callback has already run by the time ShowRewardVideo returns. It is shared
    // because the callback may run long after this method has ended.
    auto heard = std::make_shared<bool>(false);
    ads->ShowRewardVideo(
        [self, visit, heard](bool rewarded) {
            *heard = true;
            StateOpenChest* popup = self.Get();
            // Drops an answer meant for an earlier opening, and a second answer to the same video.
            if (!popup || popup->_visit != visit || !popup->_waitingForVideo) return;
            popup->_waitingForVideo = false;
            popup->OnVideoResult(rewarded);
        },
        BONUS_PLACEMENT);
    // A video that did not start never answers: the bonus stays on offer.
    if (!*heard && !ads->IsRewardShowing()) _waitingForVideo = false;
}

void StateOpenChest::OnVideoResult(bool rewarded)
{
    // A video that earned no reward changes nothing, and since the waiting flag is already cleared
    // the player can try again.
    if (!rewarded || _bonusTaken) return;
    int multiple = multipleValue;
    if (multiple < 1) {
        engine::Log::Warning(engine::Log::Format("Chest popup: bonus multiplier ", multiple, " is below 1; the bonus adds nothing"));
        multiple = 1;
    }
    _bonusTaken = true;
    for (const auto& [type, amount] : _receiveDic) {
        // The base amount was granted on entry, so just the difference is added: 15 coins at a
        // multiplier of 2 add 15 more, and the label counts from 15 to 30. The entry in
        // _receiveDic keeps its base amount.
        const int extra = amount * (multiple - 1);
        IncreaseOf(type, extra);
        if (type == RewardType::Coin) coinReward += extra;
        RewardElementOpenChest* e = ElementOf(type);
        if (!e) continue;
        e->ChangeTextColor(DOUBLED_COLOR);
        if (e->NumberCounterEffect)
            e->NumberCounterEffect->UpdateText(amount, amount * multiple, "+", "", true);
        else
            e->ChangeTextValue("+" + std::to_string(amount * multiple));
        e->TurnOnEffect();
    }
    SetShown(buttonBonusReward, false);
    // With the bonus button gone, the claim link turns into the full button in its place.
    ShowClaimLook(false);
}

void StateOpenChest::OnClaimClick()
{
    if (!_shown || _claimed) return;
    // Set before the popup is closed, so a second click cannot report the claim or play the coins
    // twice.
    _claimed = true;
    if (StateManager* sm = StateManager::Find()) sm->ExitPopUp(true, true, true);
    AnalyticsBridge::TrackEvent(IsStarChest ? "ClaimStarChest" : "ClaimLevelChest");
    // The coins are in the balance already: the counter counts from before them. The counter was
    // hidden under the popup and shows the whole balance again as it comes back; it is put back to
    // the balance before the chest, so the number does not jump up, down and up again.
    GameServiceHub& hub = gameServiceHub ? *gameServiceHub : GameServiceHub::Shared();
    // With a balance of 130 after a chest of 30 coins, the counter is put to 100 and then counts
    // up to 130.
    if (hub.Has(typeid(StaticCoinPart)))
        if (auto* counter = hub.GetService<StaticCoinPart>()) counter->SetCoinQuantity(GameData::GetGem() - coinReward);
    // Purely for show: Grant and OnVideoResult have already added these coins, so the balance must
    // not rise again here.
    hub.AnimateChangeGem(coinReward, false);
}
