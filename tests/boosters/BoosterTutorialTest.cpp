// The one-time booster lessons: hint and freeze on the in-level screen of level indices 4 and 9,
// lightning and extra time on the pre-level popup of 14 and 19. Each lifts its button above a dark
// cover with the hand beside it, holds until the player taps that button, and never comes again.
#include <gtest/gtest.h>

#include <string>

#include "boosters/TutorialManager.h"
#include "data/SaveLoadManager.h"
#include "engine/ui/RectTransform.h"
#include "screens/ResultFlowFixture.h"
#include "screens/StateGame.h"
#include "screens/StatePrebooster.h"

namespace screens_tests {
namespace {

using State = GameManager::GamePlayState;

struct Lesson {
    const char* key;
    int level;
    const char* state;   // where the lifted button lives
    const char* button;
    bool inLevel;
};

class BoosterTutorial : public ResultFlow, public testing::WithParamInterface<Lesson> {
protected:
    bool CoverShown(const Lesson& l) const { return Shown(l.state, "TutorialCover"); }
    std::string ParentOf(const Lesson& l) const
    {
        engine::GameObject* b = Element(l.state, l.button);
        return b && b->transform().parent() ? b->transform().parent()->gameObject()->name() : "";
    }
    /// Opens the lesson's screen as a player reaches it: the pre-level popup, and for an in-level
    /// lesson Play and the pile's drop.
    void Reach(const Lesson& l)
    {
        // A fresh level: the board saves itself while played, and Play would bring a saved one back.
        if (SaveLoadManager* save = SaveLoadManager::instance()) save->ClearSaveGame();
        GameData::ForceUpdateLevel(l.level);
        Tap("Home", "Play");
        ASSERT_EQ(Top(), "Prebooster");
        if (!l.inLevel) return;
        Tap("Prebooster", "Play", 0.7);
        ASSERT_TRUE(engine->RunUntil([&] { return !gm->isSpawning; }, 10));
    }
};

TEST_P(BoosterTutorial, LiftsTheButtonHoldsUntilItIsTappedAndNeverComesAgain)
{
    const Lesson l = GetParam();
    ASSERT_EQ(GameData::CanShowTut(l.key), 1);
    Reach(l);
    EXPECT_EQ(GameData::CanShowTut(l.key), 0) << "spent as it starts";
    if (l.inLevel) {
        EXPECT_FALSE(CoverShown(l)) << "half a second after the pile";
        RunFor(0.6);
    }
    ASSERT_TRUE(CoverShown(l));
    EXPECT_EQ(ParentOf(l), "TutorialLifted");
    EXPECT_TRUE(Shown(l.state, "TutorialHand"));
    EXPECT_TRUE(Shown(l.state, "TutorialDescription"));
    EXPECT_TRUE(testing_support::TapWouldReach(scene(), *StateObject(l.state), l.button)) << "above the cover";
    if (l.inLevel) {
        EXPECT_FALSE(testing_support::TapWouldReach(scene(), *StateObject("Game"), "Pause")) << "the rest is covered";
        const float remain = clock->RemainTime();
        RunFor(2);
        EXPECT_FLOAT_EQ(clock->RemainTime(), remain) << "the clock waits for the lesson";
        EXPECT_TRUE(gm->forceDisableTouch);
    } else {
        EXPECT_FALSE(testing_support::TapWouldReach(scene(), *StateObject("Prebooster"), "Play"));
    }

    Tap(l.state, l.button, 0.8);
    EXPECT_FALSE(CoverShown(l));
    EXPECT_FALSE(Shown(l.state, "TutorialHand"));
    EXPECT_NE(ParentOf(l), "TutorialLifted") << "back in its row";
    if (l.inLevel) {
        EXPECT_FALSE(gm->forceDisableTouch);
    }

    // The same level again: no lesson.
    if (l.inLevel) {
        gm->OnGameToHome();
        manager->ExitPopUpAll();
        manager->LoadState("Home");
    } else {
        manager->ExitPopUpAll();
    }
    RunFor(0.8);
    Reach(l);
    RunFor(0.8);
    EXPECT_FALSE(CoverShown(l));
}

TEST_F(BoosterTutorial, WithNoHintInStockTheLessonWaitsAndTheLevelRuns)
{
    GameData::IncreaseHint(-GameData::GetHint());
    const Lesson l{"hint_tut", 4, "Game", "ButtonHint", true};
    Reach(l);
    RunFor(1.0);
    EXPECT_FALSE(CoverShown(l));
    EXPECT_FALSE(gm->forceDisableTouch);
    EXPECT_EQ(GameData::CanShowTut(l.key), 1) << "kept for a later play of the level";
    const float remain = clock->RemainTime();
    RunFor(1.0);
    EXPECT_LT(clock->RemainTime(), remain) << "the clock runs";
}

INSTANTIATE_TEST_SUITE_P(EachBooster, BoosterTutorial,
                         testing::Values(Lesson{"hint_tut", 4, "Game", "ButtonHint", true},
                                         Lesson{"freeze_tut", 9, "Game", "ButtonFreeze", true},
                                         Lesson{"lightning_tut", 14, "Prebooster", "Lightning", false},
                                         Lesson{"time_tut", 19, "Prebooster", "Time", false}),
                         [](const testing::TestParamInfo<Lesson>& i) { return std::string(i.param.key); });

}  // namespace
}  // namespace screens_tests
