/*
 * Checks how command line words become AppOptions. Each test hands its words to Parse, which
 * builds an argument array and returns the options, or nothing with the reason in error. Accepted
 * flags, exact refusal messages and the help text are covered in turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace {
std::optional<app::AppOptions> Parse(std::vector<std::string> words, std::string& error)
{
    // The program name takes the first place, as in a real launch. It goes in before the pointers
    // are taken, since inserting may move the strings.
    words.insert(words.begin(), "duomira3d");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    return app::ParseArgs(static_cast<int>(argv.size()), argv.data(), error);
}
}  // namespace

TEST(AppOptions, LevelReviewAndTheOtherFlags)
{
    std::string error;
    auto o = Parse({"--level", "40", "--play", "--headless", "--fast", "--seed", "9", "--size", "720x1280"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->level, 40);
    EXPECT_TRUE(o->play);
    EXPECT_TRUE(o->headless && o->fast);
    EXPECT_EQ(o->seed, 9u);
    EXPECT_EQ(o->width, 720);
    EXPECT_EQ(o->height, 1280);
    EXPECT_FALSE(Parse({}, error)->play) << "the home screen comes first unless asked";
}

TEST(AppOptions, BadInputIsRefusedWithWhatWasWrong)
{
    struct Case { std::vector<std::string> words; std::string error; };
    // 4294967360 is 2^32 + 64, so cut to 32 bits it would pass for a plausible 64.
    for (const Case& c : {Case{{"--level", "0"}, "--level needs a level number from 1"},
                          Case{{"--level"}, "--level needs a level number"},
                          Case{{"--autoplay", "x"}, "--autoplay needs a number of levels from 1"},
                          Case{{"--size", "5x5"}, "--size needs WxH, e.g. 540x960"},
                          // Out of range however it would wrap, and nothing around the numbers.
                          Case{{"--size", "4294967360x4294967360"}, "--size needs WxH, e.g. 540x960"},
                          Case{{"--size", "540x-960"}, "--size needs WxH, e.g. 540x960"},
                          Case{{"--size", " 540x960"}, "--size needs WxH, e.g. 540x960"},
                          Case{{"--size", "540x960px"}, "--size needs WxH, e.g. 540x960"},
                          Case{{"--size", "540 x 960"}, "--size needs WxH, e.g. 540x960"},
                          Case{{"--bogus"}, "unknown option --bogus"}}) {
        std::string error;
        EXPECT_FALSE(Parse(c.words, error)) << c.words.front();
        EXPECT_EQ(error, c.error) << c.words.front();
    }
}

TEST(AppOptions, HelpDescribesEveryFlag)
{
    // Starts non-empty so that the check below proves the parser cleared it; an empty error is
    // what tells help from a refusal.
    std::string error = "x";
    EXPECT_FALSE(Parse({"--help"}, error));
    EXPECT_TRUE(error.empty()) << "help is not an error";
    const std::string usage = app::Usage();
    // The two spaces before and one after make the search find the flag's own entry, not a longer
    // flag or a passing mention.
    for (const char* flag : {"--headless", "--fast", "--seed", "--data", "--level", "--play", "--autoplay",
                             "--dump-prefs", "--screenshot", "--at", "--size", "--show-fps", "--help"})
        EXPECT_NE(usage.find(std::string("  ") + flag + " "), std::string::npos) << flag << " has no line";
}
