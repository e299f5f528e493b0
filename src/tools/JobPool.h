// Runs independent pieces of work in child processes, a few at a time. The game keeps process-wide
// state (singletons, remote values, the level document loaded once per process), so each piece gets
// a process of its own, forked from a parent that has not started the game: it begins as fresh as
// a new launch, and one that crashes or hangs costs only its own result.
#pragma once

#include <functional>
#include <string>

namespace tools {

struct JobOutcome {
    int task = 0;
    bool ok = false;        ///< the child exited with status 0
    std::string output;     ///< what the work returned
    std::string failure;    ///< why it did not end well
};

/// Calls `work(task)` in a child process for every task of 0 … count − 1, at most `jobs` at once,
/// in task order; `onDone` runs in the parent as each ends (in the order they end). A child that
/// runs longer than `timeoutSeconds` is killed. The children's standard output and error go
/// nowhere: the work's result is its return value.
void RunInChildren(int count, int jobs, const std::function<std::string(int task)>& work,
                   const std::function<void(const JobOutcome&)>& onDone, double timeoutSeconds);

/// The progress of a sweep on the terminal: a bar, the count and an estimate of the time left.
/// On a terminal the line is redrawn in place; elsewhere a line is written every few seconds.
class ProgressBar {
public:
    ProgressBar(int total, std::string label);
    void Update(int done);
    void Finish();

private:
    int _total;
    std::string _label;
    double _start;
    double _lastPrint = -1;
    bool _tty;
};

/// Seconds on a steady clock.
double WallSeconds();

}  // namespace tools
