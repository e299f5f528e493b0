// The combo meter on the simulated clock: windows by index, refill and drain, pause and resume,
// popups, and the end-of-level count-down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/ComboBar.h"
#include "data/GameData.h"
#include "economy/TimeFromEventHelper.h"
#include "engine/core/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "harness/HeadlessEngine.h"
#include "screens/ScreenStatesBuilder.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "services/FirebaseRemoteConfigMgr.h"

namespace {

class ComboBarTest : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        engine::GameObject* host = scene().CreateGameObject("ComboBar");
        bar = host->AddComponent<ComboBar>();
        fill = scene().CreateGameObject("Fill", host)->AddComponent<engine::ui::Image>();
        fill->type = engine::ui::Image::Type::Filled;
        label = scene().CreateGameObject("Label", host)->AddComponent<engine::ui::Text>();
        bar->ComboBackground = fill;
        bar->ComboText = label;
        bar->ResetCombo();
    }

    /// The combo as the in-level screen reads it, and as the player sees it.
    void ExpectIndex(int index, const char* when)
    {
        EXPECT_EQ(bar->ComboIndex(), index) << when;
        EXPECT_EQ(label->text(), "X" + std::to_string(index)) << when;
    }

    ComboBar* bar = nullptr;
    engine::ui::Image* fill = nullptr;
    engine::ui::Text* label = nullptr;
};

TEST_F(ComboBarTest, TheWindowShrinksWithTheIndexAndExpiresBackToOne)
{
    struct Case { int index; float seconds; };
    const Case cases[] = {{1, 8.0f}, {2, 7.0f}, {3, 6.0f}, {4, 5.5f}, {5, 5.0f}, {6, 4.5f}, {7, 4.0f},
                          {8, 3.5f}, {9, 3.0f}, {10, 2.5f}, {37, 2.5f}, {0, 2.5f}, {-3, 2.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ComboBar::GetComboDuration(c.index), c.seconds) << c.index;

    for (int index : {2, 3, 5, 9, 10, 14}) {
        SCOPED_TRACE(testing::Message() << "index " << index);
        bar->comboIndex = index - 1;
        bar->IncreaseCombo();
        ExpectIndex(index, "at once");
        EXPECT_FLOAT_EQ(bar->GetComboDuration(), ComboBar::GetComboDuration(index));
        // The window: 0.1 s of refill, then the drain.
        RunFor(0.1 + ComboBar::GetComboDuration(index) - 0.05);
        ExpectIndex(index, "just before the bar is empty");
        EXPECT_GT(fill->fillAmount(), 0.0f);
        RunFor(0.1);
        ExpectIndex(1, "once the bar is empty");
        EXPECT_EQ(fill->fillAmount(), 0.0f);
    }
}

TEST_F(ComboBarTest, EachPairRefillsTheBarWhichThenDrainsLinearly)
{
    bar->IncreaseCombo();
    EXPECT_FLOAT_EQ(label->transform().localScale().x, 1.3f) << "the number pops";
    RunFor(0.12);  // the 0.1 s refill, and a frame
    EXPECT_NEAR(fill->fillAmount(), 1.0f, 0.01f);
    EXPECT_NEAR(label->transform().localScale().x, 1.0f, 1e-4f);
    RunFor(3.48);  // half of the 7 s window
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.01f);
    RunFor(1.75);
    EXPECT_NEAR(fill->fillAmount(), 0.25f, 0.01f);
}

TEST_F(ComboBarTest, PairsFiveSecondsApartClimbPairsEightSecondsApartStartOver)
{
    bar->IncreaseCombo();
    RunFor(5);
    ExpectIndex(2, "5 s into a 7 s window");
    bar->IncreaseCombo();
    ExpectIndex(3, "second pair");
    RunFor(6.0);
    ExpectIndex(3, "6.0 s window, 0.1 s of refill still to go");
    RunFor(0.2);
    ExpectIndex(1, "the 6 s window ran out");

    bar->IncreaseCombo();
    RunFor(8);
    ExpectIndex(1, "8 s after a pair: the 7 s window ran out");
    bar->IncreaseCombo();
    ExpectIndex(2, "the next pair starts again");
}

TEST_F(ComboBarTest, APausedWindowHoldsAndResumesFromWhereItStopped)
{
    bar->IncreaseCombo();
    RunFor(2);
    bar->PauseComboBar();
    const float held = fill->fillAmount();
    RunFor(20);
    ExpectIndex(2, "paused");
    EXPECT_EQ(fill->fillAmount(), held);
    bar->ResumeCombo();
    RunFor(4.9);  // 5.1 s of the window were left
    ExpectIndex(2, "resumed");
    EXPECT_LT(fill->fillAmount(), held);
    RunFor(0.3);
    ExpectIndex(1, "the rest of the window ran out");
}

