// After a level is won on the real board: the popups that follow by the level's index, each left
// through its own button, up to the level-cleared popup.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/DragableObject.h"
#include "board/LevelFlowFixture.h"
#include "board/ObjectTemplates.h"
#include "economy/NewPackController.h"
#include "economy/PiggyBankController.h"
#include "economy/StateNewPack.h"
#include "engine/storage/PreferenceStore.h"
#include "harness/UiTap.h"

namespace economy_tests {
namespace {

class AfterWinChain : public board_test::LevelFlowFixture {
protected:
    /// Plays the level to its last pair as a player would.
    void WinLevel(int level)
    {
        manager->ExitPopUpAll();
        RunFor(0.5);
        StartLevel(level);
        for (int guard = 0; guard < 200 && !gm->isComplete; ++guard) MatchAPair();
        ASSERT_TRUE(gm->isComplete);
    }
    /// Waits for the popup to be the one on show and its entry to finish.
    void WaitFor(const std::string& popup, double seconds)
    {
        ASSERT_TRUE(engine->RunUntil(
            [&] {
                const auto& showing = manager->ShowingPopups();
                return showing.size() == 1 && showing.back()->StateName() == popup && !manager->IsBusy();
            },
            seconds))
            << "waiting for " << popup;
    }
    void Tap(const char* popup, const char* button)
    {
        const auto failed = testing_support::QueueTap(*pointer, *manager->FindPopupByName(popup)->gameObject(), button);
        ASSERT_FALSE(failed) << *failed;
        EXPECT_TRUE(testing_support::TapWouldReach(scene(), *manager->FindPopupByName(popup)->gameObject(), button))
            << button << " is covered";
        RunFrames(3);
    }
    static void PacksDue(int total, int progress)
    {
        engine::PreferenceStore::Current().SetInt(NewPackController::totalPackUnlockKey, total);
        engine::PreferenceStore::Current().SetInt(NewPackController::levelProgressUnlockPackKey, progress);
    }
    /// The level's stars once the clock has turned the time left into stars.
    int Stars() const { return InLevelScreen()->StarCount; }
};

TEST_F(AfterWinChain, TheThirdLevelGoesThroughTheStarMultiplierToTheLevelCleared)
{
    PacksDue(5, 0);
    const int piggy = PiggyBankController::GetPiggybankProgress();
    WinLevel(2);
    WaitFor("StarMultiple", 5);
    EXPECT_EQ(GameData::GetStarChestProgress(), 0) << "nothing is paid before the claim";
    const int stars = Stars();
    EXPECT_GT(stars, 0) << "the matches and the time left gave stars";
    Tap("StarMultiple", "Claim");
    WaitFor("Clear", 2);
    EXPECT_EQ(GameData::GetStarChestProgress(), stars);
    EXPECT_EQ(PiggyBankController::GetPiggybankProgress(), piggy) << "no coins for the piggy bank before level 5";
    EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 1);
}

TEST_F(AfterWinChain, TheFifthLevelFillsThePiggyBankFirst)
{
    PacksDue(5, 0);
    engine::PreferenceStore::Current().SetInt(PiggyBankController::PROGRESS_KEY, 100);
    WinLevel(4);
    WaitFor("StatePiggyBankAnimation", 5);
    EXPECT_EQ(PiggyBankController::GetPiggybankProgress(), 150);
    WaitFor("StarMultiple", 4);
    const int stars = Stars();
    Tap("StarMultiple", "Claim");
    WaitFor("Clear", 2);
    EXPECT_EQ(GameData::GetStarChestProgress(), stars);
}

TEST_F(AfterWinChain, TheLevelThatCompletesAPackShowsItsProgressAndItsObjectsBeforeTheLevelCleared)
{
    // The first pack comes after two cleared levels; this is the second.
    PacksDue(0, 1);
    WinLevel(2);
    WaitFor("StarMultiple", 5);
    Tap("StarMultiple", "Claim");
    WaitFor("NewPackProgress", 2);
    EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), 1);
    EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 0);
    EXPECT_EQ(GameData::ReadInt(NewPackController::nearestLevelUnlockPackKey, -10), 2);
    std::set<std::string> pack01, temp;
    for (engine::GameObject* t : ObjectTemplates::Load("Pack01")) pack01.insert(t->name());
    for (engine::GameObject* t : loader->tempPrefabs) temp.insert(t->name());
    EXPECT_EQ(temp, pack01) << "the next levels mix the new pack in";

    WaitFor("NewPack", 3);
    auto* unlock = dynamic_cast<StateNewPack*>(manager->FindPopupByName("NewPack"));
    ASSERT_EQ(unlock->ShowingObjects.size(), 8u);
    for (engine::GameObject* copy : unlock->ShowingObjects) EXPECT_TRUE(pack01.count(copy->name())) << copy->name();
    Tap("NewPack", "Continue");
    WaitFor("Clear", 2);
}

