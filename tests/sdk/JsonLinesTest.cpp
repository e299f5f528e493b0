#include "sdk/common/JsonLines.h"

#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "sdk/SdkFixture.h"

using sdk::JsonLines;

namespace {

class JsonLinesTest : public sdk_tests::SdkTest {};

TEST_F(JsonLinesTest, LinesFromConcurrentWritersStayWhole)
{
    const std::string file = dir.File("channel/events.jsonl");
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) JsonLines::Append(file, {{"writer", t}, {"n", i}, {"pad", std::string(300, 'x')}});
        });
    for (auto& w : writers) w.join();
    auto lines = JsonLines::ReadAll(file);
    ASSERT_EQ(lines.size(), 800u);
    std::vector<int> next(4, 0);
    for (const auto& line : lines) {
        int t = line["writer"];
        EXPECT_EQ(line["n"], next[static_cast<std::size_t>(t)]++);
    }
}

TEST_F(JsonLinesTest, AWriteForAFolderThatIsGoneIsDroppedWithoutBringingItBack)
{
    const std::string gone = dir.File("removed-profile");
    EXPECT_FALSE(JsonLines::Append(gone + "/analytics/x.jsonl", {{"event", "late"}}, gone));
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_TRUE(JsonLines::Append(dir.File("analytics/x.jsonl"), {{"event", "kept"}}, dir.path()));
}

TEST_F(JsonLinesTest, ALineThatIsNotJsonIsSkippedOnReading)
{
    const std::string file = dir.File("mixed.jsonl");
    ASSERT_TRUE(engine::Files::Write(file, "{\"a\":1}\ngarbage\n\n{\"a\":2}\n"));
    engine::LogCapture log;
    auto lines = JsonLines::ReadAll(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["a"], 2);
    EXPECT_TRUE(log.Contains("line 2 is not JSON"));
}

}  // namespace
