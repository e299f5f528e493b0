// The pre-level boosters on the real board and screens: the holders of the pre-level popup (looks,
// locks by level, the selection list, the buy offer at an empty stock), lightning striking pairs
// one after another (through a pause, and cut short by leaving the level), extra time landing only
// once the pile is down, and the level's size and time scaled by the boosters held. The player
// presses through the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardFeedback.h"
#include "board/LevelManager.h"
#include "data/SaveLoadManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "boosters/BoosterManager.h"
#include "boosters/LightningEffect.h"
#include "screens/PreBoosterHolder.h"
#include "screens/ResultFlowFixture.h"
#include "screens/StateGame.h"
#include "screens/StatePrebooster.h"

namespace screens_tests {
namespace {

using State = GameManager::GamePlayState;
using Project::Scripts::Manager::LevelManager;

// Takes the place of the game's sound output and keeps the names in the order played. The view is
// copied into a string, since it need not outlive the call. Nothing empties the list, so a count
// covers the whole test.
struct SoundLog : BoardFeedback {
    std::vector<std::string> sounds;
    void PlayEffect(std::string_view sound, float) override { sounds.emplace_back(sound); }
    int Count(std::string_view s) const
    {
        int n = 0;
        for (const std::string& x : sounds) n += x == s;
        return n;
    }
};

class PreLevelBoosters : public ResultFlow {
protected:
    void SetUp() override
    {
        ResultFlow::SetUp();
        // The log is a member of this fixture and is handed over by address, so TearDown takes it
        // out again before the member goes away.
        BoardFeedback::SetCurrent(&sounds);
    }
    void TearDown() override
    {
        BoardFeedback::SetCurrent(nullptr);
        ResultFlow::TearDown();
    }

    /// Level `level` (0-based) with `pairs` pairs on its board: the count factor is chosen for it.
    void SizeLevel(int level, int pairs)
    {
        // The level tables count from 1 while this helper takes a 0-based index, hence level + 1.
        // The percentage is rounded up, then lowered while it would give too many pairs. With 60
        // pairs in the table and 20 wanted, (2000 + 59) / 60 gives 34, and 60 * 34 / 100 cuts back
        // to 20, so the loop has nothing to do. Rounding up can overshoot when the table holds
        // more than 100 pairs.
        const int n = LevelManager::GetObjectCountByLevel(level + 1);
        ASSERT_GE(n, pairs);
        int percent = (pairs * 100 + n - 1) / n;
        while (n * percent / 100 > pairs) --percent;
        // The from0 row applies from zero boosters up, so the stock does not matter here, and 100
        // leaves the time as it is. A level keeps the factor chosen for it, so call this before
        // the level is opened.
        SetRemote({{"DifficultyByBooster", "{\"from0\": [" + std::to_string(percent) + ", 100]}"}});
    }
    /// Home, its Play, and the pre-level popup of level `level` open.
    void OpenPreLevel(int level)
    {
        // A fresh level: the board saves itself while played, and Play would bring a saved one back.
        if (SaveLoadManager* save = SaveLoadManager::instance()) save->ClearSaveGame();
        GameData::ForceUpdateLevel(level);
        Tap("Home", "Play");
        ASSERT_EQ(Top(), "Prebooster");
        // The tutorials of the pre-level boosters are their own tests.
        RunFor(0.3);
    }
    PreBoosterHolder* Holder(const char* name) const
    {
        engine::GameObject* go = Element("Prebooster", name);
        return go ? go->GetComponent<PreBoosterHolder>() : nullptr;
    }
    BoosterManager* Boosters() const { return BoosterManager::instance(); }
    /// Play on the pre-level popup, then until the board has started and dropped its pile.
    void PlayAndLand()
    {
        Tap("Prebooster", "Play", 0.7);
        ASSERT_EQ(gm->currentState, State::play);
        ASSERT_TRUE(engine->RunUntil([&] { return !gm->isSpawning; }, 10));
    }
    int Strikes() const { return sounds.Count("Game Efx Lightning"); }
    // A tutorial flag that was never written reads as 1, meaning show it, so each has to be stored
    // as 0 before the popup opens.
    void SkipTutorials()
    {
        for (const char* key : {"hint_tut", "freeze_tut", "lightning_tut", "time_tut"}) GameData::SetShowTut(key, 0);
    }

