// The simulator as the studio runs it: the game binary's subcommand, in processes of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "harness/TempDir.h"

namespace {

/// Runs duomira3d with `args` (no shell); its exit status, with what it wrote to standard error.
int Game(std::vector<std::string> args, std::string* errors = nullptr)
{
    testing_support::TempDir scratch;
    const std::string errFile = scratch.File("stderr");
    pid_t pid = fork();
    if (pid == 0) {
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        std::string exe = DUO_GAME_EXE;
        argv.push_back(exe.data());
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (errors) {
        std::ifstream in(errFile);
        std::stringstream s;
        s << in.rdbuf();
        *errors = s.str();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The rows without the one column that measures this machine (wall_time, the last).
std::string WithoutWallTime(const std::string& csv)
{
    std::istringstream in(csv);
    std::string out;
    for (std::string line; std::getline(in, line);) out += line.substr(0, line.rfind(',')) + "\n";
    return out;
}

}  // namespace

TEST(Simulate, TheSameSeedGivesTheSameResultsWhateverTheJobsAndShards)
{
    testing_support::TempDir dir;
    const std::vector<std::string> sweep = {"simulate", "--levels", "2-3", "--runs", "2", "--skill", "expert,casual",
                                            "--seed", "7", "--quiet"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = sweep;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    std::string errors;
    ASSERT_EQ(Game(with({"--jobs", "1", "--out", dir.File("one")}), &errors), 0) << errors;
    ASSERT_EQ(Game(with({"--jobs", "4", "--out", dir.File("four")}), &errors), 0) << errors;
    ASSERT_EQ(Game(with({"--jobs", "2", "--shard", "1/2", "--out", dir.File("s1")}), &errors), 0) << errors;
    ASSERT_EQ(Game(with({"--jobs", "2", "--shard", "2/2", "--out", dir.File("s2")}), &errors), 0) << errors;
    ASSERT_EQ(Game({"simulate", "--merge", dir.File("s2/results.csv"), dir.File("s1/results.csv"), "--out", dir.File("merged")},
                   &errors),
              0)
        << errors;

    const std::string one = WithoutWallTime(Read(dir.File("one/results.csv")));
    std::istringstream rows(one);
    int count = -1;
    for (std::string line; std::getline(rows, line);) ++count;
    EXPECT_EQ(count, 8) << one;
    EXPECT_EQ(one.rfind("level,skill,run,seed,won,time_left,stars,pairs,matches,mistakes,boosters_used,game_time\n2,expert,0,", 0),
              0u)
        << one;
    EXPECT_EQ(WithoutWallTime(Read(dir.File("four/results.csv"))), one);
    EXPECT_NE(WithoutWallTime(Read(dir.File("s1/results.csv"))), one) << "a shard holds part of the sweep";
    EXPECT_EQ(WithoutWallTime(Read(dir.File("merged/results.csv"))), one);
    EXPECT_NE(Read(dir.File("one/report.html")).find("<svg"), std::string::npos);

    // The skills play as they say: the casual player takes longer and slips more than the expert.
    double time[2] = {0, 0};
    int mistakes[2] = {0, 0}, won = 0;
    std::istringstream csv(one);
    std::string line;
    std::getline(csv, line);
    while (std::getline(csv, line)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, ',');) f.push_back(x);
        ASSERT_EQ(f.size(), 12u) << line;
        const int k = f[1] == "casual" ? 1 : 0;
        won += std::stoi(f[4]);
        mistakes[k] += std::stoi(f[9]);
        time[k] += std::stod(f[11]);
        EXPECT_EQ(f[7], f[8]) << "a won level's pairs are all matched: " << line;
    }
    EXPECT_EQ(won, 8) << "levels 2 and 3 are easy for anyone";
    EXPECT_GT(time[1], 1.5 * time[0]);
    EXPECT_GT(mistakes[1], mistakes[0]);
}

TEST(Simulate, BadArgumentsAndSkillFilesAreRefusedBeforeAnyRun)
{
    testing_support::TempDir dir;
    std::ofstream(dir.File("skills.json")) << R"({"slow": {"drag_speed": 0}})";
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"simulate"}, "simulate needs --levels A-B (or --merge)"},
        {{"simulate", "--levels", "5-2"}, "--levels takes A-B with 1 <= A <= B <= 1000000, not \"5-2\""},
        {{"simulate", "--levels", "2", "--shard", "3/2"}, "--shard takes I/N with 1 <= I <= N, not \"3/2\""},
        {{"simulate", "--levels", "2", "--skill", "pro"}, "unknown skill \"pro\""},
        {{"simulate", "--levels", "2", "--skill-file", dir.File("skills.json"), "--skill", "slow"},
         "skill \"slow\": \"drag_speed\" must be a number of screen heights per second above 0 and at most 20, not 0"},
        {{"simulate", "--levels", "2", "--config", dir.File("missing.json")}, "cannot be read"},
    };
    for (const Case& c : cases) {
        std::string errors;
        EXPECT_EQ(Game(c.args, &errors), 2) << c.args.back();
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    }
}
