// The level clock on the simulated clock, ticked by the real board over the real in-level screen:
// the display, the last seconds, time-up, freezes, added time and the stars for time left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardFeedback.h"
#include "board/ClockController.h"
#include "board/GameManager.h"
#include "data/GameData.h"
#include "economy/TimeFromEventHelper.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "harness/HeadlessEngine.h"
#include "screens/ScreenStatesBuilder.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/GameEventLog.h"

namespace {

/// Hears what the board and the clock ask to play, with the clock's display at that moment.
class FeedbackRecorder : public BoardFeedback {
public:
    struct Played {
        std::string sound;
        float volume;
        std::string display;
    };
    engine::ui::Text* display = nullptr;
    std::vector<Played> played;
    void PlayEffect(std::string_view sound, float volume) override
    {
        played.push_back({std::string(sound), volume, display ? display->text() : ""});
    }
    std::vector<Played> Only(std::string_view sound) const
    {
        std::vector<Played> out;
        for (const Played& p : played)
            if (p.sound == sound) out.push_back(p);
        return out;
    }
};

TEST(ClockFormat, WholeMinutesAndSecondsOfTheMagnitude)
{
    struct Case { float seconds; const char* shown; };
    const Case cases[] = {{95, "01:35"}, {94.5f, "01:34"}, {59.7f, "00:59"}, {0, "00:00"}, {0.99f, "00:00"},
                          {600, "10:00"}, {3599.9f, "59:59"}, {-9, "00:09"}, {-0.5f, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(ClockController::FormatTime(c.seconds), c.shown) << c.seconds;
}

class ClockControllerTest : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        FirebaseRemoteConfigMgr::ResetToDefaults();
        BoardFeedback::SetCurrent(&feedback);
        scene().CreateGameObject("EventSystem")->AddComponent<engine::ui::UIEventSystem>();
        GameData::ForceUpdateLevel(5);
        // The day's offers are done, so the home screen opens nothing by itself.
        TimeFromEventHelper::OnEventExecute(StateHome::AutoShowSpecialOffer);
        StateHome::enterCount = 0;

        engine::GameObject* statesHost = scene().CreateGameObject("StateManager");
        statesHost->SetActive(false);
        states = statesHost->AddComponent<StateManager>();
        ScreenStatesParts parts = BuildScreenStates(scene(), *states);
        states->coinDisplay = scene().CreateGameObject("CoinDisplay", parts.coinDisplayLayer);

        clock = parts.clockController;
        ASSERT_NE(clock, nullptr);
        ASSERT_TRUE(clock->TimeText && clock->FreezeImage && clock->efxFreezeImg && clock->Freeze);
        feedback.display = clock->TimeText;

        {
            engine::LogCapture quiet;  // a board without camera, walls or drop chain says so
            engine::GameObject* boardHost = scene().CreateGameObject("GameManager");
            boardHost->SetActive(false);
            board = boardHost->AddComponent<GameManager>();
            board->ClockController = clock;
            boardHost->SetActive(true);
        }
        statesHost->SetActive(true);
        ASSERT_TRUE(engine->RunUntil([&] { return states->CurrentStateName() == "Home"; }, 5.0));
        GameEventLog::TimeToComplete = 0;
    }
    void TearDown() override
    {
        HeadlessEngineTest::TearDown();
        BoardFeedback::SetCurrent(nullptr);
        FirebaseRemoteConfigMgr::ResetToDefaults();
        engine::Screen::SetSize(540, 960);
    }

    /// The board lets the clock run: a level past the tutorial, nothing spawning, input free.
    void Play(float seconds, int level = 5)
    {
        clock->Init(seconds, seconds);
        board->currentLevel = level;
        board->isSpawning = false;
        board->disableTouch = false;
        board->forceDisableTouch = false;
    }
    std::string Shown() const { return clock->TimeText->text(); }

    FeedbackRecorder feedback;
    StateManager* states = nullptr;
    ClockController* clock = nullptr;
    GameManager* board = nullptr;
};

TEST_F(ClockControllerTest, InitShowsTheTimeAndTheTickCountsItDown)
{
    clock->isTimeUp = true;
    clock->isFreeze = true;
    Play(95);
    EXPECT_EQ(Shown(), "01:35");
    EXPECT_FALSE(clock->IsTimeUp());
    EXPECT_FALSE(clock->IsFreeze());
    EXPECT_FLOAT_EQ(clock->MAXTime(), 95);
    RunFor(0.5);
    EXPECT_EQ(Shown(), "01:34");
    EXPECT_NEAR(clock->RemainTime(), 94.5f, 0.02f);
    EXPECT_NEAR(GameEventLog::TimeToComplete, 0.5f, 0.02f) << "the level's playing time";
}

TEST_F(ClockControllerTest, TheBoardNeverTicksTheClockOnTheTutorialLevelOrWithInputLocked)
{
    Play(30, 0);
    RunFor(1);
    EXPECT_FLOAT_EQ(clock->RemainTime(), 30);
    Play(30);
    board->disableTouch = true;
    RunFor(1);
    EXPECT_FLOAT_EQ(clock->RemainTime(), 30);
}

TEST_F(ClockControllerTest, TheLastSecondsTickAudiblyThenTimeUpClearsTheSaveAndOpensTheTimeUpPopup)
{
    GameData::SaveGame("{\"remainTime\":3.4}");
    Play(3.4f);
    EXPECT_EQ(Shown(), "00:03");
    ASSERT_TRUE(engine->RunUntil([&] { return clock->IsTimeUp(); }, 5.0));
    std::vector<std::string> ticks;
    for (const auto& p : feedback.Only("Clock")) {
        ticks.push_back(p.display);
        EXPECT_FLOAT_EQ(p.volume, 1.0f);
    }
    EXPECT_EQ(ticks, (std::vector<std::string>{"00:02", "00:01", "00:00"}));
    EXPECT_EQ(clock->RemainTime(), 0);
    EXPECT_EQ(GameData::GetGameData(), "") << "a level out of time cannot be resumed";
    EXPECT_TRUE(board->disableTouch) << "the board locks input, so the clock is not ticked again";
    EXPECT_EQ(board->currentState, GameManager::GamePlayState::pause);
    ASSERT_TRUE(engine->RunUntil([&] { return states->IsPopupShowing("TimeUp"); }, 2.0));
    RunFor(1);
    EXPECT_EQ(feedback.Only("Clock").size(), 3u);
}

TEST_F(ClockControllerTest, AFreezeHoldsTheTimeForTenSecondsOfTicks)
{
    Play(20);
    clock->StartFreeze();
    EXPECT_TRUE(clock->IsFreeze());
    EXPECT_FALSE(clock->Freeze->interactable);
    EXPECT_TRUE(clock->efxFreezeImg->gameObject()->activeSelf());
    ASSERT_EQ(feedback.Only("activate_bonus").size(), 1u);
    EXPECT_FLOAT_EQ(feedback.Only("activate_bonus")[0].volume, 0.8f);
    EXPECT_EQ(clock->FreezeImage->color().a, 0.0f);
    RunFor(0.35);
    EXPECT_NEAR(clock->FreezeImage->color().a, 1.0f, 1e-3f) << "the tint fades in over 0.3 s";

    RunFor(9.5);
    EXPECT_TRUE(clock->IsFreeze());
    EXPECT_FLOAT_EQ(clock->RemainTime(), 20) << "no time passes while frozen";
    EXPECT_NEAR(GameEventLog::TimeToComplete, 0.0f, 1e-6f);
    RunFor(0.2);
    EXPECT_FALSE(clock->IsFreeze()) << "ten seconds of ticks end it";
    EXPECT_FALSE(clock->efxFreezeImg->gameObject()->activeSelf());
    RunFor(1);
    EXPECT_NEAR(clock->RemainTime(), 19.0f, 0.05f) << "counting goes on";
    EXPECT_NEAR(clock->FreezeImage->color().a, 0.0f, 1e-3f);
}

TEST_F(ClockControllerTest, InitEndsAFreezeAndClearsTheTint)
{
    Play(20);
    clock->StartFreeze();
    RunFor(0.1);
    clock->Init(60, 60);
    EXPECT_FALSE(clock->IsFreeze());
    EXPECT_EQ(clock->FreezeImage->color().a, 0.0f);
    RunFor(0.5);
    EXPECT_EQ(clock->FreezeImage->color().a, 0.0f) << "the fade-in was stopped";
    EXPECT_NEAR(clock->RemainTime(), 59.5f, 0.02f);
}

TEST_F(ClockControllerTest, TheSilentFreezeHoldsTheClockAndTheBoardsInput)
{
    Play(20);
    clock->StartFreezeWithoutEfx();
    EXPECT_TRUE(clock->isForceFreeze);
    EXPECT_TRUE(board->forceDisableTouch);
    RunFor(2);
    clock->Tick(1.0f);  // even a tick that gets through counts nothing
    EXPECT_FLOAT_EQ(clock->RemainTime(), 20);
    EXPECT_FALSE(clock->efxFreezeImg->gameObject()->activeSelf()) << "nothing shows";
    EXPECT_TRUE(feedback.played.empty());
    clock->EndFreezeWithoutEfx();
    EXPECT_FALSE(clock->isForceFreeze);
    EXPECT_FALSE(board->forceDisableTouch);
    RunFor(1);
    EXPECT_NEAR(clock->RemainTime(), 19.0f, 0.05f);
}

TEST_F(ClockControllerTest, AddedTimeAnimatesOverOneSecondWithoutCountingDown)
{
    Play(12);
    clock->AddTime(15);
    float last = clock->RemainTime();
    for (int f = 0; f < 60; ++f) {
        RunFrame();
        EXPECT_GE(clock->RemainTime(), last) << "frame " << f;
        last = clock->RemainTime();
    }
    EXPECT_FLOAT_EQ(clock->RemainTime(), 27) << "the end value was fixed at the start";
    EXPECT_EQ(Shown(), "00:27");
    RunFor(1);
    EXPECT_NEAR(clock->RemainTime(), 26.0f, 0.05f);

    clock->PrepareAddTime();
    RunFor(1);
    EXPECT_NEAR(clock->RemainTime(), 26.0f, 0.05f) << "held until the added time lands";
    clock->AddTime(4);
    RunFor(1.05);
    EXPECT_FALSE(clock->isAddingTime);
    EXPECT_NEAR(clock->RemainTime(), 30.0f, 0.05f);
}

TEST_F(ClockControllerTest, TheResetDisplayShowsZeroAndKeepsTheState)
{
    Play(42);
    clock->ResetTimeDisplay();
    EXPECT_EQ(Shown(), "00:00");
    EXPECT_FLOAT_EQ(clock->RemainTime(), 42);
}

// [SECTION] Time left into stars

TEST_F(ClockControllerTest, WinningTurnsEachStartedThirtySecondsLeftIntoAStar)
{
    struct Case { float left; int stars; std::vector<std::string> shown; };
    const std::vector<Case> cases = {
        // While a step takes the time below zero, the display shows its magnitude.
        {61, 3, {"01:01", "00:51", "00:41", "00:31", "00:21", "00:11", "00:01", "00:09", "00:00"}},
        {45, 2, {"00:45", "00:35", "00:25", "00:15", "00:05", "00:00"}},
        {31, 2, {"00:31", "00:21", "00:11", "00:01", "00:09", "00:00"}},
        {30, 1, {"00:30", "00:20", "00:10", "00:00"}},
        {0, 0, {"00:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " s left");
        Play(c.left);
        board->disableTouch = true;  // the win locks input
        const int before = states->StateGame->StarCount;
        std::vector<std::string> shown;
        clock->OnClear();
        for (int f = 0; f < 120; ++f) {
            RunFrame();
            if (shown.empty() || shown.back() != Shown()) shown.push_back(Shown());
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(clock->RemainTime(), 0);
        ASSERT_TRUE(engine->RunUntil([&] { return states->StateGame->StarCount == before + c.stars; }, 5.0))
            << states->StateGame->StarCount - before << " stars";
        RunFor(1);
        EXPECT_EQ(states->StateGame->StarCount, before + c.stars);
    }
}

TEST_F(ClockControllerTest, AfterTheStarsTheBoardChoosesTheNextPopup)
{
    Play(20, 5);
    board->disableTouch = true;
    clock->OnClear();
    // 0.5 s wait, two steps, then 0.5 s until the board is told, which waits 0.5 s more.
    RunFor(0.5 + 0.1);
    EXPECT_TRUE(states->ShowingPopups().empty());
    ASSERT_TRUE(engine->RunUntil([&] { return !states->ShowingPopups().empty(); }, 3.0));
    EXPECT_TRUE(states->IsPopupShowing("StatePiggyBankAnimation")) << "level 6 is past the multiplier levels";
}

}  // namespace