    SoundLog sounds;
};

struct LockCase {
    int level;
    bool lightning, time;
};

TEST_F(PreLevelBoosters, HoldersUnlockAtTheirLevels)
{
    SkipTutorials();
    // The rows stand on both sides of each border: lightning opens between index 13 and 14, extra
    // time between 18 and 19, and 30 shows that both stay open. The holder and its locked look are
    // checked as opposites, so exactly one of the two may be shown.
    for (LockCase c : {LockCase{13, false, false}, {14, true, false}, {18, true, false}, {19, true, true}, {30, true, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        OpenPreLevel(c.level);
        EXPECT_EQ(Shown("Prebooster", "Lightning"), c.lightning);
        EXPECT_EQ(Shown("Prebooster", "LightningLocked"), !c.lightning);
        EXPECT_EQ(Shown("Prebooster", "Time"), c.time);
        EXPECT_EQ(Shown("Prebooster", "TimeLocked"), !c.time);
        Tap("Prebooster", "Close");
    }
}

TEST_F(PreLevelBoosters, TappingSelectsAndDeselectsAndAnEmptyStockOpensTheOffer)
{
    SkipTutorials();
    OpenPreLevel(20);
    PreBoosterHolder* lightning = Holder("Lightning");
    PreBoosterHolder* time = Holder("Time");
    ASSERT_TRUE(lightning && time);
    EXPECT_TRUE(Shown("Prebooster", "Quantity"));
    EXPECT_EQ(lightning->quantity->text(), "3");

    // Tapping Time before Lightning lets the index checks tell the order of choice from a fixed
    // order with Lightning in front.
    Tap("Prebooster", "Time");
    Tap("Prebooster", "Lightning");
    ASSERT_EQ(Boosters()->preboosterInUse.size(), 2u);
    EXPECT_EQ(Boosters()->preboosterInUse[0], time) << "kept in the order chosen";
    EXPECT_EQ(Boosters()->preboosterInUse[1], lightning);
    EXPECT_EQ(lightning->selectionBgImg->sprite, lightning->selectedSprite);
    EXPECT_FALSE(Shown("Prebooster", "Quantity"));
    EXPECT_TRUE(Shown("Prebooster", "Selected"));

    Tap("Prebooster", "Lightning");
    ASSERT_EQ(Boosters()->preboosterInUse.size(), 1u) << "a second tap deselects";
    EXPECT_EQ(Boosters()->preboosterInUse[0], time);
    EXPECT_EQ(lightning->selectionBgImg->sprite, lightning->normalSprite);
    Tap("Prebooster", "Time");
    EXPECT_TRUE(Boosters()->preboosterInUse.empty());

    // Adding the negated stock brings it to exactly 0, whatever it was. The popup stays open, so
    // the new look has to come from the stock change itself and not from reopening.
    GameData::IncreaseLightning(-GameData::GetLightning());
    EXPECT_EQ(lightning->selectionBgImg->sprite, lightning->needBuySprite) << "the look follows the stock";
    EXPECT_TRUE(Shown("Prebooster", "NeedBuy"));
    EXPECT_FALSE(Shown("Prebooster", "Quantity"));
    Tap("Prebooster", "Lightning");
    EXPECT_TRUE(Boosters()->preboosterInUse.empty()) << "nothing to select with no stock";
    EXPECT_TRUE(WaitForPopup("BuyBooster"));
    GameData::IncreaseGem(1000 - GameData::GetGem());
    Tap("BuyBooster", "Buy", 1.5);
    EXPECT_EQ(GameData::GetLightning(), 3);
    EXPECT_EQ(lightning->quantity->text(), "3");
}

TEST_F(PreLevelBoosters, LightningOnThreePairsStrikesSixTimesAFifthOfASecondApartAndWins)
{
    SkipTutorials();
    SizeLevel(20, 3);
    OpenPreLevel(20);
    GameData::IncreaseLightning(1 - GameData::GetLightning());
    Tap("Prebooster", "Lightning");
    Tap("Prebooster", "Play", 0.7);
    EXPECT_EQ(GameData::GetLightning(), 0) << "taken when play starts";
    EXPECT_EQ(Holder("Lightning")->selectionBgImg->sprite, Holder("Lightning")->needBuySprite);
    EXPECT_NE(analytics->Find("useLightning"), nullptr);
    EXPECT_TRUE(Boosters()->preboosterInUse.empty());
    EXPECT_TRUE(Boosters()->UseLightning);
    EXPECT_EQ(Strikes(), 0) << "the pile is still dropping";
    // RunUntil stops at the first strike, so the times below count from there. The next strike is
    // due at 0.2 s: after 0.15 s there is still one, after 0.25 s there are two, and the third
    // would come at 0.4 s. A struck object leaves the board's list at its strike, hence 5 and then
    // 4 of the 6.
    ASSERT_TRUE(engine->RunUntil([&] { return Strikes() > 0; }, 10));
    EXPECT_FALSE(gm->isSpawning);
    EXPECT_TRUE(gm->disableTouch);
    EXPECT_EQ(gm->dragableObjects.size(), 5u);
    RunFor(0.15);
    EXPECT_EQ(Strikes(), 1);
    RunFor(0.1);
    EXPECT_EQ(Strikes(), 2);
    EXPECT_EQ(gm->dragableObjects.size(), 4u);
    ASSERT_TRUE(engine->RunUntil([&] { return !Boosters()->UseLightning; }, 3));
    EXPECT_EQ(Strikes(), 6);
    EXPECT_TRUE(gm->dragableObjects.empty());
    EXPECT_TRUE(gm->isComplete) << "the recount wins the level";
    RunFor(1.0);
    EXPECT_EQ(scene().FindObjectOfType<LightningEffect>(false), nullptr) << "every effect back in the pool";
}

TEST_F(PreLevelBoosters, LightningOnTwentyPairsTakesFivePairsEachFirstObjectWithItsTwin)
{
    SkipTutorials();
    SizeLevel(20, 20);
    OpenPreLevel(20);
    Tap("Prebooster", "Lightning");
    PlayAndLand();
    // Works out the expected victims on a copy, so the board's own list stays untouched. Each
    // round takes the index of the front object and drops both objects that carry it; a list
    // starting 7, 3, 7, 9 gives 7, then 3, then 9. This must happen after the landing and before
    // the first strike, which the check for 40 objects confirms.
    std::vector<int> expected;
    {
        std::vector<DragableObject*> board = gm->dragableObjects;
        ASSERT_EQ(board.size(), 40u);
        for (int pair = 0; pair < 5; ++pair) {
            int idx = board.front()->index;
            expected.push_back(idx);
            std::erase_if(board, [&](DragableObject* d) { return d->index == idx; });
        }
    }
    ASSERT_TRUE(engine->RunUntil([&] { return !Boosters()->UseLightning; }, 5));
    // 5 pairs make 10 strikes, which leaves 40 - 10 = 30 objects, or 15 pairs. With pairs left the
    // level is not won, so touch has to be given back to the player.
    EXPECT_EQ(Strikes(), 10);
    EXPECT_EQ(gm->dragableObjects.size(), 30u);
    EXPECT_EQ(gm->pairCount, 15);
    for (DragableObject* d : gm->dragableObjects)
        for (int idx : expected) EXPECT_NE(d->index, idx) << "a struck pair left a twin";
    EXPECT_FALSE(gm->disableTouch);
    EXPECT_FALSE(gm->isComplete);
}

TEST_F(PreLevelBoosters, APauseHoldsTheStrikesAndPlayGoesOnWhereItStopped)
{
    SkipTutorials();
    SizeLevel(20, 20);
    OpenPreLevel(20);
    Tap("Prebooster", "Lightning");
    PlayAndLand();
    // Three is an odd number, so the pause falls while a pair is half struck and its twin is still
    // to come.
    ASSERT_TRUE(engine->RunUntil([&] { return Strikes() == 3; }, 5));
    Tap("Game", "Pause");
    ASSERT_EQ(gm->currentState, State::pause);
    // Read after the pause has taken hold, since another strike may land while the tap is carried
    // out. The two seconds below would otherwise be time for about ten strikes.
    const int atPause = Strikes();
    auto* effect = scene().FindObjectOfType<LightningEffect>(false);
    ASSERT_NE(effect, nullptr);
    RunFor(2);
    EXPECT_EQ(Strikes(), atPause);
    EXPECT_TRUE(effect->IsPaused());
    EXPECT_TRUE(Boosters()->UseLightning);
    gm->OnResume();
    manager->ExitPopUpAll();
    ASSERT_TRUE(engine->RunUntil([&] { return Strikes() > atPause; }, 1));
    EXPECT_TRUE(gm->disableTouch) << "the player stays out while the run goes on";
    ASSERT_TRUE(engine->RunUntil([&] { return !Boosters()->UseLightning; }, 5));
    EXPECT_EQ(Strikes(), 10) << "the run finished its five pairs after the pause";
    EXPECT_EQ(gm->dragableObjects.size(), 30u);
}

TEST_F(PreLevelBoosters, LeavingTheLevelDuringLightningStopsItAndTakesTheStrikesAway)
{
    SkipTutorials();
    SizeLevel(20, 20);
    OpenPreLevel(20);
    Tap("Prebooster", "Lightning");
    PlayAndLand();
    ASSERT_TRUE(engine->RunUntil([&] { return Strikes() == 2; }, 5));
    RunFor(0.05);  // the struck objects are still in the air
    Tap("Game", "Pause");
    ASSERT_TRUE(WaitForPopup("Pause"));
    Tap("Pause", "Home", 1.0);
    EXPECT_EQ(gm->currentState, State::none);
    EXPECT_FALSE(Boosters()->UseLightning);
    EXPECT_FALSE(Boosters()->HasLightningRun());
    // Eight of the ten strikes were outstanding, and at a fifth of a second each they would need
    // 1.6 s, so two seconds are enough to see one that still came.
    RunFor(2);
    EXPECT_EQ(Strikes(), 2);
    EXPECT_EQ(scene().FindObjectOfType<LightningEffect>(false), nullptr);
    EXPECT_EQ(scene().FindObjectOfType<DragableObject>(false), nullptr) << "nothing of the level stays shown";
}

TEST_F(PreLevelBoosters, ExtraTimeComesOnlyAfterThePileHasLanded)
{
    SkipTutorials();
    SizeLevel(20, 12);
    OpenPreLevel(20);
    Tap("Prebooster", "Time");
    Tap("Prebooster", "Play", 0.7);
    EXPECT_EQ(GameData::GetExtraTime(), 2);
    EXPECT_NE(analytics->Find("useExtraTime"), nullptr);
    const float start = clock->MAXTime();
    ASSERT_TRUE(gm->isSpawning) << "the pile takes longer than the half second before the token";
    // Sampled every tenth of a second while the pile falls: the token has to stay hidden and the
    // clock may not rise above its start. The 0.01 allows for float rounding.
    while (gm->isSpawning) {
        EXPECT_FALSE(InLevelScreen()->preboosterTimeImage->gameObject()->activeSelf());
        EXPECT_LE(clock->RemainTime(), start + 0.01f);
        RunFor(0.1);
    }
    ASSERT_TRUE(engine->RunUntil([&] { return sounds.Count("Game Efx Time") == 1; }, 3));
    RunFor(1.5);
    EXPECT_GT(clock->RemainTime(), start + 55) << "a minute added (less the few seconds the clock ran)";
    EXPECT_EQ(sounds.Count("Game Efx Time"), 1);
}

struct ScaleCase {
    int boosters;
    int countPercent, timePercent;
};

TEST_F(PreLevelBoosters, LevelSizeAndTimeFollowTheBoostersHeld)
{
    // The row with the highest threshold not above the booster total wins: 19 boosters fall to
    // from10 and give 25 percent of the pairs and 120 percent of the time, while 20 reach from20.
    // The cases take both sides of each threshold.
    SetRemote({{"DifficultyByBooster", std::string(R"({"from20": [30, 150], "from10": [25, 120], "from0": [20, 100]})")}});
    const int level = 21;
    // Each row a fresh level index: the factors chosen for a level stay with its replays.
    int row = 0;
    for (ScaleCase c : {ScaleCase{0, 20, 100}, {9, 20, 100}, {10, 25, 120}, {19, 25, 120}, {20, 30, 150}, {40, 30, 150}}) {
        SCOPED_TRACE("boosters " + std::to_string(c.boosters));
        // The starting stocks add up to 16, which would already pick the middle row, so three are
        // emptied and extra time alone carries the wanted total.
        GameData::IncreaseHint(-GameData::GetHint());
        GameData::IncreaseFreeze(-GameData::GetFreeze());
        GameData::IncreaseLightning(-GameData::GetLightning());
        GameData::IncreaseExtraTime(-GameData::GetExtraTime() + c.boosters);
        ASSERT_EQ(GameData::GetAllBoosterCount(), c.boosters);
        const int lv = level + row++;
        const int nn = LevelManager::GetObjectCountByLevel(lv + 1);
        const float tt = LevelManager::GetTimeByLevel(lv + 1);
        StartLevel(lv);
        // The pair count is cut, not rounded: 50 pairs at 25 percent make 12. The time stays a
        // float and is compared with a tolerance.
        EXPECT_EQ(gm->pairCount, static_cast<int>(static_cast<float>(nn) * (static_cast<float>(c.countPercent) / 100.0f)));
        EXPECT_NEAR(clock->MAXTime(), tt * static_cast<float>(c.timePercent) / 100.0f, 0.01f);
        gm->OnGameToHome();
        manager->LoadState("Home");
        RunFor(0.5);
    }
}

}  // namespace
}  // namespace screens_tests
