#include "app/Simulate.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/AutoPlayer.h"
#include "app/Profile.h"
#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/PointerScript.h"
#include "framework/ExtensionMethods.h"
#include "scenes/GameScenes.h"
#include "screens/StateGame.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "tools/ConfigCheck.h"
#include "tools/JobPool.h"
#include "tools/SimulationReport.h"
#include "tools/SkilledPlayer.h"

namespace app {

using tools::RunRecord;
using tools::SkillProfile;

const char* SimulateUsage()
{
    return "usage: duomira3d simulate --levels A-B [options]\n"
           "       duomira3d simulate --merge RESULTS.csv... [--out DIR]\n"
           "  --levels A-B          the levels to play (level numbers as shown, 1 is the tutorial board)\n"
           "  --runs N              runs of each level by each skill (default 10)\n"
           "  --skill LIST          comma-separated skills (default casual,average,expert)\n"
           "  --skill-file FILE     custom skills (JSON: name -> {base, find_seconds_one_pair, ...})\n"
           "  --seed N              the sweep's seed; each run's seed is made from it (default 1)\n"
           "  --jobs N              runs played at once (default: every core)\n"
           "  --shard I/N           play only the I-th of N equal parts of the sweep; merge the parts later\n"
           "  --config FILE         play under a remote-configuration document (JSON object of keys)\n"
           "  --out DIR             where results.csv and report.html go (default ./simulation)\n"
           "  --merge CSV...        join the results.csv of shards into one, with its report\n"
           "  --quiet               no progress bar\n";
}

namespace {

bool ReadInt(std::string_view text, long long lo, long long hi, long long& out)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= lo && out <= hi;
}

bool ReadPair(std::string_view text, char sep, long long lo, long long hi, long long& a, long long& b)
{
    size_t at = text.find(sep);
    return at != std::string_view::npos && ReadInt(text.substr(0, at), lo, hi, a) && ReadInt(text.substr(at + 1), lo, hi, b);
}

std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return out && (out << text) && out.flush();
}

}  // namespace

std::optional<SimulateOptions> ParseSimulateArgs(int argc, char** argv, std::string& error)
{
    SimulateOptions o;
    bool levels = false;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        long long x = 0, y = 0;
        if (a == "--help" || a == "-h") {
            error.clear();
            return std::nullopt;
        } else if (a == "--levels") {
            auto v = value();
            if (!v) return std::nullopt;
            if (ReadInt(*v, 1, 1'000'000, x)) y = x;
            else if (!ReadPair(*v, '-', 1, 1'000'000, x, y) || y < x) {
                error = "--levels takes A-B with 1 <= A <= B <= 1000000, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.firstLevel = static_cast<int>(x);
            o.lastLevel = static_cast<int>(y);
            levels = true;
        } else if (a == "--runs") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!ReadInt(*v, 1, 100'000, x)) {
                error = "--runs takes a whole number from 1 to 100000, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.runs = static_cast<int>(x);
        } else if (a == "--skill" || a == "--skills") {
            auto v = value();
            if (!v) return std::nullopt;
            o.skillList = *v;
        } else if (a == "--skill-file") {
            auto v = value();
            if (!v) return std::nullopt;
            o.skillFile = *v;
        } else if (a == "--seed") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!ReadInt(*v, 0, 0x7fffffffffffffffll, x)) {
                error = "--seed takes a whole number from 0, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.seed = static_cast<std::uint64_t>(x);
        } else if (a == "--jobs" || a == "-j") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!ReadInt(*v, 1, 1024, x)) {
                error = "--jobs takes a whole number from 1 to 1024, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.jobs = static_cast<int>(x);
        } else if (a == "--shard") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!ReadPair(*v, '/', 1, 100'000, x, y) || x > y) {
                error = "--shard takes I/N with 1 <= I <= N, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.shard = static_cast<int>(x);
            o.shards = static_cast<int>(y);
        } else if (a == "--config") {
            auto v = value();
            if (!v) return std::nullopt;
            o.configFile = *v;
        } else if (a == "--out") {
            auto v = value();
            if (!v) return std::nullopt;
            o.outDir = *v;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--merge") {
            while (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--") o.merge.emplace_back(argv[++i]);
            if (o.merge.empty()) {
                error = "--merge needs one or more results.csv files";
                return std::nullopt;
            }
        } else {
            error = "simulate: unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (!levels && o.merge.empty()) {
        error = "simulate needs --levels A-B (or --merge)";
        return std::nullopt;
    }
    return o;
}

// [SECTION] One run

void HoldForRemoteValues(engine::Engine& engine, double& waited)
{
    if (!FirebaseRemoteConfigMgr::isFinish && engine.time().unscaledTime > 1.5 && waited < 5.0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        waited += 0.002;
    }
}

