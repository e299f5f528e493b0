// The in-level screen: what it shows on entry, its booster buttons, the panels that slide, and the
// stars that fly to its counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BoardFeedback.h"
#include "board/ClockController.h"
#include "board/ComboBar.h"
#include "board/GameManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ExtensionMethods.h"
#include "framework/GPoolManager.h"
#include "screens/ScreensFixture.h"
#include "screens/StateGame.h"

namespace screens_tests {
namespace {

using engine::Vec2;
using engine::Vec3;

// Stands in for the board's feedback and writes sound names down in the order they are played,
// ignoring the volume. Each name is copied, because a string_view need not outlive the call.
struct SoundLog : BoardFeedback {
    std::vector<std::string> sounds;
    void PlayEffect(std::string_view sound, float volume) override { sounds.emplace_back(sound); }
    int Count(std::string_view s) const
    {
        int n = 0;
        for (const std::string& x : sounds) n += x == s;
        return n;
    }
};

class InLevelScreen : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        // The pointer goes to a member of this fixture, so TearDown has to reset it before the
        // fixture is gone.
        BoardFeedback::SetCurrent(&sounds);
        GameManager::disablePause = false;
    }
    void TearDown() override
    {
        BoardFeedback::SetCurrent(nullptr);
        GameManager::OnChangeGamePlayState.Clear();
        ScreensTest::TearDown();
    }

    /// The screens with a board on `level` (the store and the board agree) and a combo meter.
    void Build(int level)
    {
        // The level is written to the store and to the board, because the screen and the board
        // each read their own. Changing only one would leave them on different levels.
        GameData::ForceUpdateLevel(level);
        BuildScreens([&] {
            engine::GameObject* host = scene().CreateGameObject("GameManager");
            host->SetActive(false);
            board = host->AddComponent<GameManager>();
            board->currentLevel = level;
            host->SetActive(true);
            combo = parts.comboBar;
        });
        game = manager->StateGame;
    }
    /// Home first (as a returning player), then into the in-level screen on `level`.
    void EnterLevel(int level)
    {
        // Built on index 1 because index 0 would send the player straight into the level without
        // passing Home. The wanted level is set only once Home is reached, in the store and the
        // board, before the screen is entered and reads it.
        Build(1);
        ASSERT_TRUE(engine->RunUntil([&] { return manager->CurrentStateName() == "Home"; }, 5.0));
        GameData::ForceUpdateLevel(level);
        board->currentLevel = level;
        manager->LoadState("Game");
        RunFor(0.4);
        ASSERT_EQ(manager->CurrentStateName(), "Game");
    }

    SoundLog sounds;
    GameManager* board = nullptr;
    ComboBar* combo = nullptr;
    ::StateGame* game = nullptr;
};

TEST_F(InLevelScreen, BezierPointsRunFromStartThroughTheBendToTheEnd)
{
    // At t = 0.25 the weights are 0.5625, 0.375 and 0.0625, so x is 3.75 + 2.5 = 6.25 and y is
    // 7.5. At t = 0.5 the bend counts for half and the end for a quarter, which gives 15 and 10.
    struct Case { float t; Vec2 expected; };
    const Vec2 p0{0, 0}, p1{10, 20}, p2{40, 0};
    for (auto [t, expected] : {Case{0, {0, 0}}, {0.5f, {15, 10}}, {1, {40, 0}}, {0.25f, {6.25f, 7.5f}}}) {
        Vec2 p = ::StateGame::CalculateQuadraticBezierPoint(t, p0, p1, p2);
        EXPECT_NEAR(p.x, expected.x, 1e-4f) << t;
        EXPECT_NEAR(p.y, expected.y, 1e-4f) << t;
    }
}

