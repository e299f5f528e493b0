/*
 * Fills the popup once per entry: a static flag, read in OnEnter, picks the widgets to switch on,
 * and GameData supplies the numbers at that moment.
 */
#include "economy/StateChestDetails.h"

#include <algorithm>

#include "data/GameData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/StateManager.h"

std::string StateChestDetails::LevelDescription(int level)
{
    std::string text = LEVEL_DESCRIPTION;
    const std::string slot = "{0}";
    // The text must keep its {0}: without it find returns npos and replace throws.
    text.replace(text.find(slot), slot.size(), std::to_string(level));
    return text;
}

void StateChestDetails::OnEnter(bool isAnim)
{
    GameState::OnEnter(isAnim);
    if (levelDes) levelDes->gameObject()->SetActive(isLevelChest);
    if (starDes) starDes->gameObject()->SetActive(!isLevelChest);
    if (progress) progress->SetActive(!isLevelChest);
    if (isLevelChest) {
        if (title) title->SetText("Level Chest");
        if (chestImage) chestImage->sprite = levelChestImg;
        // The next reward's number times the levels per reward: reward 3 at a step of 10 would
        // read Level 30.
        if (levelDes)
            levelDes->SetText(LevelDescription(GameData::GetLevelChestRewardNext() * GameData::LEVEL_CHEST_REWARD_TIME));
        return;
    }
    if (title) title->SetText("Star Chest");
    if (chestImage) chestImage->sprite = starChestImg;
    // Clamped so that bar and label agree; stars beyond the goal show as a full bar, not as more
    // than the goal.
    const int stars = std::clamp(GameData::GetStarChestProgress(), 0, GameData::STAR_CHEST_REWARD_TIME);
    if (progressFill)
        progressFill->SetFillAmount(static_cast<float>(stars) / static_cast<float>(GameData::STAR_CHEST_REWARD_TIME));
    if (progressTxt) progressTxt->SetText(std::to_string(stars) + "/" + std::to_string(GameData::STAR_CHEST_REWARD_TIME));
}

void StateChestDetails::OnCloseClicked()
{
    if (StateManager* sm = StateManager::Find()) sm->ExitPopUp(true, true, true);
}