int PairSearchThreadsPerRun(int jobs)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(cores / std::max(jobs, 1) - 1, 0, 5);
}

std::optional<RunRecord> PlayOneLevel(int level, const SkillProfile& skill, int run, std::uint64_t seed,
                                      const std::string& config, std::string& error, int pairSearchThreads)
{
    const double wallStart = tools::WallSeconds();
    char tmpl[] = "/tmp/duomira-sim-XXXXXX";
    if (!mkdtemp(tmpl)) {
        error = "no temporary data folder";
        return std::nullopt;
    }
    const std::string dir = tmpl;
    struct Cleanup {
        std::string dir;
        ~Cleanup()
        {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } cleanup{dir};

    // The level is what is measured: no ads interrupt it, no consent form waits, and the services
    // answer at once (they answer on threads of their own, in wall time: the sooner, the less a
    // busy machine can move an answer to another frame).
    nlohmann::json services = {
        {"mediation",
         {{"interstitialFillRate", 0}, {"rewardedFillRate", 0}, {"bannerFillRate", 0}}},
        {"firebase", {{"fetchDelaySeconds", 0}, {"checkDelaySeconds", 0}}},
        {"consent", {{"required", false}, {"updateDelaySeconds", 0}}},
        {"facebook", {{"initDelaySeconds", 0}}},
        {"store", {{"delaySeconds", 0}}}};
    WriteFile(dir + "/services.json", services.dump());
    nlohmann::json doc;
    if (!config.empty()) {
        doc = nlohmann::json::parse(config, nullptr, false);
        if (!doc.is_object()) {
            error = "the remote-configuration document is not a JSON object";
            return std::nullopt;
        }
        WriteFile(dir + "/remote_config.json", config);
    }
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});

    engine::EngineOptions eo;
    eo.simulatedClock = true;
    eo.seed = seed;
    eo.dataDir = dir;
    engine::Screen::SetSize(540, 960);
    engine::Engine engine(eo);
    if (pairSearchThreads >= 0) engine.physics().SetPairSearchThreads(pairSearchThreads);
    AFramework::ExtensionMethods::SeedRng(seed);
    // The level document is read once per process, before the remote values come: a player has
    // the document of an earlier start, so this one is in force from the first level.
    if (auto custom = doc.find(FirebaseRemoteConfigMgr::CUSTOM_LEVEL); doc.is_object() && custom != doc.end())
        FirebaseRemoteConfigMgr::customLevel = custom->is_string() ? custom->get<std::string>() : custom->dump();
    StartProfileAtLevel(level);
    scenes::RegisterGameScenes();
    engine.scenes().LoadScene(0);

    engine::PointerScript pointer(engine);
    AutoPlayer player(engine, pointer, 1, seed);
    const double frameTime = engine.simulatedClock()->FrameTime();
    tools::SkilledPlayer bot(pointer, skill, seed, 1.0 / frameTime);
    bot.pressButton = [&](std::string_view button) { return player.PressButton("Game", std::string(button)); };
    bool started = false;
    player.boardPlayer = [&](GameManager& gm) {
        started = true;
        bot.Play(gm);
    };

    RunRecord r;
    r.level = level;
    r.skill = skill.name;
    r.run = run;
    r.seed = seed;
    player.onPress = [&](const std::string& state, const std::string& button) {
        const bool booster = (state == "Prebooster" && (button == "Lightning" || button == "Time")) ||
                             (state == "Game" && (button == "ButtonHint" || button == "ButtonFreeze"));
        if (booster) ++r.boostersUsed;
    };
    bool ended = false;
    player.onLevelEnd = [&](const AutoPlayer::LevelResult& result) {
        ended = true;
        r.won = result.won;
        r.pairs = result.pairs;
        r.stars = result.stars;
        r.gameTime = result.seconds;
        if (auto* gm = engine::Scene::Active().FindObjectOfType<GameManager>()) {
            int left = 0;
            for (DragableObject* d : gm->dragableObjects)
                if (d && !d->isMatching && d->gameObject()->activeInHierarchy()) ++left;
            r.matches = result.won ? result.pairs : std::max(0, result.pairs - (left + 1) / 2);
            if (gm->ClockController && result.won) r.timeLeft = std::max(0.0f, gm->ClockController->RemainTime());
        }
    };

    // Bounded in game time: the longest level with its continues is well under this.
    const double limit = 2.0 * 3600;
    constexpr double START_LIMIT = 300;
    double waited = 0;
    engine::WeakRef<GameManager> board;
    while (!player.Done()) {
        HoldForRemoteValues(engine, waited);
        // While the player looks the board over nothing needs pressing, unless the level ends;
        // the built-in player's look over every screen and popup costs more than the frame itself.
        if (started && !board) board = engine::Scene::Active().FindObjectOfType<GameManager>();
        GameManager* gm = board.Get();
        const bool levelOn = gm && !gm->isComplete && !(gm->ClockController && gm->ClockController->isTimeUp);
        if (!(levelOn && pointer.Done() && bot.TakePauseFrame())) player.Tick();
        if (player.Done()) break;
        engine.RunFrame();
        if (engine.time().unscaledTime > limit) break;
        // The screens before a level take seconds: a level not begun by now never will be.
        if (!started && engine.time().unscaledTime > START_LIMIT) {
            error = "the level did not begin within " + std::to_string(static_cast<int>(START_LIMIT)) +
                    " game seconds (are the game's assets there? DUO_ASSETS names their folder)";
            return std::nullopt;
        }
    }
    if (!ended) {
        error = "the level did not end within " + std::to_string(static_cast<int>(limit)) + " game seconds";
        return std::nullopt;
    }
    r.mistakes = bot.stats().Mistakes();
    r.wallTime = tools::WallSeconds() - wallStart;
    return r;
}