TEST_F(InLevelScreen, TheFirstLevelHasNoTopRightButtonsNoClockNoBoostersAndNoCombo)
{
    EnterLevel(0);
    EXPECT_FALSE(game->TRButton->activeSelf());
    // The resting place as the screen recorded it. Anchors are fractions of the parent, so adding
    // 1 to y means one whole parent height above it.
    const Vec2 rest = game->TransformTimeProgressAnchorMin;
    EXPECT_NEAR(game->TransformTimeProgress->anchorMin().y, rest.y + 1, 1e-4f) << "the time panel is off screen";
    // Longer than the panel's slide takes, so a slide started by mistake would have finished by
    // now and be seen.
    RunFor(1.5);
    EXPECT_NEAR(game->TransformTimeProgress->anchorMin().y, rest.y + 1, 1e-4f) << "and stays there";
    // Entry 0 of Hints and Freeze is the locked look and entry 1 the open one, as the table test
    // further down shows.
    EXPECT_TRUE(game->Hints[0]->activeSelf());
    EXPECT_FALSE(game->Hints[1]->activeSelf());
    EXPECT_TRUE(game->Freeze[0]->activeSelf());
    EXPECT_FALSE(game->ButtonHint->interactable);
    EXPECT_FALSE(game->ButtonFreeze->interactable);
    game->OnStartNewLevel();
    EXPECT_FALSE(combo->gameObject()->activeSelf());
}

TEST_F(InLevelScreen, EnteringALevelSlidesTheCaptionFromTheLeftAndTheClockFromTheTop)
{
    EnterLevel(5);
    EXPECT_EQ(game->TextLevel->text(), "LEVEL 6");
    EXPECT_TRUE(game->TRButton->activeSelf());
    RunFor(1.2);
    EXPECT_NEAR(game->TransformTextLevel->anchorMin().x, game->TransformTextLevelAnchorMin.x, 1e-4f);
    EXPECT_NEAR(game->TransformTimeProgress->anchorMax().y, game->TransformTimeProgressAnchorMax.y, 1e-4f);
    EXPECT_NEAR(game->BoosterCanvasGroup->alpha(), 1, 1e-4f);
    EXPECT_TRUE(game->BoosterCanvasGroup->blocksRaycasts) << "the boosters take touches once faded in";

    // Entering again puts the panels back at their starting places at once: the caption one width
    // to the left and the clock one height up. No frame is run in between, so this is where the
    // slide begins.
    game->OnEnter(false);
    EXPECT_NEAR(game->TransformTextLevel->anchorMin().x, game->TransformTextLevelAnchorMin.x - 1, 1e-4f);
    EXPECT_NEAR(game->TransformTimeProgress->anchorMin().y, game->TransformTimeProgressAnchorMin.y + 1, 1e-4f);
}

TEST_F(InLevelScreen, LeavingSlidesThePanelsOutAndStopsTheBoostersTakingTouches)
{
    EnterLevel(5);
    RunFor(1.2);
    manager->LoadState("Home");
    // Touches are refused as soon as the screen is left, not when the fade is over, so a booster
    // cannot be pressed on its way out.
    EXPECT_FALSE(game->BoosterCanvasGroup->blocksRaycasts);
    RunFor(0.5);
    EXPECT_NEAR(game->TransformTextLevel->anchorMax().x, game->TransformTextLevelAnchorMax.x - 1, 1e-4f);
    EXPECT_NEAR(game->TransformTimeProgress->anchorMin().y, game->TransformTimeProgressAnchorMin.y + 1, 1e-4f);
    EXPECT_NEAR(game->BoosterCanvasGroup->alpha(), 0, 1e-4f);
    EXPECT_TRUE(game->IsLayerVisible());
}