TEST_F(AfterWinChain, PacksUnlockInTheirOrderAndANewPackJoinsTheCatalogueFiveLevelsAfterItsUnlock)
{
    auto names = [](const std::vector<engine::GameObject*>& list) {
        std::set<std::string> out;
        for (engine::GameObject* t : list) out.insert(t->name());
        return out;
    };
    // The 23rd pack to unlock is the folder "Pack24": 22 unlocked and one level short of 20.
    PacksDue(22, 19);
    WinLevel(2);
    WaitFor("StarMultiple", 5);
    Tap("StarMultiple", "Claim");
    WaitFor("NewPackProgress", 2);
    EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), 23);
    EXPECT_EQ(NewPackController::LastUnlockedPackName(), "Pack24");
    const std::set<std::string> pack24 = names(ObjectTemplates::Load("Pack24"));
    ASSERT_EQ(pack24.size(), 8u);
    EXPECT_EQ(names(loader->tempPrefabs), pack24);
    WaitFor("NewPack", 3);
    Tap("NewPack", "Continue");
    WaitFor("Clear", 2);

    // The five levels after the unlock draw their first eight pairs from it; the sixth finds it
    // in the catalogue itself.
    const size_t catalogue = loader->prefabs.size();
    for (int level = 3; level <= 7; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        manager->ExitPopUpAll();
        RunFor(0.5);
        StartLevel(level);
        // These small levels have fewer than eight pairs: every pair comes from the new pack.
        ASSERT_FALSE(gm->dragableObjects.empty());
        for (DragableObject* d : gm->dragableObjects)
            if (d->Index() < ObjectLoader::NEW_PACK_SIZE) {
                EXPECT_TRUE(pack24.count(d->name())) << d->name() << " of pair " << d->Index();
            }
        EXPECT_EQ(loader->prefabs.size(), catalogue) << "kept apart";
    }
    manager->ExitPopUpAll();
    RunFor(0.5);
    StartLevel(8);
    EXPECT_TRUE(loader->tempPrefabs.empty());
    ASSERT_EQ(loader->prefabs.size(), catalogue + 8) << "joined the catalogue";
    std::vector<engine::GameObject*> joined(loader->prefabs.end() - 8, loader->prefabs.end());
    EXPECT_EQ(names(joined), pack24) << "at its end, in unlock order";
    for (DragableObject* d : gm->dragableObjects)
        EXPECT_EQ(d->name(), loader->TemplateFor(d->Index(), GameData::GetCurrentStartIndex(), -1)->name())
            << "drawn from the catalogue";

    // The next unlock is "Pack23", the folder skipped before.
    PacksDue(23, 19);
    WinLevel(8);
    WaitFor("StarMultiple", 8);  // past the piggy bank's animation
    Tap("StarMultiple", "Claim");
    WaitFor("NewPackProgress", 2);
    EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), 24);
    EXPECT_EQ(NewPackController::LastUnlockedPackName(), "Pack23");
    EXPECT_EQ(names(loader->tempPrefabs), names(ObjectTemplates::Load("Pack23")));
}

}  // namespace
}  // namespace economy_tests
