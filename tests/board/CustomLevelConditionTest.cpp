#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <typeinfo>

#include "board/CustomLevelCondition.h"
#include "board/CustomLevelCondition_Creator.h"

using namespace Project::Scripts::Manager;

namespace {

struct Expect {
    int level;
    bool applies;
    int index;
};

void Check(const CustomLevelCondition& c, std::initializer_list<Expect> cases, const char* what)
{
    for (const Expect& e : cases) {
        EXPECT_EQ(c.IsCorrectCondition(e.level), e.applies) << what << ", level " << e.level;
        EXPECT_EQ(c.GetIndexByLevel(e.level), e.index) << what << ", level " << e.level;
    }
}

}  // namespace

TEST(CustomLevelCondition, BaseNeverAppliesAndCountsFromOne)
{
    Check(CustomLevelCondition{}, {{-3, false, 0}, {0, false, 0}, {1, false, 0}, {2, false, 1}, {40, false, 39}}, "base");
}

TEST(CustomLevelCondition, TrueAppliesEverywhereWithTheLevelAsIndex)
{
    Check(CustomLevelCondition_True{}, {{0, true, 0}, {1, true, 1}, {7, true, 7}}, "true");
}

TEST(CustomLevelCondition, LevelAppliesToItsLevelOnly)
{
    Check(CustomLevelCondition_Level{12}, {{11, false, 0}, {12, true, 0}, {13, false, 0}}, "level 12");
}

TEST(CustomLevelCondition, FromCountsFromItsFirstLevel)
{
    Check(CustomLevelCondition_From{20},
          {{0, false, 0}, {19, false, 0}, {20, true, 0}, {21, true, 1}, {54, true, 34}}, "from 20");
}

TEST(CustomLevelCondition, ToIncludesItsLastLevel)
{
    Check(CustomLevelCondition_To{20}, {{-1, true, 0}, {0, true, 0}, {1, true, 0}, {20, true, 19}, {21, false, 20}},
          "to 20");
}

TEST(CustomLevelCondition, DivisibleCountsMultiples)
{
    Check(CustomLevelCondition_Divisible{10},
          {{0, true, 0}, {5, false, 0}, {10, true, 0}, {20, true, 1}, {25, false, 1}, {30, true, 2}}, "% 10");
    Check(CustomLevelCondition_Divisible{}, {{1, true, 0}, {2, true, 1}, {9, true, 8}}, "default divisor 1");
    Check(CustomLevelCondition_Divisible{0}, {{0, false, 0}, {10, false, 0}}, "divisor 0 never applies");
    Check(CustomLevelCondition_Divisible{-5}, {{10, true, 0}, {7, false, 0}}, "negative divisor: index 0");
    Check(CustomLevelCondition_Divisible{-1}, {{INT_MIN, true, 0}, {3, true, 0}}, "-1 divides everything");
}

TEST(CustomLevelCondition, OddAndEvenCountTheirOwnLevels)
{
    Check(CustomLevelCondition_OddNumber{},
          {{-3, true, 0}, {0, false, 0}, {1, true, 0}, {2, false, 0}, {3, true, 1}, {53, true, 26}}, "odd");
    Check(CustomLevelCondition_EvenNumber{},
          {{0, true, 0}, {1, false, 0}, {2, true, 0}, {4, true, 1}, {5, false, 1}, {54, true, 26}}, "even");
}

TEST(CustomLevelConditionCreator, KeysGiveTheirConditions)
{
    struct Case {
        const char* key;
        const std::type_info& type;
        int value;  // the condition's field, where it has one
    };
    const Case cases[] = {
        {"odd", typeid(CustomLevelCondition_OddNumber), 0},
        {"even", typeid(CustomLevelCondition_EvenNumber), 0},
        {"hard", typeid(CustomLevelCondition_Divisible), 10},
        {"12", typeid(CustomLevelCondition_Level), 12},
        {"-4", typeid(CustomLevelCondition_Level), -4},
        {"%5", typeid(CustomLevelCondition_Divisible), 5},
        {"from50", typeid(CustomLevelCondition_From), 50},
        {"From50", typeid(CustomLevelCondition_From), 50},
        {"FROM50", typeid(CustomLevelCondition_From), 50},
        {"to20", typeid(CustomLevelCondition_To), 20},
        {"To20", typeid(CustomLevelCondition_To), 20},
        {"TO20", typeid(CustomLevelCondition_To), 20},
        {"level", typeid(CustomLevelCondition_True), 0},
        // The marker must lead the key; anything else never applies.
        {"5%", typeid(CustomLevelCondition), 0},
        {"xfrom5", typeid(CustomLevelCondition), 0},
        {"from", typeid(CustomLevelCondition), 0},
        {"to", typeid(CustomLevelCondition), 0},
        {"fRoM5", typeid(CustomLevelCondition), 0},
        {"Odd", typeid(CustomLevelCondition), 0},
        {"levels", typeid(CustomLevelCondition), 0},
        {"", typeid(CustomLevelCondition), 0},
        {"99999999999", typeid(CustomLevelCondition), 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CustomLevelCondition> made = CustomLevelCondition_Creator::CreateFrom(c.key);
        ASSERT_NE(made, nullptr) << c.key;
        const CustomLevelCondition& cond = *made;
        EXPECT_EQ(typeid(cond), c.type) << "key \"" << c.key << "\"";
        if (auto* d = dynamic_cast<const CustomLevelCondition_Divisible*>(&cond)) { EXPECT_EQ(d->divisibleValue, c.value) << c.key; }
        if (auto* l = dynamic_cast<const CustomLevelCondition_Level*>(&cond)) { EXPECT_EQ(l->exactlyLevel, c.value) << c.key; }
        if (auto* f = dynamic_cast<const CustomLevelCondition_From*>(&cond)) { EXPECT_EQ(f->fromLevel, c.value) << c.key; }
        if (auto* t = dynamic_cast<const CustomLevelCondition_To*>(&cond)) { EXPECT_EQ(t->toLevel, c.value) << c.key; }
    }
}