TEST_F(ComboBarTest, TheDelayedResumeWaitsThreeSecondsAndAResumeAtOnceCancelsIt)
{
    bar->IncreaseCombo();
    RunFor(1);
    bar->PauseComboBar();
    const float held = fill->fillAmount();
    bar->ResumeComboBarWithDelay();
    RunFor(2.9);
    EXPECT_EQ(fill->fillAmount(), held) << "still waiting";
    RunFor(0.3);
    EXPECT_LT(fill->fillAmount(), held) << "playing after 3 s";

    // A resume at once drops the pending delayed one: pausing again then stays paused.
    bar->PauseComboBar();
    bar->ResumeComboBarWithDelay();
    bar->ResumeCombo();
    bar->PauseComboBar();
    const float again = fill->fillAmount();
    RunFor(4);
    EXPECT_EQ(fill->fillAmount(), again);
    ExpectIndex(2, "held");
}

TEST_F(ComboBarTest, WinningDrainsTheBarAndCountsTheNumberDownButKeepsTheIndex)
{
    for (int i = 0; i < 4; ++i) bar->IncreaseCombo();
    RunFor(0.2);
    ExpectIndex(5, "four pairs");
    bar->OnLevelComplete();
    const float full = fill->fillAmount();
    RunFor(0.25);
    EXPECT_EQ(label->text(), "X5") << "0.3 s before the count-down starts";
    EXPECT_EQ(fill->fillAmount(), full) << "the window's own drain is stopped";

    std::vector<std::string> shown;
    for (int f = 0; f < 40; ++f) {
        RunFrame();
        if (shown.empty() || shown.back() != label->text()) shown.push_back(label->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"X5", "X4", "X3", "X2", "X1"})) << "whole numbers, down to 1";
    EXPECT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_EQ(bar->ComboIndex(), 5) << "the index itself stays";
    RunFor(10);
    EXPECT_EQ(bar->ComboIndex(), 5) << "no window runs out after the win";
}

// [SECTION] With the state machine's popups

class ComboBarPopupTest : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        FirebaseRemoteConfigMgr::ResetToDefaults();
        scene().CreateGameObject("EventSystem")->AddComponent<engine::ui::UIEventSystem>();
        GameData::ForceUpdateLevel(3);  // a returning player: the loading screen goes home
        // The day's offers are done, so the home screen opens nothing by itself.
        TimeFromEventHelper::OnEventExecute(StateHome::AutoShowSpecialOffer);
        StateHome::enterCount = 0;
        engine::GameObject* host = scene().CreateGameObject("StateManager");
        host->SetActive(false);
        manager = host->AddComponent<StateManager>();
        ScreenStatesParts parts = BuildScreenStates(scene(), *manager);
        manager->coinDisplay = scene().CreateGameObject("CoinDisplay", parts.coinDisplayLayer);
        bar = parts.comboBar;
        ASSERT_NE(bar, nullptr);
        fill = bar->ComboBackground;
        ASSERT_NE(fill, nullptr);
        host->SetActive(true);
        ASSERT_TRUE(engine->RunUntil([&] { return manager->CurrentStateName() == "Home"; }, 5.0));
        bar->ResetCombo();
    }
    void TearDown() override
    {
        HeadlessEngineTest::TearDown();
        FirebaseRemoteConfigMgr::ResetToDefaults();
        engine::Screen::SetSize(540, 960);
    }
    void OpenPopup(const char* name)
    {
        manager->LoadPopup(name, false, true, false);
        ASSERT_TRUE(engine->RunUntil([&] { return manager->IsPopupShowing(name); }, 2.0)) << name;
    }
    void CloseTopPopup()
    {
        manager->ExitPopUp(true, false, false);
        ASSERT_TRUE(engine->RunUntil([&] { return manager->ShowingPopups().empty(); }, 2.0));
    }

    StateManager* manager = nullptr;
    ComboBar* bar = nullptr;
    engine::ui::Image* fill = nullptr;
};

TEST_F(ComboBarPopupTest, APairScoredUnderAPopupWaitsForTheResume)
{
    OpenPopup("Pause");
    bar->IncreaseCombo();
    EXPECT_EQ(bar->ComboIndex(), 2);
    RunFor(10);
    EXPECT_EQ(bar->ComboIndex(), 2) << "the window is held while the popup is open";
    EXPECT_EQ(fill->fillAmount(), 0.0f) << "not even refilled";

    CloseTopPopup();
    bar->ResumeCombo();
    RunFor(0.15);
    EXPECT_NEAR(fill->fillAmount(), 1.0f, 0.02f);
    RunFor(7.0);
    EXPECT_EQ(bar->ComboIndex(), 1) << "the whole window ran after the resume";
}

TEST_F(ComboBarPopupTest, TheDelayedResumeStaysHeldWhileAPopupIsOpen)
{
    bar->IncreaseCombo();
    RunFor(1);
    bar->PauseComboBar();
    const float held = fill->fillAmount();
    bar->ResumeComboBarWithDelay();
    OpenPopup("Pause");
    RunFor(5);
    EXPECT_EQ(fill->fillAmount(), held);
    EXPECT_EQ(bar->ComboIndex(), 2);
}

}  // namespace
