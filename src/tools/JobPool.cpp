/*
 * Runs numbered tasks in forked child processes and draws a progress line on stderr. Each child
 * sends its result back through a pipe of its own. One parent loop starts children, polls the
 * pipes, gathers output, enforces the time limit and reports each end through the callback, so no
 * threads or locks are needed. The progress bar is separate and shares only the steady clock and
 * the caller's counts.
 */
#include "tools/JobPool.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tools {

// The starting point of this clock is arbitrary, so only the difference between two readings means
// anything; changes to the system time do not affect it.
double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {

// The parent's view of one running child: `fd` is the read end of its pipe, and `output` grows
// with each read until the pipe ends.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    int task = 0;
    double started = 0;
    std::string output;
};

// A pipe may take only part of a long text, so this goes on from `done` until all is sent. It
// blocks while the pipe is full, until the parent reads.
void WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

// Blocks until every task has been reported. `onDone` runs inside the polling loop, so while it
// works no pipe is read and no child is started.
void RunInChildren(int count, int jobs, const std::function<std::string(int task)>& work,
                   const std::function<void(const JobOutcome&)>& onDone, double timeoutSeconds)
{
    if (jobs < 1) jobs = 1;
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<Child> running;
    int next = 0;
    // Reaps the child, closes its pipe and reports it. The caller must then erase the entry, since
    // its pid and descriptor are spent and its output has been moved out.
    auto finish = [&](Child& c, bool killed) {
        int status = 0;
        while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {}
        close(c.fd);
        JobOutcome o;
        o.task = c.task;
        o.output = std::move(c.output);
        // Tested before the signal case, because a child stopped for time also shows up as ended
        // by a signal.
        if (killed) o.failure = "took longer than " + std::to_string(static_cast<int>(timeoutSeconds)) + " s and was stopped";
        else if (WIFSIGNALED(status)) o.failure = std::string("ended by signal ") + std::to_string(WTERMSIG(status));
        else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            o.failure = "exited with status " + std::to_string(WEXITSTATUS(status));
        o.ok = o.failure.empty();
        onDone(o);
    };
    while (next < count || !running.empty()) {
        while (next < count && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            // `next` has not moved on, so this task is tried again on a later round while other
            // children are running.
            if (pipe(fds) != 0) break;
            pid_t pid = fork();
            if (pid < 0) {
                close(fds[0]);
                close(fds[1]);
                break;
            }
            if (pid == 0) {
                close(fds[0]);
                for (const Child& c : running) close(c.fd);
                int null = open("/dev/null", O_RDWR);
                if (null >= 0) {
                    dup2(null, 0);
                    dup2(null, 1);
                    dup2(null, 2);
                }
                std::string result = work(next);
                WriteAll(fds[1], result);
                close(fds[1]);
                _exit(0);  // no static destructors: the parent's state is not ours to tear down
            }
            // The parent must drop its write end: otherwise the read below would never report the
            // end of the pipe, and later children would inherit the descriptor.
            close(fds[1]);
            running.push_back({pid, fds[0], next, WallSeconds(), {}});
            ++next;
        }
        if (running.empty()) {
            // fork or pipe failed with nothing running: say so for every task left.
            for (; next < count; ++next) onDone({next, false, {}, "could not start a process"});
            break;
        }
        std::vector<pollfd> polls;
        for (const Child& c : running) polls.push_back({c.fd, POLLIN, 0});
        // Wakes at least every 200 ms, so that the time limit is checked even when no child
        // writes.
        poll(polls.data(), polls.size(), 200);
        // Goes backwards so that erasing entry i leaves the lower entries lined up with `polls`.
        for (size_t i = running.size(); i-- > 0;) {
            Child& c = running[i];
            bool ended = false, killed = false;
            if (polls[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                char buf[4096];
                ssize_t n = read(c.fd, buf, sizeof buf);
                if (n > 0) c.output.append(buf, static_cast<size_t>(n));
                else if (n == 0 || errno != EINTR) ended = true;
            }
            if (!ended && WallSeconds() - c.started > timeoutSeconds) {
                kill(c.pid, SIGKILL);
                ended = killed = true;
            }
            if (ended) {
                finish(c, killed);
                running.erase(running.begin() + static_cast<long>(i));
            }
        }
    }
}

ProgressBar::ProgressBar(int total, std::string label)
    : _total(total), _label(std::move(label)), _start(WallSeconds()), _tty(isatty(fileno(stderr)) != 0)
{
}

namespace {
// Rounds to whole seconds first: 59.6 gives "1:00" and 3725 gives "1:02:05".
std::string Clock(double seconds)
{
    const long s = static_cast<long>(seconds + 0.5);
    char text[32];
    if (s >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}
}  // namespace

void ProgressBar::Update(int done)
{
    const double now = WallSeconds();
    // Redraws are limited to one per 0.2 s on a terminal and one per 5 s elsewhere; the final
    // count always gets through.
    if (done < _total && now - _lastPrint < (_tty ? 0.2 : 5.0)) return;
    _lastPrint = now;
    const double elapsed = now - _start;
    constexpr int WIDTH = 30;
    // Rounds down: 7 of 20 fills 30 * 7 / 20 = 10 cells. A total of zero shows a full bar instead
    // of dividing by it.
    const int filled = _total > 0 ? WIDTH * done / _total : WIDTH;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(WIDTH, '.');
    // The time left assumes the runs still to come take as long as those done so far.
    std::string left = done > 0 ? "~" + Clock(elapsed / done * (_total - done)) : "?";
    // The two trailing blanks on a terminal cover what is left of a slightly longer previous line.
    std::fprintf(stderr, "%s%s [%s] %d/%d runs  %3d%%  elapsed %s  left %s%s", _tty ? "\r" : "", _label.c_str(),
                 bar.c_str(), done, _total, _total > 0 ? 100 * done / _total : 100, Clock(elapsed).c_str(), left.c_str(),
                 _tty ? "  " : "\n");
    std::fflush(stderr);
}

void ProgressBar::Finish()
{
    _lastPrint = -1;
    Update(_total);
    if (_tty) std::fputc('\n', stderr);
}

}  // namespace tools