TEST_F(InLevelScreen, BoosterButtonsShowTheCountOrTheBuyBadgeOnceUnlocked)
{
    // The hint is closed at index 3 and open at 4; the freeze is still closed at 4 and open at 9.
    // The first row has boosters in stock but both locked, so neither a count nor a buy badge may
    // show.
    struct Case { int level; int hints; int freezes; bool hintOpen, freezeOpen; };
    for (const Case& c : {Case{3, 2, 2, false, false}, {4, 0, 2, true, false}, {4, 3, 0, true, false},
                          {9, 0, 0, true, true}, {12, 5, 1, true, true}}) {
        SCOPED_TRACE(c.level);
        if (!game) Build(c.level);
        GameData::ForceUpdateLevel(c.level);
        // IncreaseHint adds a difference, so passing the wanted count minus the present one sets
        // it exactly, whatever the previous row left; the difference may be negative.
        GameData::IncreaseHint(c.hints - GameData::GetHint());
        GameData::IncreaseFreeze(c.freezes - GameData::GetFreeze());
        game->UpdateBoosterUI();
        EXPECT_EQ(game->Hints[1]->activeSelf(), c.hintOpen);
        EXPECT_EQ(game->Hints[0]->activeSelf(), !c.hintOpen);
        EXPECT_EQ(game->ButtonHint->interactable, c.hintOpen);
        // Once a booster is open exactly one of the two badges shows: the count above zero, the
        // buy badge at zero. While it is locked both are hidden.
        EXPECT_EQ(game->hintCountBadge->activeSelf(), c.hintOpen && c.hints > 0);
        EXPECT_EQ(game->btnMoreHint->activeSelf(), c.hintOpen && c.hints <= 0);
        if (c.hintOpen) {
            EXPECT_EQ(game->HintQuanlity->text(), std::to_string(c.hints));
        }
        EXPECT_EQ(game->Freeze[1]->activeSelf(), c.freezeOpen);
        EXPECT_EQ(game->freezeCountBadge->activeSelf(), c.freezeOpen && c.freezes > 0);
        EXPECT_EQ(game->btnMoreFreeze->activeSelf(), c.freezeOpen && c.freezes <= 0);
    }
    EXPECT_FALSE(GameData::ShouldShowHintBoosterAnim()) << "the first unlocked look is recorded";
}

TEST_F(InLevelScreen, BoosterButtonsFollowCountChangesWhileTheScreenIsEnabled)
{
    Build(10);
    game->UpdateBoosterUI();
    // UpdateBoosterUI is not called after this change: the new number has to reach the label
    // through the screen's own subscription.
    GameData::IncreaseHint(4 - GameData::GetHint());
    EXPECT_EQ(game->HintQuanlity->text(), "4");
    GameData::IncreaseFreeze(-GameData::GetFreeze());
    EXPECT_TRUE(game->btnMoreFreeze->activeSelf());

    game->SetEnabled(false);
    // The store now holds 5 while the label stays at 4.
    GameData::IncreaseHint(1);
    EXPECT_EQ(game->HintQuanlity->text(), "4") << "unsubscribed while disabled";
}