// [SECTION] The sweep

namespace {

struct Task {
    int level;
    size_t skill;
    int run;
};

std::vector<tools::SkillNote> Notes(const std::vector<SkillProfile>& skills)
{
    std::vector<tools::SkillNote> notes;
    for (const SkillProfile& s : skills) notes.push_back({s.name, tools::Describe(s)});
    return notes;
}

int Finish(const SimulateOptions& o, std::vector<RunRecord> records, const std::vector<tools::SkillNote>& notes,
           const std::string& title)
{
    std::vector<std::string> order;
    for (const auto& n : notes) order.push_back(n.name);
    tools::SortAndDeduplicate(records, order);
    std::error_code ec;
    std::filesystem::create_directories(o.outDir, ec);
    std::string error, notice;
    const std::string csv = o.outDir + "/results.csv", html = o.outDir + "/report.html";
    if (!tools::WriteResults(csv, records, error) || !tools::WriteReport(html, records, notes, title, notice, error)) {
        std::fprintf(stderr, "simulate: %s\n", error.c_str());
        return 1;
    }
    if (!notice.empty()) std::fprintf(stderr, "simulate: %s\n", notice.c_str());
    std::printf("wrote %s (%zu runs) and %s\n", csv.c_str(), records.size(), html.c_str());
    const auto stats = tools::Summarize(records, order);
    for (const auto& n : notes) {
        std::printf("hardest levels for %s:", n.name.c_str());
        for (const auto& s : tools::Hardest(stats, n.name, 3))
            std::printf(" %d (won %.0f%%, %.0f s left)", s.level, 100 * s.winRate, s.medianLeft);
        std::printf("\n");
    }
    for (const auto& s : stats)
        if (s.harder) std::printf("level %d is much harder than its neighbours for %s: %s\n", s.level, s.skill.c_str(), s.why.c_str());
    return 0;
}

int Merge(const SimulateOptions& o)
{
    std::vector<RunRecord> records;
    for (const std::string& file : o.merge) {
        std::string error;
        if (!tools::ReadResults(file, records, error)) {
            std::fprintf(stderr, "simulate: %s\n", error.c_str());
            return 1;
        }
    }
    std::vector<tools::SkillNote> notes;
    for (const RunRecord& r : records)
        if (std::none_of(notes.begin(), notes.end(), [&](const tools::SkillNote& n) { return n.name == r.skill; })) {
            std::string description = "(custom skill)";
            for (const SkillProfile& p : tools::SkillPresets())
                if (p.name == r.skill) description = tools::Describe(p);
            notes.push_back({r.skill, description});
        }
    return Finish(o, std::move(records), notes, "Duomira 3D level balance (merged)");
}

}  // namespace

