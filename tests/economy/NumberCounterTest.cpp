#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/NumberCounter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "harness/HeadlessEngine.h"

namespace {

class NumberCounterTest : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        engine::GameObject* canvas = scene().CreateGameObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* go = scene().CreateGameObject("Reward", canvas);
        go->AddComponent<engine::ui::RectTransform>();
        text = go->AddComponent<engine::ui::Text>();
        counter = go->AddComponent<NumberCounter>();
        RunFrame();
    }
    /// Every text shown from now until the count ends, each change once. The count's first step
    /// shows inside UpdateText, so the start value is never seen for a frame.
    std::vector<std::string> Record()
    {
        std::vector<std::string> seen{text->text()};
        for (int i = 0; i < 600 && counter->IsCounting(); ++i) {
            RunFrame();
            if (text->text() != seen.back()) seen.push_back(text->text());
        }
        return seen;
    }
    engine::ui::Text* text = nullptr;
    NumberCounter* counter = nullptr;
};

TEST_F(NumberCounterTest, CountingTo45UsesStepsOfTwoAndEndsOnTheValue)
{
    counter->UpdateText(0, 45, "", "", false);
    std::vector<std::string> seen = Record();
    std::vector<std::string> expected;
    for (int v = 2; v <= 44; v += 2) expected.push_back(std::to_string(v));
    expected.push_back("45");
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(seen.size(), 23u) << "23 steps";
    EXPECT_EQ(counter->_value, 0) << "the count leaves the start value alone";

    counter->UpdateText(45, 0, "", "", false);
    seen = Record();
    expected = {};
    for (int v = 43; v >= 1; v -= 2) expected.push_back(std::to_string(v));
    expected.push_back("0");
    EXPECT_EQ(seen, expected);
}

TEST_F(NumberCounterTest, ACountTakesAboutItsDurationAtItsStepRate)
{
    const double start = engine->time().time;
    counter->UpdateText(0, 3000, "+", " coins", false);
    std::vector<std::string> seen = Record();
    EXPECT_NEAR(engine->time().time - start, 1.0, 2.5 / 60);
    EXPECT_EQ(seen.size(), 30u);
    EXPECT_EQ(seen.front(), "+100 coins");
    EXPECT_EQ(seen.back(), "+3,000 coins") << "thousands grouped";
}

TEST_F(NumberCounterTest, TheSameValueShowsOnceAndEndsAtOnce)
{
    counter->UpdateText(5, 5, "x", "", true);
    EXPECT_EQ(text->text(), "x5");
    EXPECT_FALSE(counter->IsCounting());
    RunFor(0.2);
    EXPECT_EQ(text->text(), "x5");
    EXPECT_FLOAT_EQ(text->transform().localScale().x, 1);
}

TEST_F(NumberCounterTest, TheScaleEffectPulsesEachStepAndSettlesBackToOne)
{
    counter->UpdateText(0, 10, "", "", true);
    float biggest = 1;
    while (counter->IsCounting()) {
        RunFrame();
        biggest = std::max(biggest, text->transform().localScale().x);
    }
    EXPECT_NEAR(biggest, 1.1f, 0.01f);
    RunFor(0.2);
    EXPECT_FLOAT_EQ(text->transform().localScale().x, 1);
}

TEST_F(NumberCounterTest, ANewCountStopsTheOneRunningAndAHiddenCounterJumpsToTheValue)
{
    counter->UpdateText(0, 300, "", "", false);
    RunFor(0.2);
    counter->UpdateText(1000, 900, "", "", false);
    EXPECT_EQ(counter->_value, 1000);
    std::vector<std::string> seen = Record();
    EXPECT_EQ(seen.front(), "996");
    EXPECT_EQ(seen.back(), "900");
    EXPECT_EQ(seen.size(), 25u) << "only the second count's steps, of -4 (-100 / 30 rounded down)";

    text->gameObject()->SetActive(false);
    counter->UpdateText(0, 12345, "", "", false);
    EXPECT_EQ(text->text(), "12,345");
}

TEST_F(NumberCounterTest, BadTimingsStillReachTheValue)
{
    counter->Duration = 0;
    counter->UpdateText(0, 77, "", "", false);
    EXPECT_EQ(Record().back(), "77");
    counter->CountFPS = 0;
    counter->Duration = 1;
    counter->UpdateText(0, 60, "", "", false);
    EXPECT_EQ(Record().back(), "60");
}

TEST(NumberFormat, DigitsAreGroupedByThousandsOrWrittenPlain)
{
    struct Case {
        int value;
        const char* format;
        const char* text;
    };
    const Case cases[] = {{0, "N0", "0"},           {999, "N0", "999"},         {1000, "N0", "1,000"},
                          {-1234567, "N0", "-1,234,567"}, {2500, "N2", "2,500.00"}, {1000, "D", "1000"},
                          {1000, "", "1000"},       {1000, "X9", "1000"}};
    for (const Case& c : cases) EXPECT_EQ(NumberCounter::FormatNumber(c.value, c.format), c.text) << c.format;
}

}  // namespace