TEST_F(InLevelScreen, AMatchAddsOneStarPerComboStepAboveOneWithAFewStarsInTheAir)
{
    // c − 1 stars from a multiplier of 2 up (one at 1 and 2); never more than the cap in the air,
    // each with its own click after the first.
    const int cap = ::StateGame::MAX_MATCH_STARS_IN_FLIGHT;
    // A multiplier of 8 gives 7 stars, one more than can fly at once, so from there on the stars
    // share the flights. The clicks are one fewer than the flights because the first has none.
    struct Case { int combo; int stars; int puts; };
    for (auto [multiplier, expectedStars, expectedPuts] :
         {Case{1, 1, 0}, {2, 1, 0}, {5, 4, 3}, {7, 6, 5}, {8, 7, cap - 1}, {20, 19, cap - 1}, {30, 29, cap - 1}}) {
        SCOPED_TRACE(multiplier);
        if (!game) Build(6);
        sounds.sounds.clear();
        // The screen is built once and shared by the rows, so the count and the sound log are
        // reset for each.
        game->StarCount = 0;
        combo->comboIndex = multiplier;
        game->OnMatch({0, 0, 0});
        int mostInFlight = 0;
        // At 0.9 seconds all flights have left and none has landed, so the highest number seen in
        // the air is the number of flights for this match.
        for (int f = 0; f < 54; ++f) {  // 0.9 s
            RunFrame();
            mostInFlight = std::max(mostInFlight, game->StarsInFlight());
        }
        EXPECT_EQ(game->StarCount, 0) << "a match star flies for 1 s";
        EXPECT_LE(mostInFlight, cap);
        EXPECT_EQ(mostInFlight, std::min(expectedStars, cap)) << "all of them leave within half a second";
        RunFor(0.9);
        EXPECT_EQ(game->StarCount, expectedStars);
        EXPECT_EQ(game->StarQuanlity->text(), std::to_string(expectedStars));
        EXPECT_EQ(sounds.Count("Put"), expectedPuts);
    }
    // Looked at once after all the rows: no star may still be out, and those used earlier must be
    // parked for reuse.
    auto* pool = AFramework::GPoolManager::instance()->FindPool(game->Star);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->SpawnedCount(), 0u) << "every star went back to the pool";
    EXPECT_GE(pool->ParkedCount(), 4u);
}

TEST_F(InLevelScreen, AStarThatLandsCountingSeveralCountsUpOneByOne)
{
    Build(6);
    // The 19 stars are split as evenly as they go: 6 times 3 is 18 and the one left over goes to
    // the first flight, so it carries 4 and the others 3.
    combo->comboIndex = 20;  // 19 stars on 6 flights: the first carries 4
    game->OnMatch({0, 0, 0});
    ASSERT_TRUE(engine->RunUntil([&] { return game->StarCount > 0; }, 2.0));
    EXPECT_EQ(game->StarCount, 4) << "the count itself is kept at once";
    EXPECT_EQ(game->StarQuanlity->text(), "1") << "the counter shows the first at once";
    std::vector<int> shown{1};
    // Takes the label's number frame by frame until it reaches 19. The limit of 200 frames keeps
    // the test from hanging if the counter stops short.
    while (shown.back() < 19 && shown.size() < 200) {
        RunFrame();
        shown.push_back(std::stoi(game->StarQuanlity->text()));
    }
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i] - shown[i - 1], 1) << "the counter never jumps";
    EXPECT_EQ(shown.back(), 19);
    EXPECT_EQ(game->StarCount, 19);
    EXPECT_LT(shown.size(), 50u) << "all counted within about 0.8 s of the first landing";
}

TEST_F(InLevelScreen, StarsStillInTheAirWhenANewLevelStartsCountForNothing)
{
    Build(6);
    combo->comboIndex = 5;
    game->OnMatch({0, 0, 0});
    // The flights last 1 second, so at this point stars are in the air and none has landed. The
    // 1.5 seconds after the new start are enough for any of them to land and be counted by
    // mistake.
    RunFor(0.5);
    game->OnStartNewLevel();
    RunFor(1.5);
    EXPECT_EQ(game->StarCount, 0);
    EXPECT_EQ(game->StarQuanlity->text(), "0");
    EXPECT_EQ(AFramework::GPoolManager::instance()->FindPool(game->Star)->SpawnedCount(), 0u);
}

