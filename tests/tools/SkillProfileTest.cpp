#include <gtest/gtest.h>

#include "tools/SkillProfile.h"

using tools::ParseSkillFile;
using tools::ResolveSkills;

TEST(SkillProfile, PresetsGrowFasterAndSurerWithSkill)
{
    const auto& p = tools::SkillPresets();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].name, "casual");
    EXPECT_EQ(p[1].name, "average");
    EXPECT_EQ(p[2].name, "expert");
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        EXPECT_GT(p[i].FindSeconds(1), p[i + 1].FindSeconds(1));
        EXPECT_LT(p[i].dragSpeed, p[i + 1].dragSpeed);
        EXPECT_GT(p[i].wrongTwinChance + p[i].dropBesideChance, p[i + 1].wrongTwinChance + p[i + 1].dropBesideChance);
    }
}

TEST(SkillProfile, FindingAPairTakesLessTheMorePairsAreInSight)
{
    tools::SkillProfile s;
    s.findSecondsOnePair = 5;
    s.findSecondsManyPairs = 1;
    EXPECT_DOUBLE_EQ(s.FindSeconds(1), 5);
    EXPECT_DOUBLE_EQ(s.FindSeconds(10), 1);
    EXPECT_DOUBLE_EQ(s.FindSeconds(40), 1);
    EXPECT_DOUBLE_EQ(s.FindSeconds(0), 5);
    EXPECT_GT(s.FindSeconds(2), s.FindSeconds(3));
}

TEST(SkillProfile, ACustomSkillStartsFromItsBase)
{
    std::string error;
    auto skills = ParseSkillFile(R"({"slow": {"base": "casual", "drag_speed": 0.5}, "sharp": {"hint_after_digs": 0}})", error);
    ASSERT_TRUE(skills) << error;
    ASSERT_EQ(skills->size(), 2u);
    EXPECT_EQ((*skills)[0].name, "slow");
    EXPECT_DOUBLE_EQ((*skills)[0].dragSpeed, 0.5);
    EXPECT_DOUBLE_EQ((*skills)[0].findSecondsOnePair, tools::SkillPresets()[0].findSecondsOnePair);
    EXPECT_EQ((*skills)[1].hintAfterDigs, 0);
    EXPECT_DOUBLE_EQ((*skills)[1].dragSpeed, tools::SkillPresets()[1].dragSpeed);

    auto resolved = ResolveSkills("expert,slow", *skills, error);
    ASSERT_TRUE(resolved) << error;
    EXPECT_EQ((*resolved)[0].name, "expert");
    EXPECT_EQ((*resolved)[1].name, "slow");
}

TEST(SkillProfile, AFaultySkillFileIsRefusedWithTheSkillKeyAndFault)
{
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"{not json", "the skill file is not JSON"},
        {"[]", "the skill file must be an object mapping each skill's name to its keys"},
        {"{}", "the skill file must be an object mapping each skill's name to its keys"},
        {R"({"a": 3})", "skill \"a\": must be an object of keys"},
        {R"({"a": {"drag_sped": 1}})", "skill \"a\": unknown key \"drag_sped\""},
        {R"({"a": {"drag_speed": -1}})", "skill \"a\": \"drag_speed\" must be a number of screen heights per second above 0 and at most 20, not -1"},
        {R"({"a": {"drag_speed": "fast"}})", "skill \"a\": \"drag_speed\" must be a number of screen heights per second above 0 and at most 20, not \"fast\""},
        {R"({"a": {"wrong_twin_chance": 1.5}})", "skill \"a\": \"wrong_twin_chance\" must be a chance from 0 to 0.9, not 1.5"},
        {R"({"a": {"hint_after_digs": 2.5}})", "skill \"a\": \"hint_after_digs\" must be a whole number from 0 (never) to 1000, not 2.5"},
        {R"({"a": {"base": "pro"}})", "skill \"a\": \"base\" must name casual, average or expert"},
        {R"({"a,b": {}})", "skill \"a,b\": a name must be non-empty, without commas, quotes or line breaks"},
        {R"({"a": {"find_seconds_one_pair": 1, "find_seconds_many_pairs": 2}})",
         "skill \"a\": \"find_seconds_many_pairs\" is above \"find_seconds_one_pair\" (more pairs in sight cannot make one slower to spot)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseSkillFile(c.json, error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST(SkillProfile, SkillListsNameKnownSkillsOnce)
{
    std::string error;
    EXPECT_FALSE(ResolveSkills("casual,pro", {}, error));
    EXPECT_EQ(error, "unknown skill \"pro\" (casual, average, expert or one of the skill file)");
    EXPECT_FALSE(ResolveSkills("casual,casual", {}, error));
    EXPECT_EQ(error, "skill \"casual\" is named twice");
    EXPECT_FALSE(ResolveSkills("casual,", {}, error));
    EXPECT_EQ(error, "an empty skill name in \"casual,\"");
}
