// The chest popup ("OpenChest"): the home screen opens it on a chest that is due. On entry it
// draws a small reward and grants it at once: 10, 15 or 20 coins; with chance 60 % a hint or a
// freeze; once 20 levels are cleared, with chance 40 % a lightning or an extra time. The chest
// shakes and opens, the rewards pop up; a rewarded video can multiply them (when the remote flag
// "BonusRewardChest" is on), and the claim closes the popup with the coins flying into the
// counter. Leaving it any other way keeps the rewards, without the fly-in.
//
// Scene set-up: as for every popup, the object carries its Canvas; the layout sets the fields.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screens/GameState.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
class GameServiceHub;
class RewardElementOpenChest;

class StateOpenChest : public GameState {
public:
    enum class RewardType : std::int32_t { Coin = 0, Hint = 1, Lightning = 2, ExtraTime = 3, Freeze = 4 };

    /// Set by the home screen before it opens the popup: the star chest, else the level chest.
    static inline bool IsStarChest = false;
    /// The level index from which a chest may also hold a lightning or an extra time.
    static constexpr int LEVEL_UNLOCK_CHEST_CASE3 = 20;
    static constexpr const char* BONUS_PLACEMENT = "BonusChestReward";
    /// The strong yellow of a doubled reward's amount.
    static constexpr engine::Color DOUBLED_COLOR{1, 0.92156863f, 0.015686275f, 1};
    /// The row's size while the rewards show.
    static constexpr engine::Vec2 REWARD_ROW_SIZE{790, 100};

    // [SECTION] This opening
    /// Coins of this opening, with the bonus once taken.
    int coinReward = 0;
    /// What was granted, in grant order.
    std::vector<std::pair<RewardType, int>> _receiveDic;
    /// The grant steps the draw chose: the coins, the hint-or-freeze extra, the
    /// lightning-or-extra-time extra (empty when not drawn).
    std::function<void()> action1, action2, action3;
    /// scene: the bonus video multiplies every reward by this.
    int multipleValue = 2;

    // [SECTION] Scene data
    engine::ui::Text* title = nullptr;
    engine::ui::Image* ImageChest = nullptr;
    std::string LevelChestClose = "icon_chest";
    std::string LevelChestOpen = "icon_chest_open";
    std::string StarChestClose = "icon_star_chest";
    std::string StarChestOpen = "icon_star_chest_open";
    /// The row of rewards (it scales in when the chest opens); the elements are its children.
    engine::ui::RectTransform* CanvasGroupReward = nullptr;
    RewardElementOpenChest* CoinReward = nullptr;
    RewardElementOpenChest* HintReward = nullptr;
    RewardElementOpenChest* FreezeReward = nullptr;
    RewardElementOpenChest* LightningReward = nullptr;
    RewardElementOpenChest* ExtraTimeReward = nullptr;
    engine::ui::Button* buttonClaim = nullptr;
    engine::ui::Image* buttonClaimImg = nullptr;
    engine::ui::Text* textClaimNormal = nullptr;
    /// The claim as a text link under the bonus button, with its underline as a child.
    engine::ui::Text* textClaimUnderline = nullptr;
    /// Where the claim sits as a link under the bonus button, and as a button on its own.
    engine::Vec2 claimLinkPos{0, 0}, claimLinkSize{300, 90};
    engine::Vec2 claimButtonPos{0, 0}, claimButtonSize{480, 170};
    engine::ui::Button* buttonBonusReward = nullptr;
    /// The bonus button's grey-out: 0 while a video can be shown, 1 while not.
    float buttonBonusRewardEffect = 1;
    std::string bonusSprite = "btn_green";
    std::string bonusGreySprite = "btn_grey";
    GameServiceHub* gameServiceHub = nullptr;

    // [SECTION] The draw
    struct Draw {
        int coins = 10;
        /// Hint or freeze, when drawn.
        std::optional<RewardType> hintOrFreeze;
        /// Lightning or extra time, when drawn.
        std::optional<RewardType> lightningOrTime;
    };
    /// Draws a chest's reward for a player at level index `level` from the shared random
    /// generator, in the game's order of draws: the coins, then the lightning-or-extra-time
    /// chance, then the hint-or-freeze chance.
    static Draw DrawRewards(int level);
    /// Amount of a type granted on entry (0 when none); the bonus doubles what was granted here.
    int Received(RewardType type) const;
    RewardElementOpenChest* ElementOf(RewardType type) const;
    /// Whether the bonus was taken in this opening.
    bool BonusTaken() const { return _bonusTaken; }

    // [SECTION] Operations
    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void Update() override;
    void OnClaimClick();
    void OnBonusRewardsClick();

private:
    void Grant(RewardType type, int amount);
    void OnVideoResult(bool rewarded);
    void ShowClaimLook(bool underlined);
    /// Lays the shown elements out side by side, centred in the row.
    void ArrangeRewardRow();

    bool _shown = false;
    bool _claimed = false;
    bool _bonusTaken = false;
    bool _waitingForVideo = false;
    /// Bumped on each entry and exit, so late answers and delayed steps of an earlier opening are
    /// ignored.
    int _visit = 0;
};