int RunSimulate(int argc, char** argv)
{
    std::string error;
    auto parsed = ParseSimulateArgs(argc, argv, error);
    if (!parsed) {
        std::fprintf(error.empty() ? stdout : stderr, "%s%s%s", error.c_str(), error.empty() ? "" : "\n", SimulateUsage());
        return error.empty() ? 0 : 2;
    }
    const SimulateOptions o = *parsed;
    if (!o.merge.empty()) return Merge(o);
    // The progress bar owns the terminal: the game's own log goes nowhere in the sweep.
    const auto quietLog = [] { engine::Log::SetSink([](engine::LogLevel, std::string_view) {}); };
    quietLog();
    if (engine::Resources::Root().empty()) {
        std::fprintf(stderr, "simulate: the game's assets are not found; set DUO_ASSETS to their folder\n");
        return 2;
    }

    std::vector<SkillProfile> custom;
    if (!o.skillFile.empty()) {
        auto text = ReadFile(o.skillFile);
        if (!text) {
            std::fprintf(stderr, "simulate: %s cannot be read\n", o.skillFile.c_str());
            return 2;
        }
        auto skills = tools::ParseSkillFile(*text, error);
        if (!skills) {
            std::fprintf(stderr, "simulate: %s: %s\n", o.skillFile.c_str(), error.c_str());
            return 2;
        }
        custom = *skills;
    }
    auto skills = tools::ResolveSkills(o.skillList, custom, error);
    if (!skills) {
        std::fprintf(stderr, "simulate: --skill: %s\n", error.c_str());
        return 2;
    }
    std::string config;
    if (!o.configFile.empty()) {
        auto text = ReadFile(o.configFile);
        if (!text) {
            std::fprintf(stderr, "simulate: %s cannot be read\n", o.configFile.c_str());
            return 2;
        }
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (!doc.is_object()) {
            std::fprintf(stderr, "simulate: %s is not a JSON object of remote-configuration keys\n", o.configFile.c_str());
            return 2;
        }
        config = *text;
        // Faults are played as the game would play them (with its fallbacks), but said first.
        std::ostringstream report;
        const bool faulty = tools::CheckConfig(config, tools::LevelRange{1, 0}, report) != 0;
        quietLog();
        if (faulty) {
            std::fprintf(stderr, "simulate: %s has errors (the runs use the game's fallbacks for them; "
                                 "duomira3d config check says more):\n", o.configFile.c_str());
            std::istringstream lines(report.str());
            for (std::string line; std::getline(lines, line);)
                if (line.find("error") != std::string::npos) std::fprintf(stderr, "%s\n", line.c_str());
        }
    }

    // Every run of the sweep in one fixed order; a shard takes every N-th.
    std::vector<Task> tasks;
    int index = 0;
    for (int level = o.firstLevel; level <= o.lastLevel; ++level)
        for (size_t s = 0; s < skills->size(); ++s)
            for (int run = 0; run < o.runs; ++run, ++index)
                if (index % o.shards == o.shard - 1) tasks.push_back({level, s, run});

    const int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    char label[64];
    std::snprintf(label, sizeof label, "levels %d-%d", o.firstLevel, o.lastLevel);
    tools::ProgressBar bar(static_cast<int>(tasks.size()), label);
    std::vector<RunRecord> records;
    int done = 0, failed = 0;
    const auto work = [&](int t) -> std::string {
        const Task& task = tasks[static_cast<size_t>(t)];
        const SkillProfile& skill = (*skills)[task.skill];
        std::string why;
        auto r = PlayOneLevel(task.level, skill, task.run, tools::RunSeed(o.seed, task.level, skill.name, task.run), config, why,
                              PairSearchThreadsPerRun(jobs));
        return r ? tools::ToCsv(*r) : "error: " + why;
    };
    const auto onDone = [&](const tools::JobOutcome& out) {
        ++done;
        const Task& task = tasks[static_cast<size_t>(out.task)];
        std::string why;
        std::optional<RunRecord> r;
        if (out.ok && out.output.rfind("error: ", 0) != 0) r = tools::FromCsv(out.output, why);
        if (!r) {
            ++failed;
            const std::string reason = !out.ok ? out.failure : out.output.rfind("error: ", 0) == 0 ? out.output.substr(7) : why;
            std::fprintf(stderr, "%ssimulate: level %d, %s, run %d: %s\n", o.quiet ? "" : "\n", task.level,
                         (*skills)[task.skill].name.c_str(), task.run, reason.c_str());
        } else {
            records.push_back(*r);
        }
        if (!o.quiet) bar.Update(done);
    };
    tools::RunInChildren(static_cast<int>(tasks.size()), jobs, work, onDone, 900);
    if (!o.quiet) bar.Finish();
    char title[128];
    if (o.shards > 1)
        std::snprintf(title, sizeof title, "Duomira 3D level balance, levels %d-%d (shard %d of %d)", o.firstLevel,
                      o.lastLevel, o.shard, o.shards);
    else
        std::snprintf(title, sizeof title, "Duomira 3D level balance, levels %d-%d", o.firstLevel, o.lastLevel);
    int status = Finish(o, std::move(records), Notes(*skills), title);
    if (failed > 0) {
        std::fprintf(stderr, "simulate: %d of %zu runs did not finish\n", failed, tasks.size());
        return 1;
    }
    return status;
}

}  // namespace app
