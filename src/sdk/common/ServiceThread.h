// The thread an outside service answers on. Real services finish their work on threads of their
// own, after a while; the stand-ins do the same so that the game meets the same concurrency: every
// answer and notice of a stand-in runs here, never inside the call that asked for it.
//
// Delays keep the game's clock. With an engine on the real clock (or none) they are the machine's
// seconds. With an engine on a simulated clock they are simulated seconds: a task comes due when a
// frame moves the clock past it, and that frame starts only once every task due by then has run,
// so a fast run sees each answer at the same point of game time a real run would, only sooner.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace sdk {

class ServiceThread {
public:
    explicit ServiceThread(std::string name);
    /// Stops the thread: a task that is running finishes, tasks still waiting are dropped.
    ~ServiceThread();
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    /// Runs `task` on this thread once `delaySeconds` have passed on the game's clock. Tasks due at
    /// the same moment run in the order they were posted. Any thread.
    void Post(std::function<void()> task, double delaySeconds = 0);
    /// Blocks until no task is waiting or running, running the waiting ones at once however far
    /// off they are due (tests and tear-down; never from this thread itself).
    void WaitIdle();
    /// Whether the caller is running on this thread.
    bool IsCurrent() const;
    const std::string& Name() const { return _name; }

    /// Held by a task while it waits for something outside the services (a test's hold): the frame
    /// loop does not wait for that task to finish. Real network transfers are not outside waits:
    /// under a simulated clock they take no game time.
    class OutsideWait {
    public:
        OutsideWait();
        ~OutsideWait();
        OutsideWait(const OutsideWait&) = delete;
        OutsideWait& operator=(const OutsideWait&) = delete;

    private:
        ServiceThread* _thread;
    };

    /// Seconds on the clock delays are counted on (simulated seconds under a simulated engine).
    static double Now();
    /// The frame loop's side (called by the engine's clock events): waits until every thread has
    /// run what is due by `now`.
    static void CatchUp(double now);

private:
    friend struct Timeline;
    void Run();
    bool DueLocked(double now) const;
    /// Moves every waiting task from one clock to another, keeping how far off it is (the
    /// thread's lock held).
    void RebaseLocked(double oldNow, double newNow);

    std::string _name;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _progress;  // a task ended, or the thread went idle
    // Keyed by due time (Now() seconds), then by post order, so equal due times keep their order.
    std::map<std::pair<double, std::uint64_t>, std::function<void()>> _tasks;
    std::uint64_t _posted = 0;
    bool _running = false;  // a task is being run
    bool _outside = false;  // ... and it is waiting for something outside the services
    int _flushing = 0;      // WaitIdle callers: due times are ignored meanwhile
    bool _stop = false;
    std::thread _thread;    // started at the first Post
};

}  // namespace sdk