TEST_F(InLevelScreen, ALevelStartedWithoutEnteringTheScreenAgainBringsItsCaptionClockAndButtons)
{
    EnterLevel(0);
    RunFor(1.2);
    // The starting point matters: coming from the first level, both the clock panel and the
    // buttons are hidden, so the checks below show that the new level brought them.
    ASSERT_FALSE(game->IsTimePanelShown());
    ASSERT_FALSE(game->TRButton->activeSelf());

    // The next level starts on the same screen (as after the tutorial's Next).
    GameData::ForceUpdateLevel(1);
    board->currentLevel = 1;
    game->OnStartNewLevel();
    EXPECT_EQ(game->TextLevel->text(), "LEVEL 2");
    EXPECT_TRUE(game->TRButton->activeSelf());
    EXPECT_TRUE(game->IsTimePanelShown());
    RunFor(1.1);
    EXPECT_NEAR(game->TransformTimeProgress->anchorMin().y, game->TransformTimeProgressAnchorMin.y, 1e-4f)
        << "the time panel slid in from the top";
    EXPECT_FALSE(combo->gameObject()->activeSelf()) << "no combo meter before level index 2";

    GameData::ForceUpdateLevel(4);
    board->currentLevel = 4;
    game->OnStartNewLevel();
    EXPECT_EQ(game->TextLevel->text(), "LEVEL 5");
    EXPECT_TRUE(game->Hints[1]->activeSelf()) << "the hint opens on the fifth level";
    EXPECT_TRUE(combo->gameObject()->activeSelf());
    // Much shorter than the slide. Had the panel been sent in again it would still be well above
    // its place, so being at rest now proves that it was left alone.
    RunFor(0.1);
    EXPECT_NEAR(game->TransformTimeProgress->anchorMin().y, game->TransformTimeProgressAnchorMin.y, 1e-4f)
        << "a panel already in stays where it is";
}

TEST_F(InLevelScreen, ATimePanelAnotherScreenBroughtInIsNotSlidAgainWhenTheLevelStarts)
{
    EnterLevel(0);
    RunFor(1.2);
    GameData::ForceUpdateLevel(1);
    board->currentLevel = 1;
    // The pre-level popup's Play slides the panel in itself, half a second before the board starts.
    AFramework::ExtensionMethods::Show(game->TransformTimeProgress, AFramework::eDirection::Top,
                                       game->TransformTimeProgressAnchorMin, game->TransformTimeProgressAnchorMax, {},
                                       {}, engine::tween::Ease::OutCirc, 1.0f);
    EXPECT_TRUE(game->IsTimePanelShown()) << "on its way in counts as showing";
    RunFor(0.5);
    // Taken half way through the 1 second slide. The height falls from rest + 1 towards rest, so
    // starting the slide over would show as a jump upwards.
    const float before = game->TransformTimeProgress->anchorMin().y;
    game->OnStartNewLevel();
    RunFrame();
    EXPECT_LE(game->TransformTimeProgress->anchorMin().y, before) << "it goes on coming in, never back up";
    // Together with the half second before, this is just past the end of the first slide. A slide
    // restarted by OnStartNewLevel would still be on its way.
    RunFor(0.6);
    EXPECT_NEAR(game->TransformTimeProgress->anchorMin().y, game->TransformTimeProgressAnchorMin.y, 1e-4f);
    manager->LoadState("Home");
    RunFor(0.6);
    EXPECT_NEAR(game->TransformTimeProgress->anchorMin().y, game->TransformTimeProgressAnchorMin.y + 1, 1e-4f)
        << "and leaving the screen takes it away";
}

TEST_F(InLevelScreen, TheExtraTimeTokenWaitsForThePileThenAddsExactlyAMinuteOnce)
{
    EnterLevel(6);
    ClockController* clock = parts.clockController;
    // The board was built without a clock, so it is handed the one from the shared screen parts
    // before play starts.
    board->ClockController = clock;
    clock->Init(100, 100);
    board->ChangeGameState(GameManager::GamePlayState::play);
    // While the pile is dropping the token is only remembered. It is asked for now, must do
    // nothing for 1.5 seconds, and starts once the flag is cleared.
    board->isSpawning = true;
    game->OnUsePreboosterTime();
    RunFor(1.5);
    EXPECT_FALSE(game->preboosterTimeImage->gameObject()->activeSelf()) << "nothing flies while the pile drops";
    EXPECT_FLOAT_EQ(clock->RemainTime(), 100);

    board->isSpawning = false;
    RunFor(0.3);
    EXPECT_TRUE(game->preboosterTimeImage->gameObject()->activeSelf());
    EXPECT_TRUE(board->disableTouch) << "the board waits for the token";
    EXPECT_FLOAT_EQ(clock->RemainTime(), 100) << "no time before the token lands";
    EXPECT_EQ(sounds.Count("Game Efx Time"), 0);

    RunFor(0.6);  // the 0.8 s sequence is over
    EXPECT_FALSE(game->preboosterTimeImage->gameObject()->activeSelf());
    EXPECT_EQ(sounds.Count("Game Efx Time"), 1);
    EXPECT_FALSE(board->disableTouch);
    board->disableTouch = true;  // keep the clock still while the minute is counted in
    // The minute is counted in over time and not added at once. With the clock held still the
    // result is 100 + 60 = 160, and a token applied twice would show as 220.
    RunFor(1.2);
    EXPECT_NEAR(clock->RemainTime(), 160, 0.01f);
}

