// The in-level hint and freeze buttons in the game as it ships, through the pointer: a hint with
// and without a picked object, a hint that finds no twin, a freeze tapped while frozen, locked
// buttons and the buy offer when none are left.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "app/RealGameFixture.h"
#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "data/GameData.h"
#include "screens/StateBuyBooster.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

namespace app_tests {
namespace {

// Compares pointers without following them, so the answer holds even for an object that was
// matched and has since been destroyed.
bool OnBoard(GameManager* gm, DragableObject* d)
{
    return std::find(gm->dragableObjects.begin(), gm->dragableObjects.end(), d) != gm->dragableObjects.end();
}

// Adds one step to the real game fixture: getting an object picked through the pointer, which the
// hint tests need before they press the button.
class InLevelBoosters : public RealGame {
protected:
    /// Presses and releases on an object in sight, so it floats and waits for its twin.
    DragableObject* PickOne()
    {
        GameManager* gm = Board();
        engine::Camera* cam = engine::Camera::Main();
        // Walks a copy of the list, because each tap runs frames and a change to the board's own
        // list would break the iteration.
        for (DragableObject* d : std::vector<DragableObject*>(gm->dragableObjects)) {
            engine::Vec3 s = cam->WorldToScreenPoint(d->transform().position());
            // An object under an interface element is skipped: the tap would go to that element
            // and could press a button.
            if (engine::ui::UIEventSystem::Raycast(engine->scene(), {s.x, s.y})) continue;
            pointer->Tap({s.x, s.y});
            RunFrames(4);
            // Returns what the board reports as picked, which may differ from `d` when another
            // object lies in front of it at that point.
            if (DragableObject* held = gm->CurrentDragableObject()) return held;
        }
        // Null means no tap picked anything; callers assert on it before they use the result.
        return nullptr;
    }
};

TEST_F(InLevelBoosters, AHintWithAPickedObjectBringsItsTwinAndMatchesThePairHalfASecondLater)
{
    Launch(6);
    PlayFromHome();
    GameManager* gm = Board();
    DragableObject* held = PickOne();
    ASSERT_NE(held, nullptr);
    // Both counts are read after the pick and before the button is tapped, so the differences
    // below belong to the hint alone.
    const int hints = GameData::GetHint();
    const int pairs = gm->pairCount;

    ASSERT_TRUE(Tap("Game", "ButtonHint"));
    EXPECT_EQ(GameData::GetHint(), hints - 1);
    EXPECT_TRUE(gm->disableTouch) << "the board is out of reach while the hint works";
    EXPECT_TRUE(held->isMatching);
    // At 0.3 s the half-second wait is still running, so the pair must be there; the next 1.5 s
    // carry the clock well past the match.
    RunFor(0.3);
    EXPECT_TRUE(OnBoard(gm, held)) << "the pair is matched only after half a second";
    RunFor(1.5);
    EXPECT_FALSE(OnBoard(gm, held));
    EXPECT_EQ(gm->pairCount, pairs - 1);
    EXPECT_FALSE(gm->disableTouch);
    EXPECT_EQ(Game()->HintQuanlity->text(), std::to_string(hints - 1));
}

TEST_F(InLevelBoosters, AHintWithNothingPickedMatchesSomePair)
{
    Launch(6);
    PlayFromHome();
    GameManager* gm = Board();
    // With nothing picked the hint has to choose both objects itself, so this must hold before the
    // tap or the test would repeat the one above.
    ASSERT_EQ(gm->CurrentDragableObject(), nullptr);
    const int hints = GameData::GetHint();
    const size_t objects = gm->dragableObjects.size();
    ASSERT_TRUE(Tap("Game", "ButtonHint"));
    RunFor(2.0);
    // This list counts single objects, so one matched pair takes two from it, where `pairCount`
    // would drop by one.
    EXPECT_EQ(gm->dragableObjects.size(), objects - 2);
    EXPECT_EQ(GameData::GetHint(), hints - 1);
    EXPECT_FALSE(gm->disableTouch);
}

TEST_F(InLevelBoosters, AHintThatFindsNoTwinMatchesNothingAndGivesTheHintBack)
{
    Launch(6);
    PlayFromHome();
    GameManager* gm = Board();
    DragableObject* held = PickOne();
    ASSERT_NE(held, nullptr);
    // Rules out each other object with the held one's index, so the search for a twin comes up
    // empty although such objects still lie on the board.
    for (DragableObject* d : gm->dragableObjects)
        if (d != held && d->index == held->index) d->canUseForHint = false;  // its twin is spoken for
    const int hints = GameData::GetHint();
    const size_t objects = gm->dragableObjects.size();
    ASSERT_TRUE(Tap("Game", "ButtonHint"));
    // Two seconds is longer than a successful hint takes to match its pair, so an unchanged count
    // afterwards means that no match is still on its way.
    RunFor(2.0);
    EXPECT_EQ(gm->dragableObjects.size(), objects);
    EXPECT_EQ(GameData::GetHint(), hints) << "the hint was given back";
    EXPECT_FALSE(gm->disableTouch) << "the board must not stay out of reach";
    // This flag is static and belongs to no single board, so a hint that ended without clearing it
    // would still be felt after this level.
    EXPECT_FALSE(GameManager::disablePause);
    EXPECT_FALSE(held->isMatching);
}

TEST_F(InLevelBoosters, AFreezeTappedWhileFrozenDoesNothing)
{
    Launch(12);
    PlayFromHome();
    ClockController* clock = Board()->ClockController;
    const int freezes = GameData::GetFreeze();
    ASSERT_TRUE(Tap("Game", "ButtonFreeze"));
    EXPECT_TRUE(clock->IsFreeze());
    EXPECT_EQ(GameData::GetFreeze(), freezes - 1);
    // Read after the tap, with the freeze already running; later readings must equal this value
    // until the freeze ends.
    const float frozenAt = clock->RemainTime();

    RunFor(2.0);
    EXPECT_FALSE(Game()->ButtonFreeze->interactable) << "the button rests while the freeze runs";
    // Tap reports success here although the button is not interactable, so its result alone does
    // not prove that a handler ran; the count below does.
    ASSERT_TRUE(Tap("Game", "ButtonFreeze"));
    Game()->OnFreezeTimeClicked();  // even a call that gets past the button changes nothing
    EXPECT_EQ(GameData::GetFreeze(), freezes - 1);
    EXPECT_FLOAT_EQ(clock->RemainTime(), frozenAt) << "time stands still";

    // Two seconds of the freeze have already passed, so a full duration more ends about two
    // seconds after the thaw, enough for the clock to have moved below `frozenAt`.
    RunFor(ClockController::FREEZE_DURATION);
    EXPECT_FALSE(clock->IsFreeze());
    EXPECT_TRUE(Game()->ButtonFreeze->interactable);
    EXPECT_LT(clock->RemainTime(), frozenAt);
}

// One row of the lock table: the level to start, the button to tap, and whether that button should
// be open there.
struct LockCase {
    int level;
    const char* button;
    bool unlocked;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, which would
// otherwise show the struct as raw bytes.
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.button << " on level " << c.level; }

class BoosterLocks : public InLevelBoosters, public testing::WithParamInterface<LockCase> {};

TEST_P(BoosterLocks, ALockedButtonIgnoresTapsAndAnUnlockedOneWithNoneLeftOffersToBuy)
{
    const LockCase c = GetParam();
    Launch(c.level);
    PlayFromHome();
    // Adding the negative of the current count leaves zero whatever the profile started with, so
    // an unlocked button has nothing to spend and must make the offer.
    GameData::IncreaseHint(-GameData::GetHint());
    GameData::IncreaseFreeze(-GameData::GetFreeze());
    ASSERT_TRUE(Tap("Game", c.button));
    RunFor(0.5);
    EXPECT_EQ(States()->IsPopupShowing("BuyBooster"), c.unlocked);
    // Also rules out a different popup: either the offer is up or nothing is.
    EXPECT_TRUE(States()->IsPopupShowing("BuyBooster") || States()->ShowingPopups().empty());
    EXPECT_EQ(Board()->CurrentDragableObject(), nullptr) << "the tap never reached the board";
    if (!c.unlocked) return;

    // The offer: three for 90 coins (hint) or 150 (freeze); buying adds them to the button.
    const bool hint = std::string(c.button) == "ButtonHint";
    StateBuyBooster* offer = States()->StateBuyBooster;
    EXPECT_EQ(offer->coin, hint ? Constant::HINT_PRICE : Constant::FREEZE_PRICE);
    EXPECT_EQ(offer->title->text(), hint ? "HINT" : "FREEZE");
    // Brings the balance to exactly 500, enough for either price: 410 remain after a hint purchase
    // and 350 after a freeze purchase.
    GameData::IncreaseGem(500 - GameData::GetGem());
    ASSERT_TRUE(Tap("BuyBooster", "Buy"));
    RunFor(1.0);
    // The count was emptied above, so exactly 3 shows that the purchase was credited once.
    EXPECT_EQ(hint ? GameData::GetHint() : GameData::GetFreeze(), 3);
    EXPECT_EQ(GameData::GetGem(), 500 - offer->coin);
    EXPECT_EQ((hint ? Game()->HintQuanlity : Game()->FreezeQuanlity)->text(), "3");
    EXPECT_TRUE(States()->ShowingPopups().empty());
    EXPECT_EQ(Board()->currentState, GameManager::GamePlayState::play) << "play goes on after the purchase";
}

// Level numbers as the player sees them: the hint opens on the fifth level, the freeze on the tenth.
INSTANTIATE_TEST_SUITE_P(ByLevel, BoosterLocks,
                         testing::Values(LockCase{4, "ButtonHint", false}, LockCase{5, "ButtonHint", true},
                                         LockCase{9, "ButtonFreeze", false}, LockCase{10, "ButtonFreeze", true}),
                         [](const testing::TestParamInfo<LockCase>& info) {
                             // Builds names such as ButtonHintOnLevel4; GoogleTest needs them
                             // unique and made of letters, digits and underscores.
                             return std::string(info.param.button) + "OnLevel" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace app_tests
