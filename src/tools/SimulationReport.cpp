/*
 * Turns a flat list of simulated runs into statistics per skill and level, and those into one
 * self-contained HTML page. Summarize groups and averages the runs, then compares each level with
 * its near neighbours; WriteReport calls it once and feeds the result to the plots, the table of
 * flagged levels, the Hardest ranking and the full table. The plots pass through a temporary
 * directory: data and scripts are written there, gnuplot runs as a child process, and its SVG is
 * read back before the directory is removed. A failed gnuplot run costs only pictures and sets the
 * notice, while a page that cannot be written makes the call fail.
 */
#include "tools/SimulationReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tools {
namespace {

// Interpolates linearly between the two sorted values around position p * (size - 1). For {10, 20,
// 40, 50} and p = 0.25 the position is 0.75, so the result is 10 + (20 - 10) * 0.75 = 17.5. The
// vector is taken by value, so sorting leaves the caller's order alone.
double Percentile(std::vector<double> v, double p)
{
    // Must come first: size() is unsigned, so size() - 1 on an empty vector would wrap to a huge
    // number.
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double at = p * static_cast<double>(v.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(at));
    // With p = 1 or a single value, lo is already the last index; the clamp keeps hi from stepping
    // past the end.
    const size_t hi = std::min(v.size() - 1, lo + 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

double Median(std::vector<double> v) { return Percentile(std::move(v), 0.5); }

// Lists the skills that have at least one record. Summarize and WriteReport both go through here
// with the same arguments, so tables and plots agree on the order.
std::vector<std::string> SkillsInOrder(const std::vector<RunRecord>& records, const std::vector<std::string>& order)
{
    std::vector<std::string> skills;
    for (const std::string& s : order)
        if (std::any_of(records.begin(), records.end(), [&](const RunRecord& r) { return r.skill == s; })) skills.push_back(s);
    // Skills that `order` does not name follow in order of first appearance in the records.
    for (const RunRecord& r : records)
        if (std::find(skills.begin(), skills.end(), r.skill) == skills.end()) skills.push_back(r.skill);
    return skills;
}

// Escapes what would be markup in text or in a double-quoted attribute. Other bytes pass through
// unchanged, so UTF-8 names survive.
std::string Html(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

/// A gnuplot single-quoted string.
std::string Quoted(std::string_view text)
{
    std::string out = "'";
    for (char c : text) {
        // Inside single quotes gnuplot reads a doubled quote as one quote, so it's becomes
        // 'it''s'. Line breaks are dropped because they would cut the command in two.
        if (c == '\'') out += "''";
        else if (c != '\n' && c != '\r') out += c;
    }
    return out + "'";
}

/// Runs gnuplot on `script` with no shell; true when it exits well.
bool RunGnuplot(const std::string& script, const std::string& errorLog)
{
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // From here to _exit the code runs in the child, so redirecting descriptors 0 to 2 does
        // not touch the parent's own streams.
        int null = open("/dev/null", O_RDWR);
        int err = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
        }
        if (err >= 0) dup2(err, 2);
        // Searches PATH and returns only when the program could not be started.
        execlp("gnuplot", "gnuplot", script.c_str(), static_cast<char*>(nullptr));
        // _exit skips exit handlers and the flushing of stream buffers copied from the parent,
        // which could otherwise be written twice. The non-zero code makes the parent report
        // failure.
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so EINTR means wait again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A child killed by a signal did not exit normally and counts as a failure too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file that cannot be opened reads as an empty string, which callers treat as nothing there.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The <svg> element of a gnuplot SVG file, without the XML prologue.
std::string SvgElement(const std::string& file)
{
    std::string text = ReadAll(file);
    // An XML declaration and doctype have no place in the middle of an HTML body, so the text is
    // cut to start at the element. An empty result makes WriteReport treat the plot as not drawn.
    size_t at = text.find("<svg");
    return at == std::string::npos ? std::string() : text.substr(at);
}

// Indexed modulo its length, so a seventh skill shares the first one's colour.
const char* COLOURS[] = {"#e4572e", "#3a86ff", "#2a9d8f", "#8338ec", "#f4a261", "#6c757d"};

}  // namespace

// Appends one skill's levels at a time, then makes a second pass over just that stretch to flag
// outliers. The flags need every win rate and median of the skill, so they cannot be set while the
// runs are being added up.
std::vector<LevelStats> Summarize(const std::vector<RunRecord>& records, const std::vector<std::string>& skillOrder)
{
    std::vector<LevelStats> out;
    for (const std::string& skill : SkillsInOrder(records, skillOrder)) {
        // The map yields levels in ascending order. Its pointers refer to elements of `records`,
        // which stays unchanged throughout the call.
        std::map<int, std::vector<const RunRecord*>> byLevel;
        for (const RunRecord& r : records)
            if (r.skill == skill) byLevel[r.level].push_back(&r);
        // Start of this skill's stretch in `out`; neighbours are sought only from here on, so
        // skills are never compared with each other.
        const size_t first = out.size();
        for (auto& [level, runs] : byLevel) {
            LevelStats s;
            s.level = level;
            s.skill = skill;
            s.runs = static_cast<int>(runs.size());
            std::vector<double> left;
            for (const RunRecord* r : runs) {
                s.wins += r->won ? 1 : 0;
                left.push_back(r->timeLeft);
                // The mean fields hold plain sums until they are divided below. A level enters the
                // map only with a run, so that divisor is at least 1.
                s.meanMistakes += r->mistakes;
                s.meanBoosters += r->boostersUsed;
                s.meanGameTime += r->gameTime;
            }
            s.winRate = static_cast<double>(s.wins) / s.runs;
            // Won every time with nothing on the clock: the level has no clock at all.
            s.timed = !(s.wins == s.runs && std::all_of(left.begin(), left.end(), [](double l) { return l <= 0; }));
            // Lost runs count as well, so a level where most runs end at 0 s has a median of 0.
            s.medianLeft = Median(left);
            s.lowLeft = Percentile(left, 0.25);
            s.highLeft = Percentile(left, 0.75);
            s.meanMistakes /= s.runs;
            s.meanBoosters /= s.runs;
            s.meanGameTime /= s.runs;
            out.push_back(s);
        }
        // The curve breaks where a level is much harder than the levels around it.
        for (size_t i = first; i < out.size(); ++i) {
            std::vector<double> wins, left;
            // Neighbours are picked by level number, not by position: level 5 is compared with 2,
            // 3, 4, 6, 7 and 8, as far as those were simulated.
            for (size_t j = first; j < out.size(); ++j)
                if (j != i && std::abs(out[j].level - out[i].level) <= 3) {
                    wins.push_back(out[j].winRate);
                    // A level without a clock has only zeros here, which would drag the
                    // neighbours' median down.
                    if (out[j].timed) left.push_back(out[j].medianLeft);
                }
            // One neighbour is too little to speak of a curve, so such a level stays unflagged.
            if (wins.size() < 2) continue;
            const double aroundWins = Median(wins), aroundLeft = left.empty() ? 0 : Median(left);
            char why[160];
            // A level won in 55% of runs among neighbours with a median of 90% lies 35 points
            // below and is flagged.
            if (aroundWins - out[i].winRate >= 0.3) {
                std::snprintf(why, sizeof why, "won %.0f%% of runs against %.0f%% around it", 100 * out[i].winRate,
                              100 * aroundWins);
                out[i].harder = true;
                out[i].why = why;
            } else if (out[i].timed && aroundLeft >= 20 && out[i].medianLeft < 0.5 * aroundLeft) {
                // Reached only when the win rate did not flag the level, so `why` carries one
                // reason. With 40 s left around it, a median of 18 s is under half and is flagged;
                // with 15 s around it, no median would be.
                std::snprintf(why, sizeof why, "%.0f s left (median) against %.0f s around it", out[i].medianLeft,
                              aroundLeft);
                out[i].harder = true;
                out[i].why = why;
            }
        }
    }
    return out;
}

// The sort is stable, so levels that tie on every test keep the order they had in `stats`.
std::vector<LevelStats> Hardest(const std::vector<LevelStats>& stats, const std::string& skill, int count)
{
    std::vector<LevelStats> mine;
    for (const LevelStats& s : stats)
        if (s.skill == skill) mine.push_back(s);
    std::stable_sort(mine.begin(), mine.end(), [](const LevelStats& a, const LevelStats& b) {
        if (a.winRate != b.winRate) return a.winRate < b.winRate;
        // At equal win rates the timed level ranks as harder. Without this test an untimed level's
        // median of 0 would put it first.
        if (a.timed != b.timed) return a.timed;
        return a.medianLeft < b.medianLeft;
    });
    if (static_cast<int>(mine.size()) > count) mine.resize(static_cast<size_t>(count));
    return mine;
}

bool WriteReport(const std::string& path, const std::vector<RunRecord>& records, const std::vector<SkillNote>& skills,
                 const std::string& title, std::string& notice, std::string& error)
{
    std::vector<std::string> order;
    for (const SkillNote& s : skills) order.push_back(s.name);
    const std::vector<LevelStats> stats = Summarize(records, order);
    const std::vector<std::string> names = SkillsInOrder(records, order);

    // [SECTION] Plots
    std::string winSvg, leftSvg;
    // mkdtemp replaces the X's in place, so this must be a writable array; `dir` then points into
    // it.
    char tmpl[] = "/tmp/duomira-report-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (dir && !names.empty()) {
        const std::string d = dir;
        std::ostringstream win, left;
        // noenhanced makes gnuplot print underscores and carets in skill names as they are instead
        // of as subscripts and superscripts.
        const std::string terminal =
            "set terminal svg size 1000,420 dynamic noenhanced font 'Sans,12' background rgb 'white'\n"
            "set grid lc rgb '#dddddd'\nset key outside right top\nset xlabel 'level'\nset xtics out nomirror\n"
            "set border 3\n";
        win << terminal << "set output " << Quoted(d + "/win.svg") << "\nset ylabel 'runs won (%)'\nset yrange [0:105]\n"
            << "set title 'Win rate by level'\nplot ";
        left << terminal << "set output " << Quoted(d + "/left.svg")
             << "\nset ylabel 'seconds left on the clock'\nset yrange [0:*]\n"
             << "set title 'Time left by level: median, bars from the 25th to the 75th percentile'\nplot ";
        bool anyFlag = false;
        // Files are numbered by skill index, so the characters of a skill's name never become part
        // of a path.
        for (size_t k = 0; k < names.size(); ++k) {
            const std::string data = d + "/skill" + std::to_string(k) + ".dat";
            const std::string flags = d + "/flag" + std::to_string(k) + ".dat";
            const std::string timed = d + "/timed" + std::to_string(k) + ".dat";  // levels with a clock
            std::ofstream dat(data), flag(flags), clock(timed);
            bool skillFlagged = false;
            for (const LevelStats& s : stats) {
                if (s.skill != names[k]) continue;
                dat << s.level << ' ' << 100 * s.winRate << '\n';
                // Columns: level, win rate, median, 25th and 75th percentile. The left plot reads
                // 3:4:5 as value, low and high end of the bar.
                if (s.timed) clock << s.level << ' ' << 100 * s.winRate << ' ' << s.medianLeft << ' ' << s.lowLeft << ' ' << s.highLeft << '\n';
                if (s.harder) {
                    // One file serves both plots: the win plot reads columns 1 and 2, the left
                    // plot 1 and 3.
                    flag << s.level << ' ' << 100 * s.winRate << ' ' << s.medianLeft << '\n';
                    skillFlagged = true;
                }
            }
            dat.close();
            flag.close();
            clock.close();
            const std::string colour = COLOURS[k % std::size(COLOURS)];
            // Skills side by side at each level, so the bars do not hide each other.
            const double offset = (static_cast<double>(k) - static_cast<double>(names.size() - 1) / 2) * 0.18;
            if (k) {
                win << ", ";
                left << ", ";
            }
            win << Quoted(data) << " using 1:2 with linespoints lw 2 pt 7 ps 0.6 lc rgb '" << colour << "' title "
                << Quoted(names[k]);
            // Three skills get offsets of -0.18, 0 and 0.18 of a level.
            left << Quoted(timed) << " using ($1+" << offset << "):3:4:5 with yerrorlines lw 2 pt 7 ps 0.6 lc rgb '" << colour
                 << "' title " << Quoted(names[k]);
            if (skillFlagged) {
                win << ", " << Quoted(flags) << " using 1:2 with points pt 6 ps 2.2 lw 2 lc rgb '" << colour
                    << "' title " << Quoted(names[k] + ": harder than its neighbours");
                left << ", " << Quoted(flags) << " using ($1+" << offset << "):3 with points pt 6 ps 2.2 lw 2 lc rgb '"
                     << colour << "' notitle";
                anyFlag = true;
            }
        }
        (void)anyFlag;
        win << '\n';
        left << '\n';
        // The temporary stream is destroyed at the end of the statement, so the script is flushed
        // and closed before gnuplot opens it.
        std::ofstream(d + "/win.gp") << win.str();
        std::ofstream(d + "/left.gp") << left.str();
        const bool drewWin = RunGnuplot(d + "/win.gp", d + "/win.err");
        // Tried only after the first plot worked, so a missing gnuplot fails once and its message
        // is in win.err.
        const bool drewLeft = drewWin && RunGnuplot(d + "/left.gp", d + "/left.err");
        if (drewWin) winSvg = SvgElement(d + "/win.svg");
        if (drewLeft) leftSvg = SvgElement(d + "/left.svg");
        // Also catches a gnuplot that exits well but leaves no SVG.
        if (winSvg.empty() || leftSvg.empty()) {
            std::string why = ReadAll(d + (drewWin ? "/left.err" : "/win.err"));
            notice = "the plots could not be drawn (is gnuplot installed? scripts/install-deps installs it)" +
                     (why.empty() ? std::string() : ": " + why.substr(0, 300));
        }
        // The error_code overload reports instead of throwing, so a failed clean-up does not stop
        // the report.
        std::error_code ignored;
        std::filesystem::remove_all(d, ignored);
    }

    // [SECTION] The page
    std::ostringstream h;
    // The page is built in memory and the target file is opened only at the end.
    h << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" << Html(title) << "</title>\n"
      << "<style>body{font-family:sans-serif;margin:24px;color:#222;max-width:1100px}"
         "table{border-collapse:collapse;margin:8px 0 20px}td,th{border:1px solid #ccc;padding:3px 8px;text-align:right}"
         "th{background:#f3f3f3}td.l{text-align:left}tr.flag td{background:#ffe8e0}svg{max-width:100%;height:auto}"
         "</style></head><body>\n"
      << "<h1>" << Html(title) << "</h1>\n<p>" << records.size() << " runs.</p>\n";
    h << "<h2>Skills</h2>\n<table><tr><th>skill</th><th class=\"l\">parameters</th></tr>\n";
    // Lists every skill passed in, even one without runs; the later tables follow the records.
    for (const SkillNote& s : skills)
        h << "<tr><td class=\"l\">" << Html(s.name) << "</td><td class=\"l\">" << Html(s.description) << "</td></tr>\n";
    h << "</table>\n";
    if (!notice.empty()) h << "<p><b>" << Html(notice) << "</b></p>\n";
    // The SVG goes in unescaped because it is markup; a missing plot leaves just its heading.
    h << "<h2>Win rate by level</h2>\n" << winSvg << "\n<h2>Time left by level</h2>\n" << leftSvg << "\n";

    h << "<h2>Levels where the curve breaks</h2>\n";
    // The table opens at the first flagged level, and this flag later decides between closing it
    // and printing the sentence for none.
    bool any = false;
    for (const LevelStats& s : stats)
        if (s.harder) {
            if (!any) h << "<table><tr><th>skill</th><th>level</th><th class=\"l\">why</th></tr>\n";
            any = true;
            h << "<tr><td class=\"l\">" << Html(s.skill) << "</td><td>" << s.level << "</td><td class=\"l\">" << Html(s.why)
              << "</td></tr>\n";
        }
    h << (any ? "</table>\n" : "<p>None: no level is much harder than its neighbours.</p>\n");

    h << "<h2>Hardest levels</h2>\n<table><tr><th>skill</th><th class=\"l\">levels (win rate, median time left)</th></tr>\n";
    for (const std::string& skill : names) {
        h << "<tr><td class=\"l\">" << Html(skill) << "</td><td class=\"l\">";
        bool firstOne = true;
        for (const LevelStats& s : Hardest(stats, skill, 3)) {
            char item[96];
            std::snprintf(item, sizeof item, "%s%d (%.0f%%, %.0f s)", firstOne ? "" : ", ", s.level, 100 * s.winRate,
                          s.medianLeft);
            h << item;
            firstOne = false;
        }
        h << "</td></tr>\n";
    }
    h << "</table>\n";

    h << "<h2>Every level</h2>\n<table><tr><th>skill</th><th>level</th><th>runs</th><th>won</th><th>time left "
         "(median)</th><th>25th–75th</th><th>mistakes</th><th>boosters</th><th>game time</th></tr>\n";
    for (const LevelStats& s : stats) {
        char row[400];
        // Holds the numeric cells only; the skill's name has no fixed length and is streamed
        // separately.
        std::snprintf(row, sizeof row,
                      "<td>%d</td><td>%d</td><td>%.0f%%</td><td>%.1f s</td><td>%.1f–%.1f s</td><td>%.1f</td><td>%.1f</td>"
                      "<td>%.1f s</td>",
                      s.level, s.runs, 100 * s.winRate, s.medianLeft, s.lowLeft, s.highLeft, s.meanMistakes,
                      s.meanBoosters, s.meanGameTime);
        h << "<tr" << (s.harder ? " class=\"flag\"" : "") << "><td class=\"l\">" << Html(s.skill) << "</td>" << row
          << "</tr>\n";
    }
    h << "</table>\n</body></html>\n";

    std::ofstream out(path, std::ios::trunc);
    // The flush belongs to the test: a full disk may show only when buffered bytes are really
    // written.
    if (!out || !(out << h.str()) || !out.flush()) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace tools