TEST_F(InLevelScreen, StarsOfOneMatchLandATenthOfASecondApartAtMultiplierFive)
{
    Build(6);
    combo->comboIndex = 5;
    game->OnMatch({0, 0, 0});
    std::vector<int> landed;
    for (int i = 0; i < 5; ++i) {
        // Four stars land from about 1 second on, a tenth apart. The first look is at 1.05 seconds
        // and the others follow every 0.1, so each falls midway between landings and a frame of
        // rounding does not matter; the fifth shows that no further star comes.
        RunFor(i == 0 ? 1.05 : 0.1);
        landed.push_back(game->StarCount);
    }
    EXPECT_EQ(landed, (std::vector<int>{1, 2, 3, 4, 4}));
}

TEST_F(InLevelScreen, AnEndOfLevelStarIsQuickerAndCountsOnTheClock)
{
    Build(6);
    game->OnStartNewLevel();
    EXPECT_TRUE(combo->gameObject()->activeSelf()) << "the combo meter shows from level index 2";
    game->AddStarOnClear();
    EXPECT_EQ(sounds.Count("Counter_one_shot"), 1);
    // The flight takes about half a second against 1 second for a match star: nothing is counted
    // after 0.45 seconds, and the star is in by 0.55.
    RunFor(0.45);
    EXPECT_EQ(game->StarCount, 0);
    RunFor(0.1);
    EXPECT_EQ(game->StarCount, 1);
    game->OnStartNewLevel();
    EXPECT_EQ(game->StarCount, 0);
    EXPECT_EQ(game->StarQuanlity->text(), "0");
}

TEST_F(InLevelScreen, TheComboMeterHidesWhenTheRemoteSwitchIsOff)
{
    Build(6);
    // Level index 6 is high enough for the meter, so the switch is the only thing that can hide it
    // here.
    FirebaseRemoteConfigMgr::EnableCombo = false;
    game->OnStartNewLevel();
    EXPECT_FALSE(combo->gameObject()->activeSelf());
}

TEST_F(InLevelScreen, PauseIsIgnoredWhileSpawningOrWhilePausingIsDisabled)
{
    EnterLevel(6);
    // The two reasons to refuse are tried one at a time, so each has to be enough by itself.
    board->isSpawning = true;
    game->OnPauseClicked();
    board->isSpawning = false;
    GameManager::disablePause = true;
    game->OnPauseClicked();
    GameManager::disablePause = false;
    // Leaves time for a popup to appear, in case either press was accepted and only took effect
    // later.
    RunFor(0.5);
    EXPECT_TRUE(manager->ShowingPopups().empty());

    // The same call with both obstacles gone. That it opens the popup now shows that the flags,
    // and nothing else in the set-up, stopped the earlier presses.
    game->OnPauseClicked();
    EXPECT_TRUE(manager->IsPopupShowing("Pause"));
    EXPECT_FALSE(game->TRButton->activeSelf());
}

}  // namespace
}  // namespace screens_tests
